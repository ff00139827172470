// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/db/Money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

class Database;

// The customer receipts a deposit slip can take: posted 'Payment' receipts recorded to the slip's
// receipt account that no slip or reconciliation has ticked. Ticks stay here, pending, until the slip is
// saved through its button; a slip cancelled, deleted or left unsaved writes none. A saved slip keeps
// its receipts ([BANK Deposit Slip Receipts]), so it shows them afterwards.
class DepositSlipReceipts {
public:
    // The save's fault point, reached before each of its writes with its number.
    static inline const QString kFaultPoint = QStringLiteral("deposit slip");

    struct Receipt {
        int id = 0;
        bool ticked = false;
        QString type, customerNo, checkNo;
        QDate date;
        Money amount;
        bool nsf = false;
    };

    // Replaces the list (and drops its ticks) with the receipts of the account, oldest first.
    void load(Database& db, const QString& receiptAccount);
    // Reads the list of the account again, keeping the ticks of the receipts still listed; a ticked
    // receipt no longer listed (put on a slip or reconciled at another workstation) is counted in
    // takenElsewhere(). Answers whether a tick was lost.
    bool reload(Database& db, const QString& receiptAccount);
    // Ticked receipts another workstation took since the list was first loaded, or since the user was
    // last told (told()).
    int takenElsewhere() const { return takenElsewhere_; }
    void told() { takenElsewhere_ = 0; }
    // Replaces the list with the receipts a saved slip took, all ticked, oldest first.
    void loadSlip(Database& db, int slipId);
    void clear()
    {
        receipts_.clear();
        takenElsewhere_ = 0;
    }
    const QList<Receipt>& receipts() const { return receipts_; }
    void toggle(int row);
    // The sum of the ticked receipts, to the ten-thousandth; none when it is too large for the books.
    std::optional<Money> total() const;
    QList<int> tickedIds() const;

    // Why a slip of these accounts is refused: receipts recorded to the bank itself are in it already, and
    // a slip of them would count their money in the bank twice. None when the accounts may make a slip.
    static std::optional<QString> refusedAccounts(const QString& bank, const QString& receiptAccount);

    // What the bank setup says a deposit slip needs: receipts recorded to an account that is not a bank,
    // the chart's Undeposited Funds (the one name a cash receipt's account list offers besides the banks);
    // naming it, or saying that the chart has none and where to add it.
    static QString setupNote(Database& db);

    // What a save of the slip came to.
    struct Saved {
        QString refusal; // why it was refused; empty when saved
        // Refused, nothing written: the slip is not the one the window read (changed, deleted or posted at
        // another workstation since); the window says so in the words of Save and shows it as stored.
        bool changedElsewhere = false;
        // The refusal speaks of ticked receipts another workstation took (see save()).
        bool toldTaken = false;
        explicit operator bool() const { return refusal.isEmpty() && !changedElsewhere; }
    };

    // Saves the slip: ticks its receipts, records them as the slip's, sets its amount to their sum and
    // marks it posted, all in one transaction that holds the slip's row and the card of its bank. Given
    // the version the window read (`versionRead`), the slip's row is held and tested first, inside that
    // transaction: a slip another workstation wrote since is refused with nothing written. Refused too,
    // with nothing of it written, when ticks were lost to another workstation since the user was told
    // (`takenElsewhere`), when the receipt account is the bank itself (refusedAccounts), when nothing is
    // ticked (unless the slip is a beginning balance), when the slip is posted already, when a receipt
    // was taken meanwhile, when the bank is not in the list of bank accounts, or when the sum is too
    // large for the books.
    // A refusal because receipts ticked for the slip went elsewhere then sets the unsaved slip's stored
    // amount, in a transaction of its own (and only while the slip is still the one read), to the sum of
    // the ticked receipts it can still take: what its list shows when read again; `toldTaken` is then set.
    static Saved save(Database& db, int slipId, const QString& receiptAccount, const QList<int>& receiptIds, bool begBalance,
                      int takenElsewhere = 0, std::optional<qlonglong> versionRead = std::nullopt);

private:
    // The save's one transaction; `taken` (and no refusal) when a receipt was taken meanwhile.
    static Saved saveTicked(Database& db, int slipId, const QString& receiptAccount, const QList<int>& receiptIds,
                            std::optional<qlonglong> versionRead, bool& taken);
    void read(Database& db, const QString& sql, const QVariant& key, bool ticked);

    QList<Receipt> receipts_;
    int takenElsewhere_ = 0;
};
