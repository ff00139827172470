// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "banking/engine/DepositSlipReceipts.h"

#include "banking/engine/BankAccounts.h"
#include "banking/engine/Bank_Module.h"
#include "platform/db/Database.h"
#include "platform/db/FaultSeam.h"
#include "platform/db/Transaction.h"
#include "posting/LedgerMessages.h"

#include <QSqlRecord>

namespace {

const QString kColumns = QStringLiteral(
    "SELECT p.[AR PAY ID], p.[AR PAY Type], p.[AR PAY Customer No], p.[AR PAY Check No], p.[AR PAY Transaction Date], "
    "COALESCE(p.[AR PAY Amount], 0), COALESCE(p.[AR PAY NSF], 0) FROM [AR Payment Header] p ");
// The receipts of the account (the first value) that a slip may still take.
const QString kOpenToASlip = QStringLiteral(
    "p.[AR PAY Bank Account] = ? AND p.[AR PAY Type] = 'Payment' AND COALESCE(p.[AR PAY Reconciled], 0) = 0 "
    "AND p.[AR PAY Posted YN] = 1 AND COALESCE(p.[AR PAY Deposited YN], 0) = 0");

// After another workstation took receipts ticked here, the unsaved slip's stored amount becomes the sum
// of the ticked receipts it can still take, which is what its list then shows: a slip never stands for
// money that went onto another slip (left as it is when that sum is too large for the books). Says
// where the receipts went, and what the user may do with those left.
DepositSlipReceipts::Saved takenElsewhereRefusal(Database& db, int slipId, const QString& receiptAccount, const QList<int>& ticked,
                                                 bool begBalance, std::optional<qlonglong> versionRead)
{
    Transaction tx(db, Transaction::Mode::Immediate);
    // A slip written at another workstation since it was read is told as such, and its amount left alone.
    if (versionRead && !Bank_Module::HeldAsRead(db, slipId, *versionRead))
        return {QString(), true, false};
    std::optional<Money> sum = Money();
    int left = 0;
    for (int id : ticked) {
        const QVariant amount = db.scalar(
            QStringLiteral("SELECT COALESCE(p.[AR PAY Amount], 0) FROM [AR Payment Header] p WHERE p.[AR PAY ID] = ? AND ") + kOpenToASlip,
            {id, receiptAccount});
        if (!amount.isValid())
            continue;
        ++left;
        if (sum)
            sum = sum->plus(Money::fromStored(amount));
    }
    // A beginning balance left with no receipts keeps the amount typed for it, as its save would.
    if (sum && !(left == 0 && begBalance)) {
        db.exec(QStringLiteral("UPDATE [BANK Transaction] SET [BANK TRANS Amount] = ? WHERE [BANK TRANS ID] = ? "
                               "AND COALESCE([BANK TRANS Posted YN], 0) = 0"),
                {QVariant::fromValue(*sum), slipId});
        tx.commit();
    }
    return {left == 0 ? QStringLiteral("The receipts ticked on this slip have been put on another deposit slip or reconciled at another "
                                       "workstation meanwhile, and are no longer listed. Tick the receipts that go on this deposit slip.")
                      : QStringLiteral("Receipts ticked on this slip have been put on another deposit slip or reconciled at another "
                                       "workstation meanwhile, and are no longer listed. The slip was not saved; it shows the receipts "
                                       "still ticked and their amount: save it again to deposit them."),
            false, true};
}

} // namespace

void DepositSlipReceipts::read(Database& db, const QString& sql, const QVariant& key, bool ticked)
{
    receipts_.clear();
    for (const QSqlRecord& r : db.rows(sql, {key})) {
        Receipt x;
        x.id = r.value(0).toInt();
        x.ticked = ticked;
        x.type = r.value(1).toString();
        x.customerNo = r.value(2).toString();
        x.checkNo = r.value(3).toString();
        x.date = DbValue::toDate(r.value(4));
        x.amount = Money::fromStored(r.value(5));
        x.nsf = r.value(6).toLongLong() != 0;
        receipts_ << x;
    }
}

void DepositSlipReceipts::load(Database& db, const QString& receiptAccount)
{
    takenElsewhere_ = 0;
    read(db, kColumns + QStringLiteral("WHERE ") + kOpenToASlip + QStringLiteral(" ORDER BY p.[AR PAY Transaction Date], p.[AR PAY ID]"),
         receiptAccount, false);
}

bool DepositSlipReceipts::reload(Database& db, const QString& receiptAccount)
{
    const QList<int> ticked = tickedIds();
    const int lostBefore = takenElsewhere_;
    load(db, receiptAccount);
    takenElsewhere_ = lostBefore;
    int kept = 0;
    for (Receipt& r : receipts_)
        if (ticked.contains(r.id)) {
            r.ticked = true;
            ++kept;
        }
    takenElsewhere_ += int(ticked.size()) - kept;
    return kept < ticked.size();
}

void DepositSlipReceipts::loadSlip(Database& db, int slipId)
{
    read(db,
         kColumns
             + QStringLiteral("JOIN [BANK Deposit Slip Receipts] s ON s.[BANK DSR Receipt ID] = p.[AR PAY ID] "
                              "WHERE s.[BANK DSR Slip ID] = ? ORDER BY p.[AR PAY Transaction Date], p.[AR PAY ID]"),
         slipId, true);
}

void DepositSlipReceipts::toggle(int row)
{
    if (row >= 0 && row < receipts_.size())
        receipts_[row].ticked = !receipts_[row].ticked;
}

std::optional<Money> DepositSlipReceipts::total() const
{
    std::optional<Money> sum = Money();
    for (const Receipt& r : receipts_)
        if (r.ticked && sum)
            sum = sum->plus(r.amount);
    return sum;
}

