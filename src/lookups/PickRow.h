// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>

class QSqlRecord;

// The row a pick list hands back: the text each grid column shows, and every field of the list's row.
class PickRow {
public:
    PickRow() = default;
    PickRow(QStringList texts, QStringList fieldNames, QVariantList values)
        : texts_(std::move(texts)), fieldNames_(std::move(fieldNames)), values_(std::move(values))
    {
    }

    // A row read by its ID rather than picked: each field's text as the list's grid would show it.
    static PickRow fromRecord(const QSqlRecord& record);

    // The displayed text of grid column i; empty when there is no such column.
    QString text(int column) const { return column >= 0 && column < texts_.size() ? texts_[column] : QString(); }
    const QStringList& texts() const { return texts_; }
    // A field of the row by name (case-insensitive: the server folds names to lower case); invalid when absent.
    QVariant value(const QString& field) const;
    bool hasField(const QString& field) const { return indexOf(field) >= 0; }
    const QStringList& fieldNames() const { return fieldNames_; }

private:
    int indexOf(const QString& field) const;

    QStringList texts_;
    QStringList fieldNames_;
    QVariantList values_;
};
