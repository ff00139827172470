/*
 * Cuts the unsigned decimal number from the start of a typed text in one pass, then trims its
 * zeros, working on text throughout so that no digit is lost to rounding.
 */
#include "setup/LeadingNumber.h"

QString LeadingNumber(const QString& text)
{
    const QString t = text.trimmed();
    QString whole, fraction;
    bool point = false;
    for (const QChar c : t) {
        if (c == QLatin1Char('.') && !point) {
            point = true;
            continue;
        }
        // isDigit also accepts digits of other scripts; the limit of 127 keeps to 0 to 9. A
        // leading minus stops here too, so "-5" gives "0".
        if (!c.isDigit() || c.unicode() > 127)
            break;
        (point ? fraction : whole) += c;
    }
    while (whole.size() > 1 && whole.startsWith(QLatin1Char('0')))
        whole.remove(0, 1);
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    return fraction.isEmpty() ? whole : whole + QLatin1Char('.') + fraction;
}
