// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "companydata/Notices.h"
#include "platform/ui/Messages.h"

// Shows what a routine had to tell, one message box a notice, each with the icon of its severity.
namespace NoticeBox {

Messages::Icon icon(Notice::Severity severity);
void show(const Notice& notice);
void show(const Notices& notices);

} // namespace NoticeBox
