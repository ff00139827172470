// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/db/Money.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class Database;

// The chart's account types ([GL COA Asset Type]) of the balance sheet's sections.
namespace SheetTypes {
inline const QStringList kCurrentAssets{QStringLiteral("Cash"), QStringLiteral("Accounts Receivable"), QStringLiteral("Inventory"),
                                        QStringLiteral("Other Current Assets")};
inline const QStringList kNonCurrentAssets{QStringLiteral("Fixed Assets"), QStringLiteral("Accum Depreciation"),
                                           QStringLiteral("Other Assets")};
inline const QStringList kCurrentLiabilities{QStringLiteral("Accounts Payable"), QStringLiteral("Credit Cards Payable"),
                                             QStringLiteral("Other Current Liabilities"), QStringLiteral("Taxes Payable")};
inline const QStringList kLongTermLiabilities{QStringLiteral("Long Term Liabilities")};
inline const QStringList kEquity{QStringLiteral("Equity")};
} // namespace SheetTypes

// The statement as a list of rows (rptBalanceSheet: ID in reading order, FieldName, Amount, Balance),
// written line by line from sums of a statement work table over ranges of account numbers. The table is
// a work table of the connection (TEMP). Ranges are inclusive and compare account numbers as text; a
// range without rows sums to 0. Failures throw DbError.
// A balance sheet line sums its accounts as the ledger counts them, whatever their balance type: an
// asset (SheetTypes) debit-positive, a liability or equity credit-positive, so that a contra account (an
// allowance among the assets, treasury stock or drawings among the equity) takes its line down. Accounts
// of other types keep the work table's sign.
class StatementLines {
public:
    static inline const QString kTable = QStringLiteral("rptBalanceSheet");

    explicit StatementLines(Database& db) : db_(db) {}

    // Runs the code of a whole statement in few database statements (on a server each is a round
    // trip): a first run only gathers the ranges it sums (each sum answers 0, no row is written), one
    // query then sums them all, and a second run takes its sums from that and writes its rows at the end
    // in multi-row inserts. The body must ask for the same sums on both runs.
    void batched(const std::function<void()>& body);

    // Drops and creates the table empty, so its IDs start again at 1.
    void CreateRptBalanceSheet();

    // A row as given: a heading or blank has no figures; a total has one or two.
    void writeRow(const QString& label, std::optional<Money> amount = std::nullopt, std::optional<Money> balance = std::nullopt);

    // One-figure lines: the current-year sum, written as the row's Amount and answered.
    Money AddBalanceSheetLine(const QString& label, const QString& fromAccount, const QString& toAccount);
    Money AddIncomeStatementLine(const QString& label, const QString& fromAccount, const QString& toAccount);
    // The same sum without a row.
    Money SumIncomeStatementRange(const QString& fromAccount, const QString& toAccount);

    // Two-figure balance sheet lines: writes the current-year sum and the budget (previous-year) sum as
    // they are, then adds them into (subtract: takes them off) the two totals.
    void AddBalanceSheetBudgetLine(const QString& label, const QString& fromAccount, const QString& toAccount, Money& total,
                                   Money& secondTotal, bool subtract);
    void AddBalanceSheetPriorYearLine(const QString& label, const QString& fromAccount, const QString& toAccount, Money& total,
                                      Money& secondTotal, bool subtract);
    // Two-figure income statement ranges: add into the two totals only; the caller writes the row.
    void AddIncomeStatementBudgetLine(const QString& fromAccount, const QString& toAccount, Money& total, Money& secondTotal,
                                      bool subtract);
    void AddIncomeStatementPriorYearLine(const QString& fromAccount, const QString& toAccount, Money& total, Money& secondTotal,
                                         bool subtract);

private:
    Money sum(const QString& table, const QString& column, const QString& fromAccount, const QString& toAccount);
    // What a range sums of a work table's column: the column, on the balance sheet in its section's sign.
    static QString summed(const QString& table, const QString& column);
    void twoFigures(const QString& table, const QString& first, const QString& second, const QString& fromAccount, const QString& toAccount,
                    Money& total, Money& secondTotal, bool subtract, const QString* label);

    void flushRows();

    struct Range {
        QString table, column, from, to;
        bool operator==(const Range&) const = default;
    };
    struct Row {
        QString label;
        std::optional<Money> amount, balance;
    };
    enum class Mode { Direct, Gathering, Answering };

    Database& db_;
    Mode mode_ = Mode::Direct;
    QList<Range> ranges_;
    QList<Money> sums_; // of ranges_, by position
    QList<Row> held_;
};

// The three forms of a statement: current year alone, beside the budget, beside the previous year.
enum class StatementVariant { Plain, Budget, PreviousYear };
