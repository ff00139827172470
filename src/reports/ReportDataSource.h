// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "reports/ReportPlaceholders.h"

#include <QString>
#include <QVariantList>
#include <optional>

// The SQL of a report's data source with its placeholders made bound parameters. A string literal that
// holds a placeholder is one parameter: alone in its quotes the value is converted by its parameter's
// Format (a date, an amount in ten-thousandths, a number), with other text around it the literal's text
// is the parameter. A placeholder outside quotes must be a number of its Format. A placeholder inside a
// bracketed name cannot be bound: such a data source is refused, as is a value that does not convert.
namespace ReportDataSource {

struct Bound {
    QString sql;
    QVariantList params;
};

std::optional<Bound> bind(const QString& sqlWithTokens, const ReportPlaceholders& values);

// A typed value converted by a Format for binding: QDate, Money, qlonglong/double or the text itself.
std::optional<QVariant> convert(const ReportPlaceholders::Value& value);

} // namespace ReportDataSource
