// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

// The object names of the indexed controls that windows and their configurations refer to by number.
namespace ControlNames {
inline QString tf(int index)
{
    return QStringLiteral("txtFields(%1)").arg(index);
}
inline QString cb(int index)
{
    return QStringLiteral("cbPurchase(%1)").arg(index);
}
} // namespace ControlNames
