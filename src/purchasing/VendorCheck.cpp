/*
 * Prepares the rows a vendor check is printed from and keeps the bank's next check number moving
 * forward. FillCheckWork replaces this run's rows in [Print Check Work]; BuildCheckReport then
 * joins them to the vendor in a temporary table, so the fill must come first. Both find the rows
 * by the name workstation() gives. The remaining functions work on payment headers and bank
 * accounts and leave the work rows alone.
 */
#include "purchasing/VendorCheck.h"

#include "common/Primary_Function.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"

#include <QSqlRecord>
#include <QUuid>

namespace VendorCheck {

// Made on the first call and kept until the program ends. A name made anew per call would leave
// BuildCheckReport looking for rows FillCheckWork wrote under another one.
QString workstation()
{
    // One company connection per program run: the run names the workstation.
    static const QString name = QUuid::createUuid().toString(QUuid::WithoutBraces);
    return name;
}

void FillCheckWork(Database& db, const QList<StubLine>& lines)
{
    // Delete and inserts commit together, so a failure halfway does not leave half a check behind.
    // An empty list just clears this workstation's rows.
    Transaction tx(db);
    db.exec(QStringLiteral("DELETE FROM [Print Check Work] WHERE [Workstation] = ?"), {workstation()});
    for (const StubLine& l : lines)
        db.exec(QStringLiteral("INSERT INTO [Print Check Work] ([Workstation], [Vendor ID], [Check Number], [Total Amount], [Transaction Date], "
                               "[Order], [Visible], [Reference #], [Invoice Amt], [Invoice #], [Invoice Date], [Amount Paid], [Discount], [Net Amt]) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {workstation(), l.vendorId, l.checkNumber, l.totalAmount.toVariant(), l.transactionDate, l.order, l.visible ? 1 : 0, l.reference,
                 l.invoiceAmount.toVariant(), l.invoiceNumber, l.invoiceDate, l.amountPaid.toVariant(), l.discount.toVariant(),
                 l.netAmount.toVariant()});
    tx.commit();
}

void BuildCheckReport(Database& db)
{
    db.dropTempTable(kReportTable);
    db.exec(QStringLiteral("CREATE TEMP TABLE [rptReceivingEntryCheck] AS SELECT w.*, v.*, CAST('' AS VARCHAR(255)) AS [TextPrice] "
                              "FROM [Print Check Work] w JOIN [AP Vendor] v ON v.[AP VEN ID] = w.[Vendor ID] WHERE w.[Workstation] = '%1'")
                   .arg(workstation())); // the workstation name is the program's own uuid
    // One row speaks for the check: the first by [Order], ties broken by the row's id. Its amount
    // in words goes on every row of the report table.
    const QVariant paid = db.scalar(QStringLiteral("SELECT [Amount Paid] FROM [rptReceivingEntryCheck] ORDER BY [Order], [Print Check Work ID] LIMIT 1"));
    if (paid.isValid())
        db.exec(QStringLiteral("UPDATE [rptReceivingEntryCheck] SET [TextPrice] = ?"), {Primary_Function::AmountInWords(Money::fromVariant(paid))});
}

// Looks across bank accounts and counts void payments too: the number alone decides.
bool CheckNumberUsed(Database& db, const QString& checkNumber)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM [AP Payment Header] WHERE [AP PAY Check No] = ?"), {checkNumber}).toLongLong() > 0;
}

void TakeCheckNumber(Database& db, const QString& bankAccount, const QString& checkNumber)
{
    bool ok = false;
    const qlonglong number = checkNumber.trimmed().toLongLong(&ok);
    // number + 1 must still fit a signed 32-bit integer, so 2147483646 is the largest accepted.
    // Text such as "A12" or an empty number leaves the account unchanged.
    if (!ok || number < 0 || number >= 2147483647)
        return;
    // The no-op update holds the row on both backends before it is read.
    db.exec(QStringLiteral("UPDATE [BANK Accounts] SET [BANK ACCT Next Check No] = [BANK ACCT Next Check No] WHERE [BANK ACCT ID] = ?"), {bankAccount});
    // Only raises the number. After check 1041 a stored 1030 becomes 1042, while a stored 1050
    // stays.
    db.exec(QStringLiteral("UPDATE [BANK Accounts] SET [BANK ACCT Next Check No] = ? WHERE [BANK ACCT ID] = ? "
                           "AND COALESCE([BANK ACCT Next Check No], 0) < ?"),
            {number + 1, bankAccount, number + 1});
}

// Stores the check as posted and void at once with nothing unapplied, and returns the new row's
// key. A method other than the two tested, an empty one included, makes it a "Charge".
int AddSpoiledCheck(Database& db, const Spoiled& c)
{
    const bool payment = c.paymentMethod == QLatin1String("Cash") || c.paymentMethod == QLatin1String("Company Check");
    return db
        .insertReturning(QStringLiteral("INSERT INTO [AP Payment Header] ([AP PAY Type], [AP PAY Check No], [AP PAY Vendor No], [AP PAY Transaction Date], "
                                        "[AP PAY Amount], [AP PAY UnApplied Amount], [AP PAY Bank Account], [AP PAY Status], [AP PAY Posted YN], "
                                        "[AP PAY Void], [AP PAY Cleared]) VALUES (?, ?, ?, ?, ?, 0, ?, 'Posted', 1, 1, 0) RETURNING [AP PAY ID]"),
                         {payment ? QStringLiteral("Payment") : QStringLiteral("Charge"), c.checkNumber, c.vendorId, c.date, c.amount.toVariant(),
                          c.bankAccount})
        .toInt();
}

} // namespace VendorCheck
