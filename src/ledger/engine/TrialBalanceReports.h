// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/db/WorkTableBatches.h"

#include <QString>
#include <QVariant>
#include <optional>

class Database;

// The trial balances of the Reports menu (TrialBalanceRun.h runs them from the menu). Both work tables are work tables of the connection
// (TEMP). Heading rows ("Report Title") are left out; every other account is listed, also one without a type.
namespace TrialBalanceReports {

inline const QString kSummary = QStringLiteral("rptTrialBalanceSummary");
// One row per account of the detail, by account number: its number, balance type, name, [Beg Balance]
// and [Ending Balance], its balance (GL_Module::GetAccountBalance: the beginning amount plus the debits
// less the credits of its lines in the detail, when its period amounts agree with its lines).
inline const QString kDetailEnding = QStringLiteral("rptTrialBalanceEnding");

// Fills rptTrialBalanceDetail (made empty by GL_Module::PrepareTrialBalanceDetail or
// CreateTrialBalanceDetailTable) from the chart and the posted ledger lines: one row per account and line, or one row with empty ledger
// columns for an account without lines. [Beg Balance] is the account's beginning amount, so the lines listed are those of periods 1 to 13
// (a line dated before period 1 is in the beginning amount); [End Balance] the line's net amount in the direction of the account's balance
// type ("Debit": debit less credit; otherwise credit less debit); [GL TRANSD Number] stays empty. Makes rptTrialBalanceEnding afresh first.
// Throws DbError.
void FillTrialBalanceDetail(Database& db);
// rptTrialBalanceDetail made afresh and filled, all or nothing: what the report runs on.
void BuildTrialBalanceDetail(Database& db);

// The end of a batch of the detail, in the template's order (account, then date, then entry): the
// account, and the date its lines in the batch end with (none: the account whole).
struct DetailBound {
    QString account;
    QVariant date; // as the ledger stores it
};

// The detail written in two, for a report that reads it as it is written: first the rows of the first
// accounts in the template's order, up to a date within the account they end in (WorkTableBatches::
// kFirstRows lines or a few more), then the rest in place of them. Rows of both are BuildTrialBalanceDetail's
// rows. The bound is kept by its values, so a line posted meanwhile at another workstation before it is
// in neither batch, and none is listed twice. Each batch is one transaction; DbError on failure.
class DetailBatches {
public:
    explicit DetailBatches(Database& db) : db_(db) {}
    // Makes both tables afresh and writes the first batch; on failure nothing is written.
    void start();
    // The rest in place of the first batch; false once written.
    bool next();
    // Every row at once, in place of what the table holds.
    void whole();
    // The batches as a report reads them; while this lives.
    WorkTableBatches reading();

private:
    // Writes the first batch; answers its end, none when every row fitted in it.
    std::optional<DetailBound> writeFirst();

    Database& db_;
    std::optional<DetailBound> written_; // the end of the first batch, when the rest is still to write
};

// Builds rptTrialBalanceSummary, one row per account: [Beg Balance] the beginning amount, the debit and
// credit columns the sums of the debits and of the credits posted to periods 1 to 13 (the rows of the
// detail), [End Balance] debits less credits in the direction of the balance type. Reads the totals the
// postings keep, not the ledger lines, so it answers at once however long the ledger is. Throws DbError.
void BuildTrialBalanceSummary(Database& db);

} // namespace TrialBalanceReports
