// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/db/ConnectionString.h"

#include "platform/db/DbError.h"

// Reads and writes connection strings as an ordered list of key and value pairs. parse() walks the
// text once, item by item, and stores each through set(), so a repeated key keeps its last value.
// toString() goes the other way, quoting values by the rules parse() reads, so that a value comes
// back unchanged. Lookups scan the list and ignore case.
ConnectionString ConnectionString::parse(const QString& text)
{
    ConnectionString cs;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        // key: up to '=', "==" stands for a literal '='
        QString key;
        // "a==b=c" gives the key "a=b" and the value "c".
        while (i < n) {
            if (text[i] == QLatin1Char('=')) {
                if (i + 1 < n && text[i + 1] == QLatin1Char('=')) {
                    key += QLatin1Char('=');
                    i += 2;
                    continue;
                }
                break;
            }
            // A semicolon with no key text before it is an empty item, as in "a=1;;b=2", and is
            // skipped.
            if (text[i] == QLatin1Char(';') && key.trimmed().isEmpty()) {
                key.clear();
                ++i;
                continue;
            }
            key += text[i++];
        }
        key = key.trimmed();
        // The text ended before an equals sign: leftover blanks are fine, a bare key is an error.
        if (i >= n) {
            if (!key.isEmpty())
                throw DbError(DbError::Kind::Other, QStringLiteral("Connection string item \"%1\" has no value.").arg(key));
            break;
        }
        ++i; // '='
        while (i < n && text[i] == QLatin1Char(' '))
            ++i;
        QString value;
        if (i < n && (text[i] == QLatin1Char('"') || text[i] == QLatin1Char('\''))) {
            const QChar q = text[i++];
            bool closed = false;
            // Inside quotes a doubled quote stands for one, so 'it''s' reads as it's; the other
            // kind of quote and semicolons are plain text.
            while (i < n) {
                if (text[i] == q) {
                    if (i + 1 < n && text[i + 1] == q) {
                        value += q;
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                value += text[i++];
            }
            if (!closed)
                throw DbError(DbError::Kind::Other, QStringLiteral("Connection string has an unterminated quote."));
            while (i < n && text[i] == QLatin1Char(' '))
                ++i;
            if (i < n && text[i] != QLatin1Char(';'))
                throw DbError(DbError::Kind::Other, QStringLiteral("Connection string has text after a quoted value."));
        } else {
            // Only a semicolon ends an unquoted value, so "a=b=c" gives the value "b=c".
            while (i < n && text[i] != QLatin1Char(';'))
                value += text[i++];
            value = value.trimmed();
        }
        if (i < n)
            ++i; // ';'
        // An item with a blank key, such as "=x", is read past and dropped.
        if (!key.isEmpty())
            cs.set(key, value);
    }
    return cs;
}

// A missing key and an empty value look alike here; contains() tells them apart.
QString ConnectionString::value(const QString& key) const
{
    for (const auto& [k, v] : items_)
        if (k.compare(key, Qt::CaseInsensitive) == 0)
            return v;
    return {};
}

bool ConnectionString::contains(const QString& key) const
{
    for (const auto& item : items_)
        if (item.first.compare(key, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Replacing in place keeps the item's position and the key's first spelling, and keeps keys
// unique, which lets value() stop at the first match.
void ConnectionString::set(const QString& key, const QString& value)
{
    for (auto& item : items_)
        if (item.first.compare(key, Qt::CaseInsensitive) == 0) {
            item.second = value;
            return;
        }
    items_.append({key, value});
}

void ConnectionString::remove(const QString& key)
{
    items_.removeIf([&](const auto& item) { return item.first.compare(key, Qt::CaseInsensitive) == 0; });
}

QString ConnectionString::quoteValue(const QString& value)
{
    // Outer blanks need quotes because parse() trims unquoted values.
    const bool needs = value.contains(QLatin1Char(';')) || value.contains(QLatin1Char('=')) || value.contains(QLatin1Char('"'))
                       || value.contains(QLatin1Char('\'')) || value != value.trimmed();
    if (!needs)
        return value;
    // Prefers a quote character the value does not hold, so nothing needs doubling.
    if (!value.contains(QLatin1Char('"')))
        return QLatin1Char('"') + value + QLatin1Char('"');
    if (!value.contains(QLatin1Char('\'')))
        return QLatin1Char('\'') + value + QLatin1Char('\'');
    // With both kinds present the double quotes are doubled: a"b'c becomes "a""b'c".
    QString doubled = value;
    doubled.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + doubled + QLatin1Char('"');
}

QString ConnectionString::toString() const
{
    QStringList parts;
    for (const auto& [k, v] : items_) {
        QString key = k;
        key.replace(QLatin1Char('='), QLatin1String("=="));
        parts << key + QLatin1Char('=') + quoteValue(v);
    }
    return parts.join(QLatin1Char(';'));
}

QString ConnectionString::toDisplayString() const
{
    // Masks a copy, so the real password stays in this object; the mask has a fixed length and
    // does not show the password's own.
    ConnectionString copy = *this;
    if (copy.contains(ConnKeys::Password))
        copy.set(ConnKeys::Password, QStringLiteral("********"));
    return copy.toString();
}
