// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "posting/OpeningRows.h"

#include "platform/db/Clock.h"
#include "platform/db/Database.h"
#include "platform/db/Money.h"

#include <QDate>

// Keeps one party's opening rows in step with their table, with the table, columns and
// side-specific work all taken from the rules. The party must be set before open, because the
// list's filter, the new rows and the clean-up all use its ID. Opening notes the highest key as a
// mark, and the clean-up later deletes only rows above it. Writes made here are followed by the
// afterWrite hook, so the totals depending on the rows are refreshed.
OpeningRows::OpeningRows(Database& db, OpeningRowsRules rules) : db_(db), rules_(std::move(rules)) {}

QString OpeningRows::partyId() const
{
    return rules_.partyFields.isEmpty() ? QString() : party_.value(rules_.partyFields.first()).toString();
}

QString OpeningRows::partyName() const
{
    return rules_.partyFields.size() > 1 ? party_.value(rules_.partyFields.at(1)).toString() : QString();
}

QString OpeningRows::nextNumber() const
{
    // This reads the highest key and reserves nothing, so two callers can get the same number
    // before either stores a row.
    const QVariant highest = db_.scalar(
        QStringLiteral("SELECT MAX(%1) FROM %2")
            .arg(db_.dialect().quoteIdentifier(rules_.keyField), db_.dialect().quoteIdentifier(rules_.table)));
    return highest.isNull() ? QStringLiteral("0") : QString::number(highest.toLongLong() + 1);
}

Recordset* OpeningRows::open(QObject* owner)
{
    const qlonglong next = nextNumber().toLongLong();
    // The mark must be taken before a row is added below: with a highest key of 41 the next number
    // is 42 and the mark 41, so the new row lies above it. An empty table gives "0" and a mark of
    // 0.
    mark_ = next > 0 ? next - 1 : 0;

    auto* rs = new Recordset(db_, owner);
    Recordset::Options o;
    o.source = QStringLiteral("SELECT * FROM %1 WHERE %2 = ? AND %3 = ? ORDER BY %4")
                   .arg(db_.dialect().quoteIdentifier(rules_.table), db_.dialect().quoteIdentifier(rules_.typeField),
                        db_.dialect().quoteIdentifier(rules_.partyField), rules_.orderBy);
    o.params = {rules_.typeValue, partyId()};
    o.updateTable = rules_.table;
    rs->open(o);
    // The former list is deleted once its successor is open, so a Recordset pointer from an
    // earlier call must not be used after this.
    if (rs_) {
        rs_->close();
        delete rs_;
    }
    rs_ = rs;

    // The list is never empty: a party without opening rows gets one to type into.
    if (rs_->recordCount() == 0) {
        rs_->addNew();
        fillNewRow();
        rs_->update();
        wrote();
    }
    return rs_;
}

void OpeningRows::fillNewRow()
{
    // With a highest key of 41 on 5 March 2026 the reference is "42030526".
    const QString reference = nextNumber() + Clock::today().toString(QStringLiteral("MMddyy"));
    rs_->setValue(rules_.typeField, rules_.typeValue);
    rs_->setValue(rules_.partyField, partyId());
    if (rules_.fillNew)
        rules_.fillNew(*rs_, party_, reference);
}

void OpeningRows::edited(const QString& field)
{
    if (rules_.edited && rs_ && rs_->hasCurrent())
        rules_.edited(*rs_, field);
}

void OpeningRows::wrote()
{
    if (rules_.afterWrite)
        rules_.afterWrite(db_, partyId());
}

std::optional<OpeningRows::Missing> OpeningRows::firstIncomplete() const
{
    if (!rs_)
        return std::nullopt;
    const int amount = rs_->fieldIndex(rules_.amountField);
    for (int row = 0; row < rs_->recordCount(); ++row) {
        const QVariant value = rs_->valueAt(row, amount);
        // Rows without an amount are not checked, so an untouched starter row never counts as
        // incomplete.
        if (value.isNull() || Money::fromVariant(value).isZero())
            continue;
        for (const OpeningRowsRules::Required& required : std::as_const(rules_.required)) {
            const QVariant v = rs_->valueAt(row, rs_->fieldIndex(required.field));
            if (v.isNull() || v.toString().trimmed().isEmpty())
                return Missing{row, required};
        }
    }
    return std::nullopt;
}

void OpeningRows::removeEmptyRows()
{
    if (cleaned_ || !rs_ || rs_->recordCount() == 0)
        return;
    cleaned_ = true;
    const QString amount = db_.dialect().quoteIdentifier(rules_.amountField);
    db_.exec(QStringLiteral("DELETE FROM %1 WHERE %2 > ? AND %3 = ? AND %4 = ? AND (%5 = 0 OR %5 IS NULL)")
                 .arg(db_.dialect().quoteIdentifier(rules_.table), db_.dialect().quoteIdentifier(rules_.keyField),
                      db_.dialect().quoteIdentifier(rules_.typeField), db_.dialect().quoteIdentifier(rules_.partyField), amount),
             {mark_, rules_.typeValue, partyId()});
    wrote();
}
