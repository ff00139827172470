// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

// One piece of a cut template: plain text, or a whole detail or group section from its opener's "<!"
// through the end of its closer.
class clsSection {
public:
    enum Type : qint16 { Plain = 0, Detail = 1, Group = 2 };
    QString SectionHTMLCode;
    qint16 SectionType = Plain;
};
