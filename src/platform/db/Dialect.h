// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <QStringList>

enum class Backend { SQLite, PostgreSQL };

// How a work table of the connection is kept.
struct TempTableLayout {
    // SQLite: enforce the declared text lengths by CHECKs, as the server does. Off for a table filled only
    // from columns no longer than its own, where a check could never fail and costs a call per text
    // column and row.
    bool checkLengths = true;
    // SQLite: rows kept in primary-key order (WITHOUT ROWID), so that a look-up by the key is one search.
    // The columns must name a primary key. The server keeps the table as any other.
    bool storedByKey = false;
};

// What differs between the backends. SQL is written once with bracketed identifiers ([AR SALE Document #]);
// translate() sends it unchanged to SQLite and rewrites it for PostgreSQL, where identifiers are folded to
// lower case so that they compare case-insensitively as they do on SQLite.
class Dialect {
public:
    explicit Dialect(Backend backend) : backend_(backend) {}
    Backend backend() const { return backend_; }

    QString translate(const QString& sql) const;
    // A translated statement with its "?" marks numbered $1, $2, ... in order, as a server's prepared
    // statement takes them; a "?" inside a quoted text or name stays.
    static QString numberedPlaceholders(const QString& sql);
    // DDL of the schema script: identity columns, and (SQLite) column lengths enforced by CHECKs.
    QString adaptDdl(const QString& ddl) const;
    // The column definitions and constraints between the outermost parentheses of a CREATE TABLE, split at
    // top-level commas, with the positions of those parentheses; false when the text is no such statement.
    static bool tableItems(const QString& ddl, qsizetype& open, qsizetype& close, QStringList& items);

    // A quoted identifier for a name from the program's fixed list of schema names.
    QString quoteIdentifier(const QString& name) const;
    // "a is b" that is true for two nulls.
    QString nullSafeEquals(const QString& lhs, const QString& rhs) const;
    // Whole days from one date expression to another.
    QString daysBetween(const QString& fromExpr, const QString& toExpr) const;
    // The server's clock now, in whole seconds since 1970 (the same clock for every workstation).
    QString nowSeconds() const;
    // SQL that lists a table or view by name (one bound parameter, the name): a row when it exists.
    QString relationExistsSql() const;
    QString createTempTable(const QString& name, const QString& columns, TempTableLayout layout = {}) const;
    QString dropTempTable(const QString& name) const;

    // Text folded for comparing without letter case, the same way on both backends: "TOOLS" and "Tools",
    // "ÉCOLE" and "école" fold alike. The function name is portable SQL as it stands (schema files may
    // write it literally, for instance in a unique index on a name or ID column):
    //   CREATE UNIQUE INDEX [LIST Item Types Type folded] ON [LIST Item Types] (torvik_fold([Type]))
    // SQLite runs the program's own function (registered on every connection); PostgreSQL runs lower().
    static constexpr const char* kFoldFunction = "torvik_fold";
    static QString folded(const QString& expr) { return QLatin1String(kFoldFunction) + QLatin1Char('(') + expr + QLatin1Char(')'); }

    // Escapes LIKE wildcards in a user's text; use with "LIKE ? ESCAPE '\'". A NUL, which no stored text
    // holds and which would cut the pattern short, is dropped.
    static QString escapeLike(const QString& text);
    static QString likeContains(const QString& text) { return QLatin1Char('%') + escapeLike(text) + QLatin1Char('%'); }
    static QString likeStartsWith(const QString& text) { return escapeLike(text) + QLatin1Char('%'); }

private:
    Backend backend_;
};
