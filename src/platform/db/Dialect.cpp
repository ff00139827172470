// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/db/Dialect.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

// Turns SQL written once in SQLite's form into what the connected backend takes, and builds the
// fragments the two spell differently. Text for PostgreSQL goes through one left-to-right scan
// that lower-cases quoted names and copies strings and line comments as they are. SQLite takes
// statements unchanged, but its CREATE TABLE text is cut into items so that length checks can be
// added. Names quoted directly and names rewritten by the scan are folded alike, so both reach the
// same table. Nothing here runs SQL.
bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// Rewrites bracketed and double-quoted identifiers, and the fold function to the server's own, leaving
// string literals and comments alone.
QString rewriteIdentifiers(const QString& sql)
{
    static const QString fold = QString::fromLatin1(Dialect::kFoldFunction);
    QString out;
    out.reserve(sql.size() + 16);
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'')) {
            qsizetype j = i + 1;
            while (j < n) {
                if (sql[j] == QLatin1Char('\'')) {
                    // A doubled quote belongs to the text: 'it''s [x]' is copied as one string, so
                    // the bracket in it is not taken for a name.
                    if (j + 1 < n && sql[j + 1] == QLatin1Char('\'')) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // In an unclosed string j ends at n; mid() stops at the end of the text, so the rest
            // is copied and the loop ends.
            out += sql.mid(i, j - i + 1);
            i = j;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            qsizetype j = sql.indexOf(QLatin1Char('\n'), i);
            if (j < 0)
                j = n - 1;
            out += sql.mid(i, j - i + 1);
            i = j;
        } else if (c == QLatin1Char('[') || c == QLatin1Char('"')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : QLatin1Char('"');
            qsizetype j = sql.indexOf(close, i + 1);
            if (j < 0) {
                out += sql.mid(i);
                break;
            }
            // [AR SALE Document #] becomes "ar sale document #". A double quote within brackets is
            // doubled, or it would end the new name early.
            QString name = sql.mid(i + 1, j - i - 1).toLower();
            name.replace(QLatin1Char('"'), QLatin1String("\"\""));
            out += QLatin1Char('"') + name + QLatin1Char('"');
            i = j;
        } else if (isWordChar(c) && (i == 0 || !isWordChar(sql[i - 1]))) {
            // Whole words are compared, so a longer name that contains the fold function's name
            // stays. Afterwards i rests on the word's last character, because the loop adds one.
            qsizetype j = i;
            while (j < n && isWordChar(sql[j]))
                ++j;
            const QStringView word = QStringView(sql).mid(i, j - i);
            if (word.compare(fold, Qt::CaseInsensitive) == 0)
                out += QLatin1String("lower");
            else
                out += word;
            i = j - 1;
        } else {
            out += c;
        }
    }
    return out;
}

// Splits the items between the outermost parentheses of a CREATE TABLE at top-level commas.
bool splitTableItems(const QString& ddl, qsizetype& open, qsizetype& close, QStringList& items)
{
    // Comment lines before the statement may hold parentheses of their own.
    static const QRegularExpression comments(QStringLiteral("^(?:\\s*--[^\\n]*\\n)*"));
    open = ddl.indexOf(QLatin1Char('('), comments.match(ddl).capturedLength());
    if (open < 0)
        return false;
    int depth = 0;
    bool inString = false;
    qsizetype start = open + 1;
    for (qsizetype i = open; i < ddl.size(); ++i) {
        const QChar c = ddl[i];
        if (c == QLatin1Char('\'')) {
            // A doubled quote switches the flag off and on again, so the comma and parentheses in
            // 'it''s (a, b)' split nothing.
            inString = !inString;
        } else if (inString) {
            continue;
        } else if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')')) {
            // The opening parenthesis makes depth 1, so the comma of DECIMAL(10,2) lies at depth 2
            // and does not split. Back at 0 the last item is added and the text from close on is
            // left to the caller.
            if (--depth == 0) {
                items << ddl.mid(start, i - start);
                close = i;
                return true;
            }
        } else if (c == QLatin1Char(',') && depth == 1) {
            items << ddl.mid(start, i - start);
            start = i + 1;
        }
    }
    // The parentheses never balanced: items may already hold pieces and close was not set, so a
    // caller must use neither.
    return false;
}

} // namespace

QString Dialect::translate(const QString& sql) const
{
    if (backend_ == Backend::SQLite)
        return sql;
    return rewriteIdentifiers(sql);
}

QString Dialect::numberedPlaceholders(const QString& sql)
{
    QString out;
    out.reserve(sql.size() + sql.size() / 8);
    QChar quote;
    int n = 0;
    for (const QChar ch : sql) {
        if (!quote.isNull()) {
            // A doubled quote inside closes and opens again: the text stays whole either way.
            if (ch == quote)
                quote = QChar();
            out += ch;
        } else if (ch == u'\'' || ch == u'"') {
            quote = ch;
            out += ch;
        } else if (ch == u'?') {
            // "a = ? AND b = '?' AND c = ?" becomes "a = $1 AND b = '?' AND c = $2": only marks
            // outside quotes are counted.
            out += QLatin1Char('$') + QString::number(++n);
        } else {
            out += ch;
        }
    }
    return out;
}

