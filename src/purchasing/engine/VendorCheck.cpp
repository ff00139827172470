// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "purchasing/engine/VendorCheck.h"

#include "posting/Utility_Module.h"
#include "purchasing/engine/PurchasePayments.h"

#include "companydata/ErrorLog.h"
#include "companydata/Primary_Function.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"

#include <QSqlRecord>
#include <QUuid>
#include <algorithm>
#include <optional>

namespace VendorCheck {

// The name is made on first use and kept until the program ends. A restarted program gets a new
// one, so it neither reads nor clears rows left under the earlier name.
QString workstation()
{
    // One company connection per program run: the run names the workstation.
    static const QString name = QUuid::createUuid().toString(QUuid::WithoutBraces);
    return name;
}

void ClearCheckWork(Database& db)
{
    db.exec(QStringLiteral("DELETE FROM [Print Check Work] WHERE [Workstation] = ?"), {workstation()});
}

// Adds to the rows already there, which is how a check run collects several checks; a caller
// wanting only these lines must clear first. An empty list writes nothing.
void AppendCheckWork(Database& db, const QList<StubLine>& lines)
{
    // A check's lines in one statement, a long stub in parts of a bounded number of values.
    constexpr qsizetype kPerStatement = 50;
    // One statement is whole by itself; only parts need a transaction (on a server each savepoint is a
    // round trip).
    std::optional<Transaction> tx;
    if (lines.size() > kPerStatement)
        tx.emplace(db);
    for (qsizetype first = 0; first < lines.size(); first += kPerStatement) {
        // The last part may be shorter: 120 lines go in as 50, 50 and 20.
        const qsizetype n = std::min(kPerStatement, lines.size() - first);
        QString sql = QStringLiteral(
            "INSERT INTO [Print Check Work] ([Workstation], [Vendor ID], [Check Number], [Total Amount], [Transaction Date], "
            "[Order], [Visible], [Reference #], [Invoice Amt], [Invoice #], [Invoice Date], [Amount Paid], [Discount], [Net Amt]) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        QVariantList params;
        for (qsizetype i = first; i < first + n; ++i) {
            if (i > first)
                sql += QStringLiteral(", (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
            const StubLine& l = lines[i];
            // The values must follow the column list above in order, 14 to a row, matching the
            // placeholders added for each line.
            params << workstation() << l.vendorId << l.checkNumber << l.totalAmount.toVariant() << l.transactionDate << l.order
                   << (l.visible ? 1 : 0) << l.reference << l.invoiceAmount.toVariant() << l.invoiceNumber << l.invoiceDate
                   << l.amountPaid.toVariant() << l.discount.toVariant() << l.netAmount.toVariant();
        }
        db.exec(sql, params);
    }
    if (tx)
        tx->commit();
}

void FillCheckWork(Database& db, const QList<StubLine>& lines)
{
    // Clearing and filling commit together, so a failed insert also brings the previous lines
    // back.
    Transaction tx(db);
    ClearCheckWork(db);
    AppendCheckWork(db, lines);
    tx.commit();
}

// Finds the payment, reads its amount and documents in one query, then turns each document into a
// line that starts as a copy of the check's common fields.
QList<StubLine> StubLines(Database& db, const QString& vendorId, const QString& checkNumber, const QString& bankAccount,
                          const QDate& checkDate, bool* found)
{
    const Purchasing_Module::Found payment = Purchasing_Module::FindPayment(db, vendorId, checkNumber, bankAccount);
    if (found)
        *found = bool(payment);
    // No single match gives an empty list with the found flag false, which differs from a payment
    // with nothing applied: that one gives a line and true.
    if (!payment)
        return {};
    // The payment's amount comes with its documents: a row without a document when it pays none.
    QList<QSqlRecord> docs = db.rows(
        QStringLiteral("SELECT h.[AP PAY Amount], d.* FROM [AP Payment Header] h LEFT JOIN ("
                       "SELECT p.[AP PO Ext Document No], p.[AP PO Vendor Invoice No], p.[AP PO Date], p.[AP PO Total Amount], "
                       "x.[AP CROSS Applied Amount], x.[AP CROSS Discount Taken], x.[AP CROSS ID], p.[AP PO Document No] "
                       "FROM [AP Payment Invoice Cross Reference] x JOIN [AP Purchase] p ON p.[AP PO Document No] = x.[AP CROSS Payed ID] "
                       "WHERE x.[AP CROSS Payment ID] = ?) d ON 1 = 1 WHERE h.[AP PAY ID] = ? "
                       "ORDER BY d.[AP PO Date] DESC, d.[AP PO Document No] DESC, d.[AP CROSS ID] DESC"),
        {payment.id, payment.id});
    // The amount is taken before the list may be cleared below, since a payment without documents
    // carries it on its only row.
    const Money amount = docs.isEmpty() ? Money() : Money::fromStored(docs.first().value(0));
    // Column 7 is the cross reference's ID, null only when the join found no document. That row is
    // dropped so it does not become a stub line.
    if (!docs.isEmpty() && docs.first().isNull(7))
        docs.clear();
    StubLine check;
    check.vendorId = vendorId;
    check.checkNumber = checkNumber;
    check.totalAmount = amount;
    check.transactionDate = checkDate;

    Money appliedSum;
    for (const QSqlRecord& d : docs)
        appliedSum += Money::fromStored(d.value(5));
    // Tests the sum, not the number of documents, so applied amounts of 50 and -50 also end here.
    // The hidden line still carries the check's number and amount into the report table.
    if (appliedSum.isZero()) {
        StubLine l = check;
        l.visible = false;
        l.order = -1;
        return {l};
    }
    QList<StubLine> lines;
    StubLine forward = check;
    forward.order = 0;
    forward.reference = kBalanceForward;
    forward.invoiceNumber = QStringLiteral("N/A");
    forward.invoiceDate = QDate(1990, 1, 1);
    for (int n = 0; n < docs.size(); ++n) {
        const QSqlRecord& d = docs[n];
        StubLine l = check;
        l.visible = n < kShownLines;
        // The newest document gets order 11, the eleventh gets 1, and the later ones are hidden
        // with -1.
        l.order = l.visible ? kShownLines - n : -1;
        l.reference = d.value(1).toString();
        l.invoiceNumber = d.value(2).toString();
        l.invoiceDate = DbValue::toDate(d.value(3));
        l.invoiceAmount = Money::fromStored(d.value(4));
        l.amountPaid = Money::fromStored(d.value(5));
        l.discount = Money::fromStored(d.value(6));
        // Net is what the payment settled on the document: 95 paid with a discount of 5 gives 100.
        l.netAmount = l.amountPaid + l.discount;
        // A hidden document keeps its own row, and its amounts are also carried into the forward
        // line.
        if (!l.visible) {
            forward.amountPaid += l.amountPaid;
            forward.discount += l.discount;
        }
        lines << l;
    }
    // Thirteen documents give 14 lines, the last summing the two oldest. Exactly eleven also get a
    // forward line, with zero amounts.
    if (docs.size() >= kShownLines) {
        forward.netAmount = forward.amountPaid + forward.discount;
        lines << forward;
    }
    return lines;
}

// With emptyFirst the old lines are removed even when no payment matches: the clearing is
// committed and false returned, leaving no stub lines for this workstation.
bool PrintCheck(Database& db, const QString& vendorId, const QString& checkNumber, const QString& bankAccount, const QDate& checkDate,
                bool emptyFirst)
{
    // Emptied and filled together; appending alone is as whole as AppendCheckWork makes it.
    std::optional<Transaction> tx;
    if (emptyFirst) {
        tx.emplace(db);
        ClearCheckWork(db);
    }
    bool found = false;
    const QList<StubLine> lines = StubLines(db, vendorId, checkNumber, bankAccount, checkDate, &found);
    AppendCheckWork(db, lines);
    if (tx)
        tx->commit();
    return found;
}

void BuildCheckReport(Database& db)
{
    // Dropped first so that the table can be built again on the same connection for the next
    // check.
    db.dropTempTable(kReportTable);
    // The check a line prints on, by which the viewer lists the checks: its number, held as a number when
    // every check of the run has one in plain digits (so that 999 comes before 1000), else as written.
    bool plainNumbers = true;
    for (const QSqlRecord& r :
         db.rows(QStringLiteral("SELECT DISTINCT [Check Number] FROM [Print Check Work] WHERE [Workstation] = ?"), {workstation()})) {
        const QString written = r.value(0).toString();
        bool ok = false;
        const qlonglong number = written.toLongLong(&ok);
        // Converting back to text must give the same characters, so "0100" fails because it
        // returns as "100". One such number, or a missing one, makes the whole run group by text,
        // keeping a single column type.
        plainNumbers = plainNumbers && ok && number >= 0 && QString::number(number) == written;
    }
    const QString checkGroup = plainNumbers ? QStringLiteral("CAST(w.[Check Number] AS BIGINT)")
                                            : QStringLiteral("COALESCE(w.[Check Number], '')");
    // The vendor is matched without regard to case. TextPrice starts as an empty text wide enough
    // for the words filled in below, and stays empty on a line without a total.
    db.exec(
        QStringLiteral(
            "CREATE TEMP TABLE [rptReceivingEntryCheck] AS SELECT w.*, v.*, CAST('' AS VARCHAR(255)) AS [TextPrice], %2 AS [Check Group] "
            "FROM [Print Check Work] w JOIN [AP Vendor] v ON LOWER(v.[AP VEN ID]) = LOWER(w.[Vendor ID]) WHERE w.[Workstation] = '%1'")
            .arg(workstation(), checkGroup)); // the workstation name is the program's own uuid
    // Each line carries its own check's amount; a check run's table holds many checks, so the words of
    // every amount go in with one statement (a part of the amounts each), not one pass over the table each.
    constexpr qsizetype kPerStatement = 200;
    // Distinct amounts, so checks of the same amount share one row of words and are all updated by
    // it.
    const QList<QSqlRecord> amounts = db.rows(
        QStringLiteral("SELECT DISTINCT [Total Amount] FROM [rptReceivingEntryCheck] WHERE [Total Amount] IS NOT NULL"));
    for (qsizetype first = 0; first < amounts.size(); first += kPerStatement) {
        const qsizetype n = std::min(kPerStatement, amounts.size() - first);
        QStringList rows;
        QVariantList params;
        for (qsizetype i = first; i < first + n; ++i) {
            const Money amount = Money::fromStored(amounts[i].value(0));
            // The casts give the bare placeholders a type. The unnamed VALUES columns are
            // addressed as column1, the amount, and column2, its words.
            rows << QStringLiteral("(CAST(? AS BIGINT), CAST(? AS VARCHAR(255)))");
            params << amount.toVariant() << Primary_Function::AmountInWords(amount);
        }
        db.exec(QStringLiteral(
                    "UPDATE [rptReceivingEntryCheck] SET [TextPrice] = v.column2 FROM (VALUES %1) AS v WHERE [Total Amount] = v.column1")
                    .arg(rows.join(QStringLiteral(", "))),
                params);
    }
}

// Each callback may be empty: without fill the stub lines already present are used, without
// showCheck nothing is displayed, and without printedCorrectly the check counts as printed.
bool PrintedCorrectly(Database& db, const std::function<void()>& fill, const std::function<void()>& showCheck,
                      const std::function<bool()>& printedCorrectly, const QString& label, const QString& procName, Notices& notices)
{
    try {
        if (fill)
            fill();
        BuildCheckReport(db);
        if (showCheck)
            showCheck();
        // Asked inside the try block, so a database error raised while the user answers also
        // counts as not printed. Exceptions other than DbError pass on to the caller.
        return !printedCorrectly || printedCorrectly();
    } catch (const DbError& e) {
        ErrorLog::record(label, procName, e, true);
        notices.add(e.text(), QStringLiteral("Error"), Notice::Severity::Critical);
        return false;
    }
}

// Inserts the payment header alone, with no cross reference to a document, and returns the new
// row's ID.
int AddSpoiledCheck(Database& db, const Spoiled& c)
{
    // The comparison is exact, including case, so "cash" would be recorded as a "Charge".
    const bool payment = c.paymentMethod == QLatin1String("Cash") || c.paymentMethod == QLatin1String("Company Check");
    return db
        .insertReturning(
            QStringLiteral(
                "INSERT INTO [AP Payment Header] ([AP PAY Type], [AP PAY Check No], [AP PAY Vendor No], [AP PAY Transaction Date], "
                "[AP PAY Amount], [AP PAY UnApplied Amount], [AP PAY Bank Account], [AP PAY Status], [AP PAY Posted YN], "
                "[AP PAY Void], [AP PAY Cleared]) VALUES (?, ?, ?, ?, ?, 0, ?, 'Posted', 1, 1, 0) RETURNING [AP PAY ID]"),
            {payment ? QStringLiteral("Payment") : QStringLiteral("Charge"), c.checkNumber, c.vendorId, c.date, c.amount.toVariant(),
             c.bankAccount})
        .toInt();
}

} // namespace VendorCheck
