/*
 * Guards bank account cards and hands out numbers for new bank transactions. Posting and deletion
 * go through RowHold, so that the card is held while it is checked; an empty optional from the
 * checks means go ahead, and a text is the refusal to show. FreeNumber holds a candidate before
 * looking it up and turns to NextNumber when that candidate is taken. No state is kept here:
 * everything is read through the Database passed in, and bank ids and document numbers are
 * compared without regard to case.
 */
#include "banking/BankAccounts.h"

#include "platform/db/Clock.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/RowHold.h"

namespace BankAccounts {

namespace {

const QString kTable = QStringLiteral("BANK Accounts");
const QString kKey = QStringLiteral("BANK ACCT ID");

bool cardExists(Database& db, const QString& bank)
{
    return db.scalar(QStringLiteral("SELECT 1 FROM [BANK Accounts] WHERE LOWER([BANK ACCT ID]) = LOWER(?)"), {bank}).isValid();
}

bool numberTaken(Database& db, const QString& type, const QString& number)
{
    return db.scalar(QStringLiteral("SELECT 1 FROM [BANK Transaction] WHERE COALESCE([BANK TRANS Type], '') = ? "
                                    "AND LOWER([BANK TRANS Ext Document No]) = LOWER(?)"),
                     {type, number})
        .isValid();
}

} // namespace

std::optional<QString> holdForPosting(Database& db, const QString& bank)
{
    // The hold comes before the look-up: checked first, the card could be deleted between the
    // check and the posting.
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
    // Order decides the wording. A deposit slip also meets the second, wider condition, so its own
    // entry must stand first or the user would read "bank transactions" instead of "deposit
    // slips".
    const Holder holders[] = {
        {"BANK Transaction", "[BANK TRANS Type] = 'Deposit Slip' AND (LOWER([BANK TRANS Bank Acct 1]) = LOWER(?) "
                             "OR LOWER([BANK TRANS Bank Acct 2]) = LOWER(?))", "deposit slips"},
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
        // One value is bound for each '?': the two transaction conditions take the bank twice, the
        // others once. A '?' inside a literal of a condition would be counted too.
        for (int i = condition.count(QLatin1Char('?')); i > 0; --i)
            params << bank;
        if (db.scalar(QStringLiteral("SELECT 1 FROM [%1] WHERE %2 LIMIT 1").arg(QLatin1String(h.table), condition), params).isValid())
            return QStringLiteral("This bank account cannot be deleted: it still has %1.").arg(QLatin1String(h.what));
    }
    return std::nullopt;
}

std::optional<QString> DeleteBankAccount(Database& db, const QString& bank)
{
    // The check and the delete are passed as callbacks, so the check runs under
    // deleteUnlessNamed's control and not ahead of it.
    return RowHold::deleteUnlessNamed(
        db, kTable, kKey, bank, [&] { return DeleteRefusal(db, bank); },
        [&] { db.exec(QStringLiteral("DELETE FROM [BANK Accounts] WHERE LOWER([BANK ACCT ID]) = LOWER(?)"), {bank}); });
}

QString NextNumber(Database& db, qint64 step)
{
    const QVariant highest = db.scalar(QStringLiteral("SELECT MAX([BANK TRANS ID]) FROM [BANK Transaction]"));
    // With a highest id of 41, step 0 gives 42 and step 1 gives 43, each followed by today's
    // month, day and two-digit year. An empty table gives 0 at step 0, then 2 at step 1, because
    // the null maximum reads as zero.
    const QString number = highest.isNull() && step == 0 ? QStringLiteral("0") : QString::number(highest.toLongLong() + 1 + step);
    return number + Clock::today().toString(QStringLiteral("MMddyy"));
}

QString FreeNumber(Database& db, const QString& type, const QString& number)
{
    // The type is part of the held name, as it is of the look-up, so the same number may be used
    // under two types.
    const QString kind = QStringLiteral("BANK TRANS Ext Document No ") + type;
    QString candidate = number;
    for (qint64 step = 0; step < 1000; ++step) {
        // Lower-cased to match numberTaken's comparison: "A1" and "a1" must compete for one hold.
        RowHold::holdName(db, kind, candidate.toLower());
        if (!numberTaken(db, type, candidate))
            return candidate;
        // Step 0 tests the caller's own number, so the first generated one is tested at step 1.
        candidate = NextNumber(db, step);
    }
    throw DbError(DbError::Kind::UniqueViolation,
                  QStringLiteral("No free number was found for the new bank transaction %1. Nothing was saved; give it another number.")
                      .arg(number));
}

} // namespace BankAccounts
