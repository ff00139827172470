// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/ReportDataSource.h"

#include "platform/db/Money.h"
#include "reports/ReportFormat.h"

#include <QDate>
#include <cmath>

namespace ReportDataSource {

namespace {

// Turns a data source's SQL with placeholders into SQL with question marks and a matching list of
// typed parameters. bind() walks the text once from left to right and treats string literals,
// quoted or bracketed names, placeholders and other characters each in their own way. A literal
// takes its value through convert() or literalText(), a placeholder outside quotes through
// bareNumber(). Each parameter is added together with its question mark, so the two stay in the
// same order. One value that does not convert makes the whole result nullopt.
bool isDateFormat(const QString& f)
{
    return f == QLatin1String("shortdate") || f == QLatin1String("longdate");
}

QVariant numberVariant(double v)
{
    // 12.0 becomes the integer 12, while 12.5 stays a double. Below this limit a double holds
    // every whole number exactly and the cast cannot overflow; infinity and NaN fail the test and
    // stay doubles.
    if (std::floor(v) == v && std::fabs(v) < 9.0e15)
        return QVariant::fromValue<qlonglong>(qlonglong(v));
    return QVariant(v);
}

// A number for a placeholder outside quotes.
std::optional<QVariant> bareNumber(const ReportPlaceholders::Value& value)
{
    if (value.format == QLatin1String("currency")) {
        const auto m = ReportFormat::parseCurrency(value.text);
        if (!m)
            return std::nullopt;
        return QVariant::fromValue(*m);
    }
    // Any format but currency must parse as a number here, even a date or a plain text one, which
    // convert() would accept.
    const auto n = ReportFormat::parseNumber(value.text);
    if (!n)
        return std::nullopt;
    return numberVariant(*n);
}

// The text a value takes inside a longer string literal.
std::optional<QString> literalText(const ReportPlaceholders::Value& value)
{
    const auto v = convert(value);
    if (!v)
        return std::nullopt;
    if (v->metaType() == QMetaType::fromType<QDate>())
        return v->toDate().toString(Qt::ISODate);
    if (v->metaType() == QMetaType::fromType<Money>())
        return QString::number(v->value<Money>().units());
    // Only fractions and very large numbers are still doubles here; numberVariant() has made the
    // other whole numbers integers, which toString() below writes as plain digits.
    if (v->metaType().id() == QMetaType::Double)
        return ReportFormat::plainNumber(v->toDouble());
    return v->toString();
}

} // namespace

std::optional<QVariant> convert(const ReportPlaceholders::Value& value)
{
    if (isDateFormat(value.format)) {
        const auto d = ReportFormat::parseDate(value.text);
        if (!d)
            return std::nullopt;
        return QVariant(*d);
    }
    if (value.format == QLatin1String("currency")) {
        const auto m = ReportFormat::parseCurrency(value.text);
        if (!m)
            return std::nullopt;
        return QVariant::fromValue(*m);
    }
    if (value.format == QLatin1String("integer") || value.format == QLatin1String("real")) {
        const auto n = ReportFormat::parseNumber(value.text);
        if (!n)
            return std::nullopt;
        return numberVariant(*n);
    }
    // Any other format, or none, passes the text on as it is and cannot fail.
    return QVariant(value.text);
}

std::optional<Bound> bind(const QString& sql, const ReportPlaceholders& values)
{
    Bound out;
    out.sql.reserve(sql.size());
    const qsizetype n = sql.size();
    // Each branch moves i past what it has read, so no character is looked at twice.
    for (qsizetype i = 0; i < n;) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'')) {
            // A string literal, '' standing for one quote.
            QString content;
            qsizetype j = i + 1;
            bool closed = false;
            while (j < n) {
                if (sql[j] == QLatin1Char('\'')) {
                    // A doubled quote is one character of the content and does not end the
                    // literal: 'O''Neil' gives O'Neil. At the end j stands on the closing quote.
                    if (j + 1 < n && sql[j + 1] == QLatin1Char('\'')) {
                        content += QLatin1Char('\'');
                        j += 2;
                        continue;
                    }
                    closed = true;
                    break;
                }
                content += sql[j++];
            }
            if (!closed)
                return std::nullopt;
            // Kept as written, with its quotes still doubled, because content can no longer be
            // copied back into the SQL.
            const QString literal = sql.mid(i, j - i + 1);
            i = j + 1;
            // A literal with a question mark of its own becomes a parameter as well, so that its
            // mark does not stand in the SQL among those written here: 'Why?' turns into ? with
            // the text Why? as its value.
            if (!values.containsToken(content) && !content.contains(QLatin1Char('?'))) {
                out.sql += literal;
                continue;
            }
            qsizetype p = 0;
            const int only = ReportPlaceholders::read(content, p, ReportPlaceholders::kTokenOpen, ReportPlaceholders::kTokenClose);
            // read() has moved p past the placeholder; if that is the end, nothing else stands in
            // the quotes and the value keeps its type, such as a QDate.
            if (only >= 0 && p == content.size()) {
                const auto v = convert(values.at(only));
                if (!v)
                    return std::nullopt;
                out.params << *v;
            } else {
                QString text;
                // With other text around it the value is written into that text: "Until " before a
                // date placeholder gives "Until 2024-05-01" as one text parameter.
                for (qsizetype k = 0; k < content.size();) {
                    qsizetype q = k;
                    const int index = ReportPlaceholders::read(content, q, ReportPlaceholders::kTokenOpen, ReportPlaceholders::kTokenClose);
                    if (index >= 0) {
                        const auto t = literalText(values.at(index));
                        if (!t)
                            return std::nullopt;
                        text += *t;
                        k = q;
                    } else {
                        text += content[k++];
                    }
                }
                out.params << QVariant(text);
            }
            out.sql += QLatin1Char('?');
        } else if (c == QLatin1Char('[') || c == QLatin1Char('"')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : QLatin1Char('"');
            qsizetype j = sql.indexOf(close, i + 1);
            // A name that is never closed runs to the end of the SQL. A doubled quote inside a
            // quoted name reads as two names side by side, which copies the same characters.
            if (j < 0)
                j = n - 1;
            const QString name = sql.mid(i, j - i + 1);
            if (values.containsToken(name))
                return std::nullopt;
            out.sql += name;
            i = j + 1;
        } else if (c.unicode() == ReportPlaceholders::kTokenOpen) {
            qsizetype p = i;
            const int index = ReportPlaceholders::read(sql, p, ReportPlaceholders::kTokenOpen, ReportPlaceholders::kTokenClose);
            // An opening mark that starts no readable placeholder refuses the data source here,
            // while inside a literal it is kept as text.
            if (index < 0)
                return std::nullopt;
            const auto v = bareNumber(values.at(index));
            if (!v)
                return std::nullopt;
            out.params << *v;
            out.sql += QLatin1Char('?');
            i = p;
        } else {
            out.sql += c;
            ++i;
        }
    }
    return out;
}

} // namespace ReportDataSource
