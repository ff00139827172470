// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "banking/engine/BankAccounts.h"

#include "platform/db/Clock.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/RowHold.h"
#include "platform/db/Transaction.h"

namespace BankAccounts {

namespace {

// Handed to RowHold when a card is held or deleted; the SQL texts below spell the same table and
// key out again, so a rename has to reach both.
const QString kTable = QStringLiteral("BANK Accounts");
const QString kKey = QStringLiteral("BANK ACCT ID");

// The id is compared in lower case, as in every statement on the cards here. A scalar that finds
// no row is an invalid QVariant, which is how absence is told.
bool cardExists(Database& db, const QString& bank)
{
    return db.scalar(QStringLiteral("SELECT 1 FROM [BANK Accounts] WHERE LOWER([BANK ACCT ID]) = LOWER(?)"), {bank}).isValid();
}

// A transaction of the type other than `except` carries the number (without letter case).
bool numberTaken(Database& db, const QString& type, const QString& number, const QVariant& except = {})
{
    // A stored NULL type is read as '', so rows without a type share one set of numbers instead of
    // dropping out of the comparison.
    QString sql = QStringLiteral("SELECT 1 FROM [BANK Transaction] WHERE COALESCE([BANK TRANS Type], '') = ? "
                                 "AND LOWER([BANK TRANS Ext Document No]) = LOWER(?)");
    QVariantList params{type, number};
    // A saved row must not count as its own rival when it is renamed. FreeNumber passes no
    // `except`, since its row has no id yet.
    if (except.isValid()) {
        sql += QStringLiteral(" AND [BANK TRANS ID] <> ?");
        params << except;
    }
    return db.scalar(sql + QStringLiteral(" LIMIT 1"), params).isValid();
}

// New numbers and renamed ones of one type meet here, so that only one of them gets a number.
void holdNumber(Database& db, const QString& type, const QString& number)
{
    // The type is part of the held name, so one number under two types does not make them wait for
    // each other. The number is lowered to match numberTaken: "ab1" and "AB1" meet on one hold.
    RowHold::holdName(db, QStringLiteral("BANK TRANS Ext Document No ") + type, number.toLower());
}

} // namespace

std::optional<QString> holdForPosting(Database& db, const QString& bank)
{
    // The hold comes before the look at the card. The other way round, a delete could slip in
    // between the two and the posting would name a card that is gone.
    RowHold::hold(db, kTable, QStringLiteral("[BANK ACCT ID]"), QStringLiteral("LOWER([BANK ACCT ID]) = LOWER(?)"), {bank});
    if (cardExists(db, bank))
        return std::nullopt;
    return QStringLiteral("Bank account %1 is not in the list of bank accounts (it may have been deleted at another "
                          "workstation). Nothing was posted; choose a bank account of the list.")
        .arg(bank);
}

std::optional<QString> DeleteRefusal(Database& db, const QString& bank)
{
    struct Holder {
        const char* table;
        const char* condition; // the program's constant; ? is the bank
        const char* what;
    };
    // The first match gives the answer, so the order matters: the second entry matches deposit
    // slips as well, and placed first it would report them as bank transactions.
    const Holder holders[] = {
        {"BANK Transaction",
         "[BANK TRANS Type] = 'Deposit Slip' AND (LOWER([BANK TRANS Bank Acct 1]) = LOWER(?) "
         "OR LOWER([BANK TRANS Bank Acct 2]) = LOWER(?))",
         "deposit slips"},
        {"BANK Transaction", "LOWER([BANK TRANS Bank Acct 1]) = LOWER(?) OR LOWER([BANK TRANS Bank Acct 2]) = LOWER(?)",
         "bank transactions"},
        {"AR Payment Header", "LOWER([AR PAY Bank Account]) = LOWER(?)", "customer receipts"},
        {"AP Payment Header", "LOWER([AP PAY Bank Account]) = LOWER(?)", "payments or checks"},
        {"Payment Numbers", "LOWER([Bank]) = LOWER(?)", "used check numbers"},
        {"BANK Reconciliation Detail", "LOWER([BANK RECD Bank Acct]) = LOWER(?)", "reconciliations"},
    };
    for (const Holder& h : holders) {
        const QString condition = QLatin1String(h.condition);
        QVariantList params;
        // One value is bound for each ? of the condition: two where both bank columns of a
        // transaction are tested, one for the other tables. A condition may therefore be changed
        // without touching this loop.
        for (qsizetype i = condition.count(QLatin1Char('?')); i > 0; --i)
            params << bank;
        if (db.scalar(QStringLiteral("SELECT 1 FROM [%1] WHERE %2 LIMIT 1").arg(QLatin1String(h.table), condition), params).isValid())
            return QStringLiteral("This bank account cannot be deleted: it still has %1.").arg(QLatin1String(h.what));
    }
    return std::nullopt;
}

std::optional<QString> DeleteBankAccount(Database& db, const QString& bank)
{
    // The test goes in as a function so that it runs under the hold; a refusal worked out before
    // the call could be out of date by the time of the delete.
    return RowHold::deleteUnlessNamed(
        db, kTable, kKey, bank, [&] { return DeleteRefusal(db, bank); },
        [&] { db.exec(QStringLiteral("DELETE FROM [BANK Accounts] WHERE LOWER([BANK ACCT ID]) = LOWER(?)"), {bank}); });
}

QString NextNumber(Database& db, qint64 step)
{
    const QVariant highest = db.scalar(QStringLiteral("SELECT MAX([BANK TRANS ID]) FROM [BANK Transaction]"));
    // With a highest id of 41, step 0 on March 15, 2026 gives "42031526" and step 1 gives
    // "43031526". On an empty table step 0 gives "0" and step 1 gives "2", as the missing id is
    // read as 0.
    const QString number = highest.isNull() && step == 0 ? QStringLiteral("0") : QString::number(highest.toLongLong() + 1 + step);
    return number + Clock::today().toString(QStringLiteral("MMddyy"));
}

QString FreeNumber(Database& db, const QString& type, const QString& number)
{
    QString candidate = number;
    // The wanted number is tried first, then those of NextNumber, one step further each time; the
    // limit keeps a long run of taken numbers from looping without end.
    for (qint64 step = 0; step < 1000; ++step) {
        // Held before it is tested: whoever holds the same number has finished by then, and the
        // test sees the row they stored.
        holdNumber(db, type, candidate);
        if (!numberTaken(db, type, candidate))
            return candidate;
        candidate = NextNumber(db, step);
    }
    // Thrown rather than answered, so StoreUnderFreeNumber leaves before its write and its commit.
    throw DbError(
        DbError::Kind::UniqueViolation,
        QStringLiteral("No free number was found for the new bank transaction %1. Nothing was saved; give it another number.").arg(number));
}

std::optional<QString> NumberRefusal(Database& db, qint64 id, const QString& type, const QString& number)
{
    // The row itself first: on SQLite that takes the write lock, so the test reads what is committed even
    // in a transaction that has not written yet.
    RowHold::hold(db, QStringLiteral("BANK Transaction"), QStringLiteral("[BANK TRANS Posted YN]"), QStringLiteral("[BANK TRANS ID] = ?"),
                  {id});
    holdNumber(db, type, number);
    // `id` is left out of the search, so a row that keeps its number, or changes only its letter
    // case, is not refused.
    if (!numberTaken(db, type, number, id))
        return std::nullopt;
    const QString kind = type.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(type);
    return QStringLiteral("The number %1 is taken by another bank transaction%2. Nothing was saved; give this transaction another number.")
        .arg(number, kind);
}

QString StoreUnderFreeNumber(Database& db, const QString& type, const QString& number,
                             const std::function<void(const QString& stored)>& write)
{
    Transaction tx(db, Transaction::Mode::Immediate);
    QString stored = FreeNumber(db, type, number);
    // The number handed over may differ from the one asked for, so the row has to be written with
    // `stored`.
    write(stored);
    tx.commit();
    return stored;
}

std::optional<QString> StoreRenumbered(Database& db, qint64 id, const QString& type, const QString& number,
                                       const std::function<void()>& write)
{
    Transaction tx(db, Transaction::Mode::Immediate);
    // A refusal leaves before the write and the commit, and the holds end with the transaction.
    if (std::optional<QString> why = NumberRefusal(db, id, type, number))
        return why;
    write();
    tx.commit();
    return std::nullopt;
}

} // namespace BankAccounts
