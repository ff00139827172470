// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "setup/CardNumber.h"

namespace CardNumber {

QString masked(const QString& number)
{
    QString out = number;
    int digitsLeft = 0;
    for (const QChar c : number)
        if (c.isDigit())
            ++digitsLeft;
    // digitsLeft counts the digits from here to the end: of 16, those met at 16 down to 5 are
    // starred, the last four stay.
    for (QChar& c : out) {
        if (!c.isDigit())
            continue;
        if (digitsLeft > 4)
            c = QLatin1Char('*');
        --digitsLeft;
    }
    return out;
}

} // namespace CardNumber