QList<int> DepositSlipReceipts::tickedIds() const
{
    QList<int> ids;
    for (const Receipt& r : receipts_)
        if (r.ticked)
            ids << r.id;
    return ids;
}

std::optional<QString> DepositSlipReceipts::refusedAccounts(const QString& bank, const QString& receiptAccount)
{
    if (bank.trimmed().isEmpty() || bank.trimmed() != receiptAccount.trimmed())
        return std::nullopt;
    return QStringLiteral("The Receipt Acct of a deposit slip cannot be the bank it deposits into: receipts recorded to %1 are in "
                          "that bank already. Choose the account the receipts were recorded to, such as Undeposited Funds.")
        .arg(bank.trimmed());
}

QString DepositSlipReceipts::setupNote(Database& db)
{
    QStringList accounts;
    for (const QSqlRecord& r : db.rows(QStringLiteral("SELECT [GL COA Account No], [GL COA Account Name] FROM [GL Chart Of Accounts] "
                                                      "WHERE LOWER([GL COA Account Name]) = 'undeposited funds' "
                                                      "AND [GL COA Account No] NOT IN (SELECT [BANK ACCT ID] FROM [BANK Accounts]) "
                                                      "ORDER BY [GL COA Account No]")))
        accounts << r.value(0).toString() + QLatin1Char(' ') + r.value(1).toString();
    const QString need = QStringLiteral(
        "Deposit slips: a slip takes to a bank the receipts recorded to an account that is not a bank (its Receipt Acct); "
        "receipts recorded straight to a bank are in it already and go on no slip. ");
    if (accounts.isEmpty())
        return need
               + QStringLiteral("This chart has no Undeposited Funds account: add one (Other Current Assets) in "
                                "Setup > Chart Of Accounts and record to it the receipts that go to the bank on a slip.");
    return need
           + QStringLiteral("Record those receipts to %1 (the Bank Account of a cash receipt) and name it as the slip's "
                            "Receipt Acct.")
                 .arg(accounts.join(QStringLiteral(", ")));
}

DepositSlipReceipts::Saved DepositSlipReceipts::save(Database& db, int slipId, const QString& receiptAccount, const QList<int>& receiptIds,
                                                     bool begBalance, int takenElsewhere, std::optional<qlonglong> versionRead)
{
    const auto refuseTaken = [&] { return takenElsewhereRefusal(db, slipId, receiptAccount, receiptIds, begBalance, versionRead); };
    // Ticks lost to another workstation since the user last saw the list are told before anything is
    // saved: a slip is never saved for less than was ticked without a word.
    if (takenElsewhere > 0)
        return refuseTaken();
    if (receiptIds.isEmpty() && !begBalance)
        return {QStringLiteral("Tick the receipts that go on this deposit slip.")};
    bool taken = false;
    const Saved saved = saveTicked(db, slipId, receiptAccount, receiptIds, versionRead, taken);
    // Taken back whole, and told with the stored amount made to agree with what the slip can still take.
    return taken ? refuseTaken() : saved;
}

DepositSlipReceipts::Saved DepositSlipReceipts::saveTicked(Database& db, int slipId, const QString& receiptAccount,
                                                           const QList<int>& receiptIds, std::optional<qlonglong> versionRead, bool& taken)
{
    Transaction tx(db, Transaction::Mode::Immediate);
    // The slip the window read, or nothing: held, so that no write of it comes between this test and the save.
    if (versionRead && !Bank_Module::HeldAsRead(db, slipId, *versionRead))
        return {QString(), true, false};
    const QVariant bank = db.scalar(QStringLiteral("SELECT [BANK TRANS Bank Acct 1] FROM [BANK Transaction] WHERE [BANK TRANS ID] = ?"),
                                    {slipId});
    if (std::optional<QString> why = refusedAccounts(bank.toString(), receiptAccount))
        return {*why};
    if (std::optional<QString> why = BankAccounts::holdForPosting(db, bank.toString()))
        return {*why};
    FaultSeam::Writes writes(db, kFaultPoint);
    std::optional<Money> sum = Money();
    for (int id : receiptIds) {
        writes.next();
        const int touched = db.exec(
            QStringLiteral("UPDATE [AR Payment Header] SET [AR PAY Reconciled] = 1 WHERE [AR PAY ID] = ? AND [AR PAY Bank Account] = ? "
                           "AND [AR PAY Type] = 'Payment' AND [AR PAY Posted YN] = 1 AND COALESCE([AR PAY Reconciled], 0) = 0"),
            {id, receiptAccount});
        if (touched != 1) {
            taken = true;
            return {};
        }
        sum = sum->plus(
            Money::fromStored(db.scalar(QStringLiteral("SELECT [AR PAY Amount] FROM [AR Payment Header] WHERE [AR PAY ID] = ?"), {id})));
        if (!sum)
            return {LedgerMessages::kAmountOutOfRange};
        writes.next();
        db.exec(QStringLiteral("INSERT INTO [BANK Deposit Slip Receipts] ([BANK DSR Slip ID], [BANK DSR Receipt ID]) VALUES (?, ?)"),
                {slipId, id});
    }
    QString sql = QStringLiteral("UPDATE [BANK Transaction] SET [BANK TRANS Posted YN] = 1");
    QVariantList params;
    if (!receiptIds.isEmpty()) {
        sql += QStringLiteral(", [BANK TRANS Amount] = ?");
        params << QVariant::fromValue(*sum);
    }
    sql += QStringLiteral(" WHERE [BANK TRANS ID] = ? AND COALESCE([BANK TRANS Posted YN], 0) = 0");
    params << slipId;
    writes.next();
    if (db.exec(sql, params) != 1)
        return {LedgerMessages::kDuplicatePosting};
    tx.commit();
    return {};
}
