// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "payments/engine/PayManySelection.h"

#include "companydata/PaymentWorkTable.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "posting/EarlyPaymentDiscount.h"
#include "posting/LedgerMessages.h"

#include <QHash>
#include <QSet>
#include <QSqlRecord>
#include <optional>
#include <stdexcept>

namespace PayMany {

namespace {

const QString kHeaderColumns = QStringLiteral(
    "[PH Vendor ID] VARCHAR(20) PRIMARY KEY, [PH Vendor Name] VARCHAR(50), [PH Total Owed] BIGINT DEFAULT 0, "
    "[PH Payment Total] BIGINT DEFAULT 0, [PH Selected] SMALLINT DEFAULT 1, [PH Due Date] DATE, [PH Check Number] VARCHAR(50)");
const QString kDetailColumns = QStringLiteral(
    "[Row ID] INTEGER PRIMARY KEY AUTOINCREMENT, [Document #] INTEGER, [Vendor] VARCHAR(20), [AP PO Vendor Invoice No] VARCHAR(50), "
    "[AP PAY Type] VARCHAR(50), [AP PO Due Date] DATE, [Reference] VARCHAR(50), [Date] DATE, [Original Amount] BIGINT DEFAULT 0, "
    "[Amount Paid] BIGINT DEFAULT 0, [Discount] BIGINT DEFAULT 0, [Write Off] BIGINT DEFAULT 0, [Applied Amount] BIGINT DEFAULT 0, "
    "[Balance] BIGINT DEFAULT 0, [Terms Discount] BIGINT DEFAULT 0, [Payment Terms] VARCHAR(50)");

const QString kNotKnown = QStringLiteral("Not Known");

// The kinds of purchase document a check pays.
const QString kPayableTypes = QStringLiteral("('Receiving', 'Voucher', 'Beginning Balance')");

using DbValue::text;

void ensureTables(Database& db)
{
    if (!db.relationExists(kHeaderTable))
        db.createTempTable(kHeaderTable, kHeaderColumns);
    if (!db.relationExists(kDetailTable)) {
        db.createTempTable(kDetailTable, kDetailColumns);
        // A vendor's documents are read and paid by vendor: through an index, not a scan of every vendor's.
        // The server's is a hash of the ID, cheaper to write for every document listed than a sorted one,
        // which would compare the IDs by the collation's rules; a vendor's few rows are sorted when read.
        db.exec(db.backend() == Backend::PostgreSQL
                    ? QStringLiteral("CREATE INDEX [AP Pay Many Detail Vendor] ON [AP Pay Many Detail] USING HASH ([Vendor])")
                    : QStringLiteral("CREATE INDEX [AP Pay Many Detail Vendor] ON [AP Pay Many Detail] ([Vendor], [Row ID])"));
    }
}

// Empties both tables. The server never vacuums a session's own tables: rows deleted would stay, and each
// list built again would be written, read and paid through the pages of all the lists before it. There
// the tables are given back empty (TRUNCATE), when they hold anything: it costs a flush of the server's log.
void emptyTables(Database& db)
{
    if (db.backend() == Backend::SQLite) {
        db.exec(QStringLiteral("DELETE FROM [AP Pay Many Header]"));
        db.exec(QStringLiteral("DELETE FROM [AP Pay Many Detail]"));
        return;
    }
    if (db.scalar(
              QStringLiteral("SELECT 1 WHERE EXISTS (SELECT 1 FROM [AP Pay Many Detail]) OR EXISTS (SELECT 1 FROM [AP Pay Many Header])"))
            .isValid())
        db.exec(QStringLiteral("TRUNCATE [AP Pay Many Header], [AP Pay Many Detail]"));
}

// The documents a check can pay, written by the database itself in the order a payment fills them,
// each applying its whole balance due: their discounts and blank vendor numbers are the program's to
// settle (changesOf).
void writeDocuments(Database& db, const QDate& dueBy)
{
    QString sql = QStringLiteral("INSERT INTO [AP Pay Many Detail] ([Document #], [Vendor], [AP PO Vendor Invoice No], [AP PAY Type], "
                                 "[AP PO Due Date], [Reference], [Date], [Original Amount], [Amount Paid], [Discount], [Write Off], "
                                 "[Applied Amount], [Balance], [Terms Discount], [Payment Terms]) "
                                 "SELECT p.[AP PO Document No], v.[AP VEN ID], p.[AP PO Vendor Invoice No], p.[AP PO Document Type], "
                                 "p.[AP PO Due Date], p.[AP PO Ext Document No], p.[AP PO Date], COALESCE(p.[AP PO Total Amount], 0), "
                                 "COALESCE(p.[AP PO Amount Paid], 0), 0, 0, p.[AP PO Balance Due], 0, 0, p.[AP PO Payment Terms] "
                                 "FROM [AP Vendor] v JOIN [AP Purchase] p ON LOWER(p.[AP PO Vendor ID]) = LOWER(v.[AP VEN ID]) "
                                 "WHERE p.[AP PO Posted YN] = 1 AND p.[AP PO Balance Due] > 0 AND p.[AP PO Document Type] IN %1 "
                                 "AND p.[AP PO Document No] NOT IN (%2) ")
                      .arg(kPayableTypes, kDocumentsOfWaitingRuns);
    QVariantList params;
    if (dueBy.isValid()) {
        sql += QStringLiteral("AND (p.[AP PO Due Date] IS NULL OR p.[AP PO Due Date] <= ?) ");
        params << dueBy;
    }
    // The rows are numbered as the query gives them: earliest due first (those without a due date before
    // all), then by date and number. A vendor's documents are read by vendor in that order, so the
    // vendors need no order of their own here (a sort by text costs more than the rest of it).
    sql += QStringLiteral("ORDER BY CASE WHEN p.[AP PO Due Date] IS NULL THEN 0 ELSE 1 END, p.[AP PO Due Date], p.[AP PO Date], "
                          "p.[AP PO Document No]");
    db.exec(sql, params);
}

// What changes a listed document: the discount it earns, and "Not Known" for a blank vendor number.
struct Changes {
    QString json; // [[row, discount, unknown], ...]: the listed rows that change, a bound value of changesSource()
    int count = 0;
};

// The rows of Changes::json as a table (row_id, discount, unknown) for the statement that writes them, in
// one bound value however many rows change.
QString changesSource(const Database& db)
{
    if (db.backend() == Backend::PostgreSQL)
        return QStringLiteral("SELECT CAST(e.value->>0 AS INTEGER) AS row_id, CAST(e.value->>1 AS BIGINT) AS discount, "
                              "CAST(e.value->>2 AS INTEGER) AS unknown FROM json_array_elements(CAST(? AS JSON)) AS e");
    return QStringLiteral("SELECT json_extract(e.value, '$[0]') AS row_id, json_extract(e.value, '$[1]') AS discount, "
                          "json_extract(e.value, '$[2]') AS unknown FROM json_each(?) AS e");
}

// The early-payment discount each listed document earns on a check dated `checkDate` (a document paid on
// already has had its chance of it), and the blank vendor numbers. Throws range_error when a vendor's
// documents come to more than an amount holds.
Changes changesOf(Database& db, const QDate& checkDate)
{
    const EarlyPaymentDiscount::TermsList terms = EarlyPaymentDiscount::AllTerms(db);
    Changes out;
    QHash<QString, Money> owed; // by vendor
    auto note = [&](const QSqlQuery& r) {
        Money& vendorOwes = owed[text(r.value(1))];
        const Money total = Money::fromStored(r.value(5));
        const Money paid = Money::fromStored(r.value(6));
        const Money due = Money::fromStored(r.value(7));
        const QString termsName = text(r.value(3));
        Money discount;
        if (paid <= Money() && !termsName.trimmed().isEmpty())
            discount = EarlyPaymentDiscount::of(terms, termsName, DbValue::toDate(r.value(4)), total, checkDate);
        discount = std::min(discount, due);
        const std::optional<Money> sum = vendorOwes.plus(due - discount);
        if (!sum)
            throw std::range_error(LedgerMessages::kAmountOutOfRange.toStdString());
        vendorOwes = *sum;
        const bool unknown = text(r.value(2)).trimmed().isEmpty();
        if (discount.isZero() && !unknown)
            return;
        out.json += QStringLiteral("%1[%2,%3,%4]")
                        .arg(out.count++ == 0 ? QString() : QStringLiteral(","))
                        .arg(r.value(0).toInt())
                        .arg(discount.units())
                        .arg(unknown ? 1 : 0);
    };
    db.eachRow(QStringLiteral("SELECT [Row ID], [Vendor], [AP PO Vendor Invoice No], [Payment Terms], [Date], [Original Amount], "
                              "[Amount Paid], [Applied Amount] FROM [AP Pay Many Detail]"),
               {}, note);
    out.json = QLatin1Char('[') + out.json + QLatin1Char(']');
    return out;
}

DocumentRow documentOf(const QSqlRecord& r)
{
    DocumentRow d;
    d.rowId = r.value(0).toInt();
    d.documentNo = r.value(1).toInt();
    d.vendorId = text(r.value(2));
    d.invoiceNo = text(r.value(3));
    d.type = text(r.value(4));
    d.dueDate = DbValue::toDate(r.value(5));
    d.reference = text(r.value(6));
    d.date = DbValue::toDate(r.value(7));
    d.originalAmount = Money::fromStored(r.value(8));
    d.amountPaid = Money::fromStored(r.value(9));
    d.discount = Money::fromStored(r.value(10));
    d.writeOff = Money::fromStored(r.value(11));
    d.applied = Money::fromStored(r.value(12));
    d.balance = Money::fromStored(r.value(13));
    d.termsDiscount = Money::fromStored(r.value(14));
    return d;
}

const QString kDetailSelect = QStringLiteral(
    "SELECT [Row ID], [Document #], [Vendor], [AP PO Vendor Invoice No], [AP PAY Type], [AP PO Due Date], [Reference], [Date], "
    "[Original Amount], [Amount Paid], [Discount], [Write Off], [Applied Amount], [Balance], [Terms Discount] FROM [AP Pay Many Detail] ");

} // namespace

void BuildPayManyTables(Database& db, const QDate& dueBy, const QDate& checkDate)
{
    ensureTables(db);
    Transaction tx(db);
    emptyTables(db);
    writeDocuments(db, dueBy);
    if (const Changes changes = changesOf(db, checkDate); changes.count > 0)
        db.exec(QStringLiteral("UPDATE [AP Pay Many Detail] SET [Discount] = c.discount, [Terms Discount] = c.discount, "
                               "[Applied Amount] = [Applied Amount] - c.discount, "
                               "[AP PO Vendor Invoice No] = CASE WHEN c.unknown = 1 THEN ? ELSE [AP PO Vendor Invoice No] END "
                               "FROM (%1) AS c WHERE [Row ID] = c.row_id")
                    .arg(changesSource(db)),
                {kNotKnown, changes.json});
    // A vendor is listed when it is owed anything; changesOf() has found every vendor's sum within range.
    db.exec(
        QStringLiteral("INSERT INTO [AP Pay Many Header] ([PH Vendor ID], [PH Vendor Name], [PH Total Owed], [PH Payment Total], "
                       "[PH Selected], [PH Due Date]) "
                       "SELECT s.[Vendor], v.[AP VEN Name], s.owed, s.owed, 1, s.due FROM (SELECT [Vendor], SUM([Applied Amount]) AS owed, "
                       "MAX([AP PO Due Date]) AS due FROM [AP Pay Many Detail] GROUP BY [Vendor]) AS s "
                       "JOIN [AP Vendor] v ON v.[AP VEN ID] = s.[Vendor] WHERE s.owed > 0"));
    tx.commit();
}

void Clear(Database& db)
{
    ensureTables(db);
    emptyTables(db);
}

QList<VendorRow> Vendors(Database& db)
{
    ensureTables(db);
    QList<VendorRow> out;
    db.eachRow(QStringLiteral("SELECT [PH Vendor ID], [PH Vendor Name], [PH Total Owed], [PH Payment Total], [PH Selected], "
                              "[PH Due Date], [PH Check Number] FROM [AP Pay Many Header] ORDER BY [PH Vendor ID]"),
               {}, [&out](const QSqlQuery& r) {
                   VendorRow v;
                   v.vendorId = text(r.value(0));
                   v.name = text(r.value(1));
                   v.owed = Money::fromStored(r.value(2));
                   v.payment = Money::fromStored(r.value(3));
                   v.selected = DbValue::toFlag(r.value(4));
                   v.dueDate = DbValue::toDate(r.value(5));
                   v.checkNo = text(r.value(6));
                   out << v;
               });
    return out;
}

QList<DocumentRow> Documents(Database& db, const QString& vendorId)
{
    ensureTables(db);
    QList<DocumentRow> out;
    for (const QSqlRecord& r : db.rows(kDetailSelect + QStringLiteral("WHERE [Vendor] = ? ORDER BY [Row ID]"), {vendorId}))
        out << documentOf(r);
    return out;
}

void SetSelected(Database& db, const QString& vendorId, bool selected)
{
    ensureTables(db);
    db.exec(QStringLiteral("UPDATE [AP Pay Many Header] SET [PH Selected] = ? WHERE [PH Vendor ID] = ?"), {selected ? 1 : 0, vendorId});
}

QString SetPayment(Database& db, const QString& vendorId, Money payment)
{
    if (payment < Money())
        return QStringLiteral("A payment cannot be less than zero.");
    ensureTables(db);
    // The vendor's documents were summed within range when listed; their open amounts add up to that.
    Money open;
    for (const DocumentRow& d : Documents(db, vendorId))
        open += d.open();
    payment = std::min(payment, open);
    Transaction tx(db);
    db.exec(QStringLiteral("UPDATE [AP Pay Many Header] SET [PH Payment Total] = ? WHERE [PH Vendor ID] = ?"),
            {payment.toVariant(), vendorId});
    AutoApply(db, vendorId, payment);
    tx.commit();
    return {};
}

void KeepChoices(Database& db, const QList<VendorRow>& before)
{
    QSet<QString> listed;
    for (const VendorRow& v : Vendors(db))
        listed.insert(v.vendorId);
    Transaction tx(db);
    for (const VendorRow& v : before) {
        if (!listed.contains(v.vendorId))
            continue;
        if (!v.selected)
            SetSelected(db, v.vendorId, false);
        if (v.payment != v.owed)
            SetPayment(db, v.vendorId, v.payment);
    }
    tx.commit();
}

void AutoApply(Database& db, const QString& vendorId, Money amount)
{
    Transaction tx(db);
    Money left = std::max(amount, Money());
    for (const DocumentRow& d : Documents(db, vendorId)) {
        PaymentWorkRow w;
        w.balanceDue = d.applied + d.balance + d.discount + d.writeOff;
        w.discount = d.discount;
        w.writeOff = d.writeOff;
        w.termsDiscount = d.termsDiscount;
        left -= PaymentWork::ApplyUpTo(w, left);
        db.exec(QStringLiteral("UPDATE [AP Pay Many Detail] SET [Discount] = ?, [Applied Amount] = ?, [Balance] = ? WHERE [Row ID] = ?"),
                {w.discount.toVariant(), w.applied.toVariant(), w.balance.toVariant(), d.rowId});
    }
    tx.commit();
}

VendorTotals CalcVendorTotals(Database& db, const QString& vendorId)
{
    VendorTotals t;
    for (const DocumentRow& d : Documents(db, vendorId)) {
        t.applied += d.applied;
        t.unapplied += d.balance;
    }
    return t;
}

Money CheckTotal(Database& db)
{
    ensureTables(db);
    return Money::fromStored(db.scalar(QStringLiteral("SELECT COALESCE(SUM([PH Payment Total]), 0) FROM [AP Pay Many Header] "
                                                      "WHERE [PH Selected] = 1 AND [PH Payment Total] > 0")));
}

bool AnyCheckToPrint(Database& db)
{
    ensureTables(db);
    return db.scalar(QStringLiteral("SELECT 1 FROM [AP Pay Many Header] WHERE [PH Selected] = 1 AND [PH Payment Total] > 0")).isValid();
}

} // namespace PayMany
