// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

// A failure while a template is expanded; the text is what the user is shown before the parse's own
// failure message.
struct ReportError {
    QString description;
};

// The texts of the failures the engine reports, as the report data's provider words them.
namespace ReportErrors {
inline QString closed()
{
    return QStringLiteral("Operation is not allowed when the object is closed.");
}
inline QString noItem()
{
    return QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal.");
}
inline QString noCurrentRow()
{
    return QStringLiteral(
        "Either BOF or EOF is True, or the current record has been deleted. Requested operation requires a current record.");
}
inline QString typeMismatch()
{
    return QStringLiteral("Type mismatch");
}
inline QString overflow()
{
    return QStringLiteral("Overflow");
}
inline QString invalidCall()
{
    return QStringLiteral("Invalid procedure call or argument");
}
inline QString fileNotFound()
{
    return QStringLiteral("File not found");
}
inline QString expected(const QString& what)
{
    return QLatin1Char('"') + what + QStringLiteral("\" expected.");
}
} // namespace ReportErrors
