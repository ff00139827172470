// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/NoticeBox.h"

namespace NoticeBox {

Messages::Icon icon(Notice::Severity severity)
{
    switch (severity) {
    case Notice::Severity::Information: return Messages::Icon::Information;
    case Notice::Severity::Warning: return Messages::Icon::Warning;
    case Notice::Severity::Critical: return Messages::Icon::Critical;
    // None leaves the switch for the return below, which also answers for a value outside the
    // enum. With no default case, a compiler can warn when a new severity is not handled here.
    case Notice::Severity::None: break;
    }
    return Messages::Icon::None;
}

void show(const Notice& notice)
{
    Messages::show(notice.text, notice.title, icon(notice.severity), Messages::Buttons::Ok);
}

void show(const Notices& notices)
{
    for (const Notice& n : notices.list)
        show(n);
}

} // namespace NoticeBox