QString Dialect::adaptDdl(const QString& ddl) const
{
    static const QRegularExpression identity(QStringLiteral("INTEGER\\s+PRIMARY\\s+KEY\\s+AUTOINCREMENT"),
                                             QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression createTable(QStringLiteral("^(?:\\s*--[^\\n]*\\n)*\\s*CREATE\\s+(TEMP\\s+|TEMPORARY\\s+)?TABLE\\b"),
                                                QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression sizedText(
        QStringLiteral("^\\s*(\\[[^\\]]+\\]|\"[^\"]+\"|\\w+)\\s+(?:VARCHAR|NVARCHAR|CHARACTER VARYING)\\s*\\(\\s*(\\d+)\\s*\\)"),
        QRegularExpression::CaseInsensitiveOption);

    static const QRegularExpression storage(QStringLiteral("^\\)\\s*WITH\\s*\\([^)]*\\)"), QRegularExpression::CaseInsensitiveOption);

    QString out = ddl;
    if (backend_ == Backend::PostgreSQL) {
        // Declared lengths need no CHECK here, since the server enforces them itself.
        out.replace(identity, QStringLiteral("INTEGER GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY"));
        return translate(out);
    }
    if (!createTable.match(out).hasMatch())
        return out;
    // SQLite keeps any length of text: a CHECK makes a declared length a real limit, as on the server.
    qsizetype open = 0, close = 0;
    QStringList items;
    if (!splitTableItems(out, open, close, items))
        return out;
    for (QString& item : items) {
        // [Type] VARCHAR(20) gains CHECK (length([Type]) <= 20). A null still passes, because a
        // CHECK that yields null does not fail. Items of another form, such as table constraints,
        // stay as they are.
        const auto m = sizedText.match(item);
        if (m.hasMatch())
            item += QStringLiteral(" CHECK (length(%1) <= %2)").arg(m.captured(1), m.captured(2));
    }
    // The server's storage settings of a table ("WITH (fillfactor = 50)") mean nothing here.
    QString tail = out.mid(close);
    // tail starts at the closing parenthesis, which the pattern's ^ relies on; whatever follows
    // the settings is kept.
    tail.replace(storage, QStringLiteral(")"));
    return out.left(open + 1) + items.join(QLatin1Char(',')) + tail;
}

bool Dialect::tableItems(const QString& ddl, qsizetype& open, qsizetype& close, QStringList& items)
{
    return splitTableItems(ddl, open, close, items);
}

QString Dialect::quoteIdentifier(const QString& name) const
{
    // The folding must match that of translate(): [AR Sales] there and AR Sales here both give "ar
    // sales".
    QString n = backend_ == Backend::PostgreSQL ? name.toLower() : name;
    n.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

QString Dialect::nullSafeEquals(const QString& lhs, const QString& rhs) const
{
    // SQLite's IS compares any two values; PostgreSQL keeps IS for fixed forms such as IS NULL and
    // needs the longer operator.
    if (backend_ == Backend::SQLite)
        return lhs + QLatin1String(" IS ") + rhs;
    return lhs + QLatin1String(" IS NOT DISTINCT FROM ") + rhs;
}

QString Dialect::daysBetween(const QString& fromExpr, const QString& toExpr) const
{
    // julianday() counts in fractions of a day, hence the cast. January 30 to February 2 gives 3,
    // and the reverse gives -3.
    if (backend_ == Backend::SQLite)
        return QStringLiteral("CAST(julianday(%2) - julianday(%1) AS INTEGER)").arg(fromExpr, toExpr);
    return QStringLiteral("(CAST(%2 AS DATE) - CAST(%1 AS DATE))").arg(fromExpr, toExpr);
}

QString Dialect::nowSeconds() const
{
    if (backend_ == Backend::SQLite)
        return QStringLiteral("CAST(strftime('%s', 'now') AS INTEGER)");
    // CURRENT_TIMESTAMP is the start of the PostgreSQL transaction, so repeated calls within one
    // transaction give the same second.
    return QStringLiteral("CAST(EXTRACT(EPOCH FROM CURRENT_TIMESTAMP) AS BIGINT)");
}

QString Dialect::relationExistsSql() const
{
    // sqlite_master does not list temporary tables, so their own catalogue is joined to it.
    if (backend_ == Backend::SQLite)
        return QStringLiteral("SELECT name FROM (SELECT name, type FROM sqlite_master UNION ALL "
                              "SELECT name, type FROM sqlite_temp_master) WHERE type IN ('table','view') AND lower(name) = lower(?)");
    // Looks in the current schema and the session's temporary one. Only the parameter is lowered,
    // as stored names are already lower case.
    return QStringLiteral("SELECT c.relname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                          "WHERE c.relkind IN ('r','v','m','p') AND (n.nspname = current_schema() OR n.oid = pg_my_temp_schema()) "
                          "AND c.relname = lower(?)");
}

QString Dialect::createTempTable(const QString& name, const QString& columns, TempTableLayout layout) const
{
    const QString ddl = QStringLiteral("CREATE TEMP TABLE %1 (%2)").arg(quoteIdentifier(name), columns);
    // The name is quoted and lower-cased already, and translating it again changes nothing. The
    // layout has no effect on the server.
    if (backend_ == Backend::PostgreSQL)
        return adaptDdl(ddl);
    const QString kept = layout.checkLengths ? adaptDdl(ddl) : ddl;
    // WITHOUT ROWID must follow the closing parenthesis, so it is added after the checks have gone
    // inside.
    return layout.storedByKey ? kept + QStringLiteral(" WITHOUT ROWID") : kept;
}

QString Dialect::dropTempTable(const QString& name) const
{
    return QStringLiteral("DROP TABLE IF EXISTS %1").arg(quoteIdentifier(name));
}

QString Dialect::escapeLike(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c.isNull())
            continue;
        // The escape character is escaped too: 50%_a\b becomes 50\%\_a\\b, which matches just that
        // text.
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}
