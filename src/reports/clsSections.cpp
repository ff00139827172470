// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/clsSections.h"

clsSection& clsSections::Add(const QString& SectionHTMLCode, qint16 SectionType)
{
    items_.push_back(clsSection{SectionHTMLCode, SectionType});
    return items_.back();
}
