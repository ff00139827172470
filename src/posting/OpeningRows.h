// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/db/Recordset.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <optional>

class Database;

// What one party's opening rows in one subledger table are: the documents (or payments) a customer or
// vendor still had open when the company started its books here, kept as posted rows of that table.
// The customers' and the vendors' engines fill it in; OpeningRows applies it.
struct OpeningRowsRules {
    QString table;     // the table the rows live in
    QString keyField;  // its key, assigned by the database
    QString typeField; // the document type column and the value that marks an opening row
    QString typeValue;
    QString partyField; // the column that holds the customer's (vendor's) ID
    QString orderBy;    // the list's order, a constant SQL expression
    QString amountField;

    // The party row's columns the rows copy; the first is the party's ID, the second its name.
    QStringList partyFields;

    // Fills a row just started: `reference` is the next number followed by today's "MMddyy".
    std::function<void(Recordset& row, const QVariantMap& party, const QString& reference)> fillNew;
    // After a column of the current row was edited: the columns derived from it.
    std::function<void(Recordset& row, const QString& field)> edited;
    // After rows of the party were written or removed: the running totals that follow them.
    std::function<void(Database& db, const QString& partyId)> afterWrite;

    // What every row with an amount must hold, checked in this order.
    struct Required {
        QString field;
        QString message;
    };
    QList<Required> required;
};

// One party's opening rows: the list a grid edits, the numbering of new rows, the check that every row
// with an amount is complete, and the removal of the rows of no amount started since the list was opened.
// Every row is saved as soon as it is started or edited.
class OpeningRows {
public:
    OpeningRows(Database& db, OpeningRowsRules rules);

    const OpeningRowsRules& rules() const { return rules_; }
    // The party's columns by name (rules().partyFields), copied: the caller's row may move on.
    void setParty(QVariantMap party) { party_ = std::move(party); }
    QString partyId() const;
    QString partyName() const;

    // The number part of the next reference: the highest key plus one, "0" for an empty table.
    QString nextNumber() const;
    // The rows created from here on are this list's own: the mark is the highest key now.
    qlonglong startingMark() const { return mark_; }

    // Opens the party's list (owned by `owner`); a party with none gets one new row at once.
    Recordset* open(QObject* owner);
    Recordset* list() const { return rs_; }

    // Fills the current row of the list, just started, as a new opening row.
    void fillNewRow();
    // The current row's `field` was edited: its derived columns follow.
    void edited(const QString& field);
    // The totals that follow the party's rows are brought up to date.
    void wrote();

    // The first row with an amount that lacks a required value, and which one.
    struct Missing {
        int row = -1;
        OpeningRowsRules::Required required;
    };
    std::optional<Missing> firstIncomplete() const;

    // Removes the party's opening rows of no amount created since the list was opened; rows of other
    // workstations that also lie above the mark are left alone. Runs once.
    void removeEmptyRows();

private:
    Database& db_;
    OpeningRowsRules rules_;
    QVariantMap party_;
    QPointer<Recordset> rs_;
    qlonglong mark_ = 0;
    bool cleaned_ = false;
};
