// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "banking/engine/BankItems.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class Database;

// The reconciliation of one bank account against its statement, private to the window that holds it:
// the statement's figures, the open items of the bank in two lists with the user's cleared marks, and
// the computed balances. Nothing is stored until the reconciliation is posted.
class BankRecWorksheet {
public:
    struct Header {
        QString bank;
        QDate startDate;
        QDate cutoffDate;
        std::optional<Money> statementBalance; // none until typed
        Money interest;
        QString interestAcct;
        Money serviceCharge;
        QString serviceAcct;
    };

    struct Row {
        BankItems::Item item;
        bool cleared = false;
    };

    // The fourteen computed boxes, in their order on the window. Each is none while what it is made of
    // is missing (the statement balance, or the bank's lists before the first load).
    struct Totals {
        Money book, bankStart, totalCredit, totalDebit, adjustedBook, debitOS, creditOS, bankBalance;
        std::optional<Money> statement, difference;
        Money endBook, period, creditsCleared, debitsCleared;
        // The bank's balance in the chart (what the adjusted-book box shows before the totals are worked out).
        Money ledgerBalance;
        // A figure would be too large for the books to hold: the figures are not to be trusted or posted.
        bool outOfRange = false;
    };

    // What a load found worth telling the user.
    struct Notices {
        bool bankNotValid = false;
        bool noCredits = false;
        bool noDebits = false;
    };

    Header& header() { return header_; }
    const Header& header() const { return header_; }

    // A new header for the bank (the first cash account of the chart when empty), dated from 30 days
    // before `today` to `today`, with the company's interest and service-charge accounts.
    void Start(Database& db, const QString& bank, const QDate& today);
    // Puts the company's default interest and service-charge accounts into the header.
    void InitAccounts(Database& db);

    // Gathers the bank's items afresh and rebuilds both lists (every cleared mark is dropped) and the
    // book figures.
    Notices LoadDetail(Database& db);
    // LoadDetail that keeps the user's cleared marks on the items that are still open (Recalc).
    Notices Reload(Database& db);
    // The computed boxes from the header, the lists and their marks.
    void CalcRecTotals();

    const QList<Row>& credits() const { return credits_; }
    const QList<Row>& debits() const { return debits_; }
    // Toggles a row's cleared mark and recomputes the totals; false when there is no such row.
    bool ToggleCleared(bool debitSide, int row);
    const Totals& totals() const { return totals_; }
    bool loaded() const { return loaded_; }
    // The difference is zero to the cent: the worksheet may be posted.
    bool Balanced() const { return !totals_.outOfRange && totals_.difference && totals_.difference->isZero(); }
    // Whether `other` lists exactly the open items this one does (their rows and amounts).
    bool SameItems(const BankRecWorksheet& other) const;
    // In words, the items `before` listed that this one no longer lists (voided or deleted meanwhile, or
    // changed in amount) and those it lists that `before` did not; empty when they list the same.
    QStringList ChangesSince(const BankRecWorksheet& before) const;
    // The rows marked cleared, credits first.
    QList<BankItems::Item> ClearedItems() const;
    // Whether this worksheet is the one `printed` was, to the cent: the same statement figures and dates,
    // the same open items with the same cleared marks, and so the same computed boxes. A reconciliation is
    // posted only as it was printed.
    bool SameAs(const BankRecWorksheet& printed) const;

private:
    Header header_;
    QList<Row> credits_, debits_;
    Totals totals_;
    bool loaded_ = false;
    bool loadedOutOfRange_ = false;
};
