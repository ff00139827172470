// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <QStringList>

class Database;

// The ready-made charts of accounts in [GL Industry Chart Of Accounts], one per industry and business
// type, named "<industry> - <business type>", and the replacement of the whole chart by one of them.
namespace TemplateCharts {

inline const QString kTitle = QStringLiteral("Load Chart Of Accounts");
// Where a test makes a load fail midway (FaultSeam): writes 1 and 2 empty the chart and its totals, 3
// writes the template's accounts, 4 the bank cards.
inline const QString kFaultPoint = QStringLiteral("TemplateCharts::Load");
inline const QString kHasBalances = QStringLiteral("One or more accounts have current balances and can not be deleted.");
inline const QString kSelectIndustry = QStringLiteral("Please select an industry first.");
inline const QString kConfirm = QStringLiteral("This will delete your current chart of accounts.  Continue?");

// "C Corp", "S Corp", "Partnership": option buttons 0 to 2.
const QStringList& BusinessTypes();

// Whether the chart may be replaced: only while no account carries any amount and no ledger line exists
// (the view projSYSSetupCOA lists what stands in the way). Throws DbError.
bool MayReplaceChart(Database& db);

// The industries that have a template for the business type, in the order of projGLCOAIndustry.
QStringList Industries(Database& db, const QString& businessType);

struct BankCards {
    int created = 0;
    int removed = 0;
};

struct LoadResult {
    bool ok = false;
    QString message;      // why nothing was loaded; empty on success
    bool refused = false; // the guard refused (kHasBalances), as opposed to a failure
    int accounts = 0;
    BankCards banks;
};

// Points the payroll settings' accounts at accounts of the chart of the right kind, found by type and
// name (the payroll cash account at the payroll checking account, the tax liabilities at their payable
// accounts, the tax expenses at the payroll tax expense, the departments' wages at salaries and wages).
// A setting the chart has no such account for is left empty, so the pay run asks for it. Answers how
// many settings were given an account.
int PointPayrollAccounts(Database& db);

// Replaces every account of the chart by the template's accounts, with every amount 0 and Inactive no,
// then gives the bank records their cash accounts (CreateBankCards) and the payroll settings theirs
// (PointPayrollAccounts). One transaction: on any failure the
// old chart and the bank records stay as they were (a database failure throws DbError after the rollback).
// The guard is tested again inside the transaction.
LoadResult Load(Database& db, const QString& industry, const QString& businessType);

// Every cash account of the chart without a bank record gets one (id and cash account = the account
// number as a whole number in decimal digits, the account's name, number 0, next check number 0); every
// bank record whose id is no account of the chart is deleted. Bank records that stay keep every column.
// Cash accounts whose number is no whole number have no bank record made. Throws DbError.
BankCards CreateBankCards(Database& db);

} // namespace TemplateCharts
