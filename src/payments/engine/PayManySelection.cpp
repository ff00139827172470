#include "payments/engine/PayManySelection.h"

#include "companydata/PaymentWorkTable.h"
#include "platform/db/Database.h"
#include "platform/db/RowsInsert.h"
#include "platform/db/Transaction.h"
#include "posting/EarlyPaymentDiscount.h"
#include "posting/LedgerMessages.h"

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
    "[Balance] BIGINT DEFAULT 0, [Terms Discount] BIGINT DEFAULT 0");

const QString kNotKnown = QStringLiteral("Not Known");

// The kinds of purchase document a check pays.
const QString kPayableTypes = QStringLiteral("('Receiving', 'Voucher', 'Beginning Balance')");

using DbValue::text;

using DbValue::dateOrNull;

void ensureTables(Database& db)
{
    if (!db.relationExists(kHeaderTable))
        db.createTempTable(kHeaderTable, kHeaderColumns);
    if (!db.relationExists(kDetailTable)) {
        db.createTempTable(kDetailTable, kDetailColumns);
        // A vendor's documents are read and paid by vendor: through an index, not a scan of every vendor's.
        db.exec(QStringLiteral("CREATE INDEX [AP Pay Many Detail Vendor] ON [AP Pay Many Detail] ([Vendor], [Row ID])"));
    }
}

// The rows of the two tables as the list gives them, written a part of them a statement.
RowsInsert detailRows(Database& db)
{
    return RowsInsert(db,
                      QStringLiteral("INSERT INTO [AP Pay Many Detail] ([Document #], [Vendor], [AP PO Vendor Invoice No], [AP PAY Type], "
                                     "[AP PO Due Date], [Reference], [Date], [Original Amount], [Amount Paid], [Discount], [Write Off], "
                                     "[Applied Amount], [Balance], [Terms Discount])"),
                      QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, 0, ?)"));
}

RowsInsert headerRows(Database& db)
{
    return RowsInsert(db,
                      QStringLiteral("INSERT INTO [AP Pay Many Header] ([PH Vendor ID], [PH Vendor Name], [PH Total Owed], "
                                     "[PH Payment Total], [PH Selected], [PH Due Date])"),
                      QStringLiteral("(?, ?, ?, ?, 1, ?)"));
}

void addHeader(RowsInsert& headers, const VendorRow& v)
{
    headers.add({v.vendorId, v.name, v.owed.toVariant(), v.payment.toVariant(), dateOrNull(v.dueDate)});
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
    db.exec(QStringLiteral("DELETE FROM [AP Pay Many Header]"));
    db.exec(QStringLiteral("DELETE FROM [AP Pay Many Detail]"));

    const EarlyPaymentDiscount::TermsList terms = EarlyPaymentDiscount::AllTerms(db);
    QString sql = QStringLiteral(
        "SELECT v.[AP VEN ID], v.[AP VEN Name], p.[AP PO Document No], p.[AP PO Vendor Invoice No], p.[AP PO Document Type], "
        "p.[AP PO Due Date], p.[AP PO Ext Document No], p.[AP PO Date], p.[AP PO Total Amount], p.[AP PO Amount Paid], "
        "p.[AP PO Balance Due], p.[AP PO Payment Terms] "
        "FROM [AP Vendor] v JOIN [AP Purchase] p ON LOWER(p.[AP PO Vendor ID]) = LOWER(v.[AP VEN ID]) "
        "WHERE p.[AP PO Posted YN] = 1 AND p.[AP PO Balance Due] > 0 AND p.[AP PO Document Type] IN %1 "
        "AND p.[AP PO Document No] NOT IN (%2) ")
                      .arg(kPayableTypes, kDocumentsOfWaitingRuns);
    QVariantList params;
    if (dueBy.isValid()) {
        sql += QStringLiteral("AND (p.[AP PO Due Date] IS NULL OR p.[AP PO Due Date] <= ?) ");
        params << dueBy;
    }
    sql += QStringLiteral("ORDER BY v.[AP VEN ID], CASE WHEN p.[AP PO Due Date] IS NULL THEN 0 ELSE 1 END, p.[AP PO Due Date], "
                          "p.[AP PO Date], p.[AP PO Document No]");

    VendorRow vendor;
    RowsInsert details = detailRows(db);
    RowsInsert headers = headerRows(db);
    auto finishVendor = [&] {
        if (!vendor.vendorId.isEmpty() && vendor.owed > Money()) {
            vendor.payment = vendor.owed;
            addHeader(headers, vendor);
        }
    };
    for (const QSqlRecord& r : db.rows(sql, params)) {
        const QString id = text(r.value(0));
        if (id != vendor.vendorId) {
            finishVendor();
            vendor = VendorRow{};
            vendor.vendorId = id;
            vendor.name = text(r.value(1));
        }
        const Money total = Money::fromStored(r.value(8));
        const Money paid = Money::fromStored(r.value(9));
        const Money due = Money::fromStored(r.value(10));
        const QString termsName = text(r.value(11)).trimmed();
        const QDate date = DbValue::toDate(r.value(7));
        // A document paid on already has had its chance of the early-payment discount.
        Money discount;
        if (paid <= Money() && !termsName.isEmpty())
            discount = EarlyPaymentDiscount::of(terms, text(r.value(11)), date, total, checkDate);
        discount = std::min(discount, due);
        const Money applied = due - discount;
        const QDate dueDate = DbValue::toDate(r.value(5));
        QString invoiceNo = text(r.value(3));
        if (invoiceNo.trimmed().isEmpty())
            invoiceNo = kNotKnown;
        details.add({r.value(2).toInt(), id, invoiceNo, text(r.value(4)), dateOrNull(dueDate), text(r.value(6)), dateOrNull(date),
                     total.toVariant(), paid.toVariant(), discount.toVariant(), applied.toVariant(), discount.toVariant()});
        const std::optional<Money> owed = vendor.owed.plus(applied);
        if (!owed)
            throw std::range_error(LedgerMessages::kAmountOutOfRange.toStdString());
        vendor.owed = *owed;
        if (dueDate.isValid())
            vendor.dueDate = dueDate;
    }
    finishVendor();
    details.flush();
    headers.flush();
    tx.commit();
}

void Clear(Database& db)
{
    ensureTables(db);
    db.exec(QStringLiteral("DELETE FROM [AP Pay Many Header]"));
    db.exec(QStringLiteral("DELETE FROM [AP Pay Many Detail]"));
}

QList<VendorRow> Vendors(Database& db)
{
    ensureTables(db);
    QList<VendorRow> out;
    for (const QSqlRecord& r : db.rows(QStringLiteral("SELECT [PH Vendor ID], [PH Vendor Name], [PH Total Owed], [PH Payment Total], "
                                                      "[PH Selected], [PH Due Date], [PH Check Number] FROM [AP Pay Many Header] "
                                                      "ORDER BY [PH Vendor ID]"))) {
        VendorRow v;
        v.vendorId = text(r.value(0));
        v.name = text(r.value(1));
        v.owed = Money::fromStored(r.value(2));
        v.payment = Money::fromStored(r.value(3));
        v.selected = DbValue::toFlag(r.value(4));
        v.dueDate = DbValue::toDate(r.value(5));
        v.checkNo = text(r.value(6));
        out << v;
    }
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
    db.exec(QStringLiteral("UPDATE [AP Pay Many Header] SET [PH Payment Total] = ? WHERE [PH Vendor ID] = ?"), {payment.toVariant(), vendorId});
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
