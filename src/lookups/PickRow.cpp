// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "lookups/PickRow.h"

#include <QSqlRecord>

// Finds a picked row's fields by name and builds such a row from a database record. The scan
// ignores case and stops at the first match, and value() turns its -1 into an invalid QVariant.
int PickRow::indexOf(const QString& field) const
{
    for (int i = 0; i < fieldNames_.size(); ++i)
        if (fieldNames_[i].compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant PickRow::value(const QString& field) const
{
    const int i = indexOf(field);
    return i >= 0 && i < values_.size() ? values_[i] : QVariant();
}

PickRow PickRow::fromRecord(const QSqlRecord& record)
{
    QStringList texts, names;
    QVariantList values;
    for (int i = 0; i < record.count(); ++i) {
        // Only the display text is blanked for a null; the value list keeps the null itself.
        texts << (record.isNull(i) ? QString() : record.value(i).toString());
        names << record.fieldName(i);
        values << record.value(i);
    }
    return PickRow(texts, names, values);
}
