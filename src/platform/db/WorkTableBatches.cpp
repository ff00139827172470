// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/db/WorkTableBatches.h"

#include <QRegularExpression>

bool WorkTableBatches::readsInBatches(const QString& sql) const
{
    const QString name = QLatin1Char('[') + table + QLatin1Char(']');
    const qsizetype at = sql.indexOf(name, 0, Qt::CaseInsensitive);
    if (at < 0 || sql.indexOf(name, at + name.size(), Qt::CaseInsensitive) >= 0)
        return false;
    // The statement's own order is its last ORDER BY; its first key, bare, qualified or as MIN().
    static const QRegularExpression orderBy(QStringLiteral("\\bORDER\\s+BY\\s+"), QRegularExpression::CaseInsensitiveOption);
    qsizetype last = -1;
    for (auto it = orderBy.globalMatch(sql); it.hasNext();)
        last = it.next().capturedEnd();
    if (last < 0)
        return false;
    static const QRegularExpression firstKey(QStringLiteral("^(?:MIN\\s*\\(\\s*)?(?:\\w+\\.)?\\[([^\\]]+)\\](?!\\s*\\)?\\s*DESC\\b)"),
                                             QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch key = firstKey.match(QStringView(sql).mid(last));
    return key.hasMatch() && orderKeys.contains(key.captured(1), Qt::CaseInsensitive);
}
