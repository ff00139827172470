#pragma once
#include <QString>

// The number a typed text starts with, as plain decimal text: digits up to the first character that
// cannot continue the number (a second full stop ends it), without leading zeros, without trailing zeros
// after the point and without a point when whole. No number gives "0". "030" -> "30", "2.50" -> "2.5",
// "1.2.3" -> "1.2", "." -> "0".
QString LeadingNumber(const QString& text);
