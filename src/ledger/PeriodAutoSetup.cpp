// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ledger/PeriodAutoSetup.h"

#include "platform/ui/DisplayFormat.h"

#include <cmath>

namespace PeriodAutoSetup {

// layoutOf recognises a layout by comparing with these exact texts, so changing a spelling here
// also changes which texts it accepts. None gives an empty text.
QString distType(Layout layout)
{
    switch (layout) {
    case Layout::Quarterly: return QStringLiteral("Quartely");
    case Layout::Monthly: return QStringLiteral("Monthly");
    case Layout::Equal: return QStringLiteral("Custom");
    case Layout::Yearly: return QStringLiteral("Yearly");
    case Layout::None: break;
    }
    return {};
}

// The match is exact, including case; any other text, an empty one too, means None.
Layout layoutOf(const QString& type)
{
    for (Layout l : {Layout::Quarterly, Layout::Monthly, Layout::Equal, Layout::Yearly})
        if (type == distType(l))
            return l;
    return Layout::None;
}

// Reads the number at the start of a text and ignores what follows: "12 months" gives "12",
// "+4.50x" gives "4.5", "abc" gives "0".
QString leadingNumber(const QString& text)
{
    const QString t = text.trimmed();
    qsizetype i = 0;
    QString digits;
    if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
        digits += t[i++];
    qsizetype intStart = i;
    while (i < t.size() && t[i].isDigit())
        digits += t[i++];
    bool any = i > intStart;
    if (i < t.size() && t[i] == QLatin1Char('.')) {
        QString frac;
        ++i;
        while (i < t.size() && t[i].isDigit())
            frac += t[i++];
        // A point counts only with digits after it, so "7." reads as 7 and a lone "." as 0.
        if (!frac.isEmpty()) {
            digits += QLatin1Char('.') + frac;
            any = true;
        }
    }
    if (!any)
        return QStringLiteral("0");
    bool ok = false;
    const double v = digits.toDouble(&ok);
    // Reached, for instance, when the digits form a number too large for a double.
    if (!ok)
        return QStringLiteral("0");
    return QString::number(v, 'g', 15);
}

// The texts are returned as typed until their date parses, then in display format. A bad first day
// returns at once, so the last day is not looked at and no periods are filled.
Result Run(const QString& firstDay, const QString& lastDay, Layout layout, const QString& count)
{
    Result r;
    r.firstDayText = firstDay;
    r.lastDayText = lastDay;
    r.countText = count;
    const QDate first = DisplayText::parseDate(firstDay.trimmed());
    if (!first.isValid()) {
        r.error = Result::Error::NoFirstDay;
        return r;
    }
    r.firstDayText = DisplayText::formatDate(first);
    const QDate last = DisplayText::parseDate(lastDay.trimmed());
    if (!last.isValid()) {
        r.error = Result::Error::NoLastDay;
        return r;
    }
    r.lastDayText = DisplayText::formatDate(last);

    r.starts[0] = first;
    switch (layout) {
    case Layout::Quarterly:
    case Layout::Monthly: {
        const int months = layout == Layout::Quarterly ? 3 : 1;
        const int periods = layout == Layout::Quarterly ? 4 : 12;
        // Each start comes from the one before it, so a start on the 31st drifts to shorter months' ends.
        for (int k = 1; k < periods; ++k) {
            r.starts[size_t(k)] = r.starts[size_t(k - 1)].addMonths(months);
            r.lastDays[size_t(k - 1)] = r.starts[size_t(k)].addDays(-1);
        }
        // The final period also gets its full length, whatever last day was given: quarters from 1
        // January end on 31 December. The last day only has to be a valid date here.
        r.lastDays[size_t(periods - 1)] = r.starts[size_t(periods - 1)].addMonths(months).addDays(-1);
        break;
    }
    case Layout::Equal: {
        const QString number = leadingNumber(count);
        const double n = number.toDouble();
        r.countText = number;
        // A count outside 1 to 13 falls back to twelve periods and is flagged through countReset.
        // Fractions are cut off below, so 12.7 makes twelve periods.
        if (count.trimmed().isEmpty() || n < 1 || n > 13) {
            r.countReset = true;
            r.countText = QStringLiteral("12");
        }
        const int periods = r.countReset ? 12 : int(std::floor(n));
        const qint64 span = first.daysTo(last);
        const qint64 step = qint64(std::nearbyint(double(span) / periods)); // an exact half goes to the even day
        for (int k = 1; k < periods; ++k) {
            r.starts[size_t(k)] = r.starts[size_t(k - 1)].addDays(step);
            r.lastDays[size_t(k - 1)] = r.starts[size_t(k)].addDays(-1);
        }
        // The last period takes up the rounding difference. With 364 days between first and last
        // day and twelve periods, the step is 30, so the twelfth starts 330 days in and runs 35
        // days.
        r.lastDays[size_t(periods - 1)] = last;
        break;
    }
    case Layout::Yearly:
    case Layout::None: r.lastDays[0] = last; break;
    }
    return r;
}

// Each period ends the day before the next one starts, and the last one at fiscalEnd: starts of 1
// January and 1 February with a fiscal end of 28 February give 31 January and 28 February. The
// first invalid start ends the list; entries from there on stay invalid.
std::array<QDate, 13> LastDays(const std::array<QDate, 13>& starts, const QDate& fiscalEnd)
{
    std::array<QDate, 13> out{};
    for (size_t k = 0; k < 13 && starts[k].isValid(); ++k) {
        if (k + 1 < 13 && starts[k + 1].isValid())
            out[k] = starts[k + 1].addDays(-1);
        else
            out[k] = fiscalEnd;
    }
    return out;
}

} // namespace PeriodAutoSetup
