// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QList>
#include <QPair>
#include <QString>

// An ADO-style connection string: "Key=Value;Key=Value". Keys compare without regard to case. A value
// holding ';', '=', a quote or outer blanks is quoted, so no value can add or change a keyword.
class ConnectionString {
public:
    ConnectionString() = default;
    // Throws DbError (Other) on text that is no valid connection string (an unterminated quote, say).
    static ConnectionString parse(const QString& text);

    QString value(const QString& key) const;
    bool contains(const QString& key) const;
    void set(const QString& key, const QString& value);
    void remove(const QString& key);
    QString toString() const;
    // The same string with any password blanked out: the only form that may be logged or shown.
    QString toDisplayString() const;

    static QString quoteValue(const QString& value);

private:
    QList<QPair<QString, QString>> items_;
};

// Keys the program writes.
namespace ConnKeys {
inline const QString Provider = QStringLiteral("Provider");
inline const QString DataSource = QStringLiteral("Data Source");
inline const QString InitialCatalog = QStringLiteral("Initial Catalog");
inline const QString UserId = QStringLiteral("User ID");
inline const QString Password = QStringLiteral("Password");
} // namespace ConnKeys
