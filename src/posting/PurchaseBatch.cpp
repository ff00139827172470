/*
 * Keeps a worklist of unposted purchase documents in a temporary table and posts the ticked ones.
 * Load refills the list from [AP Purchase], SetTick changes a tick, and Rows reads the list back.
 * Run first checks the ticked documents as a group and posts none if the check fails; after that
 * each document is posted in its own transaction, so a failure leaves the earlier ones posted. The
 * list belongs to one database connection, so these calls must share it. Load or Rows has to come
 * before SetTick or the use of ListSql, because they create the table.
 */
#include "posting/PurchaseBatch.h"

#include "posting/Purchasing_Module.h"
#include "posting/SalesPostingDocument.h"
#include "posting/Utility_Module.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"

#include <QSqlRecord>
#include <optional>

namespace PurchaseBatch {

namespace {

const QString kLabel = QStringLiteral("AP Batch Posting");

const QString kWorkColumns = QStringLiteral(
    "[Row ID] INTEGER PRIMARY KEY AUTOINCREMENT, [Post YN] SMALLINT DEFAULT 1, [Document No] INTEGER, [Document ID] VARCHAR(50), "
    "[Vendor ID] VARCHAR(50), [Document Type] VARCHAR(30), [Date] DATE, [Amount] BIGINT DEFAULT 0, [Status] VARCHAR(20)");

// Rows reads these columns by position, 0 to 8, so a change of order here must be made there too.
const QString kItemColumns =
    QStringLiteral("[Row ID], [Post YN], [Document No], [Document ID], [Vendor ID], [Document Type], [Date], [Amount], [Status]");

// Spliced into the text of projAPBatch, because a view cannot take bound parameters. A type added
// here must also be known to Purchasing_Module::kindOfType, or postOne answers with the error
// status.
const QString kKinds = QStringLiteral("('Receiving', 'Voucher', 'Credit Memo', 'RMA')");

// Creates what is missing and leaves the rest alone, so it can be called before every use.
// projAPBatch looks at the live [AP Purchase], while projAPBatch1 looks at the copied worklist: a
// document posted after Load drops out of the first but stays in the second.
void ensureTables(Database& db)
{
    if (!db.relationExists(QStringLiteral("SYS Purchase Batch"))) {
        db.createTempTable(QStringLiteral("SYS Purchase Batch"), kWorkColumns);
        db.forgetCatalog();
    }
    if (!db.relationExists(QStringLiteral("projAPBatch")))
        db.exec(QStringLiteral("CREATE TEMP VIEW [projAPBatch] AS SELECT [AP PO Document No], [AP PO Ext Document No], [AP PO Vendor ID], "
                               "[AP PO Document Type], [AP PO Date], [AP PO Total Amount] FROM [AP Purchase] "
                               "WHERE COALESCE([AP PO Posted YN], 0) = 0 AND [AP PO Document Type] IN %1")
                    .arg(kKinds));
    if (!db.relationExists(QStringLiteral("projAPBatch1")))
        db.exec(QStringLiteral("CREATE TEMP VIEW [projAPBatch1] AS SELECT %1 FROM [SYS Purchase Batch] WHERE [Post YN] = 1").arg(kItemColumns));
}

// What the run reads of a listed document, read afresh when it is needed.
struct Document {
    int number = 0;
    QString type;
    QString vendorId;
    bool posted = false;
    Money subtotal;
};

// Matches on number and type together, so a document whose type was changed after Load counts as
// gone.
std::optional<Document> findDocument(Database& db, const Item& item)
{
    const QSqlRecord r = db.recordOf(QStringLiteral("SELECT [AP PO Document No], [AP PO Document Type], [AP PO Vendor ID], [AP PO Posted YN], "
                                                    "[AP PO Subtotal] FROM [AP Purchase] WHERE [AP PO Document No] = ? "
                                                    "AND [AP PO Document Type] = ?"),
                                     {item.documentNo, item.documentType});
    if (r.isEmpty())
        return std::nullopt;
    return Document{r.value(0).toInt(), r.value(1).toString(), SalesPosting::textValue(r.value(2)), DbValue::toFlag(r.value(3)),
                    SalesPosting::moneyValue(r.value(4))};
}

// Opens no transaction of its own: called inside one, the status is committed or undone with the
// posting.
void writeStatus(Database& db, int rowId, const QString& status)
{
    db.exec(QStringLiteral("UPDATE [SYS Purchase Batch] SET [Status] = ? WHERE [Row ID] = ?"), {status, rowId});
}

bool postedNow(Database& db, int documentNumber)
{
    return DbValue::toFlag(
        db.scalar(QStringLiteral("SELECT [AP PO Posted YN] FROM [AP Purchase] WHERE [AP PO Document No] = ?"), {documentNumber}));
}

// Posts one listed document: its posting (with its posted flag) and its status are one transaction.
QString postOne(Database& db, const Item& item, Notices& notices)
{
    // Read again here because time may have passed since the check pass, and earlier documents of
    // the run have been posted meanwhile.
    const std::optional<Document> d = findDocument(db, item);
    const std::optional<Purchasing_Module::Kind> kind = Purchasing_Module::kindOfType(item.documentType);
    if (!d || !kind)
        return QString::fromLatin1(kError);
    if (d->posted)
        return QString::fromLatin1(kAlreadyPosted);
    // The subtotal decides, not the listed amount, which comes from the document's total. Such a
    // document gets a notice and an empty status, and the run goes on with the next one.
    if (d->subtotal.isZero()) {
        notices.add(QStringLiteral("Cannot Post a Transaction with $0.00 amount"), QStringLiteral("Information"), Messages::Icon::Warning);
        return {};
    }
    Purchasing_Module::Outcome out;
    {
        // The inner block ends the transaction before the lines below run. If it were still open,
        // the status written after a refusal would be rolled back together with the posting.
        Transaction tx(db, Transaction::Mode::Immediate);
        out = Purchasing_Module::Post(db, *kind, d->number, false);
        if (out) {
            writeStatus(db, item.rowId, QString::fromLatin1(kPosted));
            tx.commit();
        }
    }
    // Added after a refusal as well, since the notices may hold its reason.
    notices.add(out.notices);
    if (out)
        return QString::fromLatin1(kPosted);
    // The posting wrote nothing. It may have been refused because another workstation posted it first.
    const QString status = QString::fromLatin1(postedNow(db, d->number) ? kAlreadyPosted : kError);
    writeStatus(db, item.rowId, status);
    return status;
}

// The check pass: true when every ticked document may be posted. A document posted meanwhile is left
// to the posting pass, which marks it.
bool checkAll(Database& db, const QList<Item>& items, Notices& notices)
{
    // Stops at the first document that fails, so at most one notice is added. A zero subtotal is
    // not tested here: it holds back only its own document, in postOne.
    for (const Item& item : items) {
        const std::optional<Document> d = findDocument(db, item);
        if (!d) {
            notices.add(QStringLiteral("Document ID: ") + item.documentId + QStringLiteral(" no longer exists."), {},
                        Messages::Icon::Information);
            return false;
        }
        // Must come before the vendor test; otherwise an already posted document with an empty
        // vendor would stop the whole run.
        if (d->posted)
            continue;
        // findDocument trims the vendor, so an ID made only of blanks also counts as empty.
        if (d->vendorId.isEmpty()) {
            notices.add(QStringLiteral("Vendor ID is empty"), {}, Messages::Icon::Warning);
            return false;
        }
    }
    return true;
}

} // namespace

QString ListSql()
{
    return QStringLiteral("SELECT %1 FROM [SYS Purchase Batch] ORDER BY [Row ID]").arg(kItemColumns);
}

int Load(Database& db)
{
    // Clearing and refilling form one transaction, so a failed insert leaves the old list
    // standing. Every document comes back ticked and without a status, whatever was set before.
    ensureTables(db);
    Transaction tx(db);
    db.exec(QStringLiteral("DELETE FROM [SYS Purchase Batch]"));
    // Rows are numbered in document order. AUTOINCREMENT does not start over after the delete: if
    // the first load used row IDs 1 to 5, the next begins at 6, so a row ID kept from before a
    // reload matches nothing in the new list.
    const int listed = db.exec(
        QStringLiteral("INSERT INTO [SYS Purchase Batch] ([Post YN], [Document No], [Document ID], [Vendor ID], [Document Type], [Date], [Amount]) "
                       "SELECT 1, [AP PO Document No], [AP PO Ext Document No], [AP PO Vendor ID], [AP PO Document Type], [AP PO Date], "
                       "[AP PO Total Amount] FROM [projAPBatch] ORDER BY [AP PO Document No]"));
    tx.commit();
    return listed;
}

// Changes the worklist only, never the document. A row ID that is no longer listed changes
// nothing.
void SetTick(Database& db, int rowId, bool post)
{
    db.exec(QStringLiteral("UPDATE [SYS Purchase Batch] SET [Post YN] = ? WHERE [Row ID] = ?"), {post ? 1 : 0, rowId});
}

// Safe to call before Load: the tables are created and the list comes back empty. Both queries
// select kItemColumns, so one loop reads either result.
QList<Item> Rows(Database& db, bool tickedOnly)
{
    ensureTables(db);
    QList<Item> out;
    const QString sql = tickedOnly ? QStringLiteral("SELECT %1 FROM [projAPBatch1] ORDER BY [Row ID]").arg(kItemColumns) : ListSql();
    for (const QSqlRecord& r : db.rows(sql)) {
        Item i;
        i.rowId = r.value(0).toInt();
        i.post = DbValue::toFlag(r.value(1));
        i.documentNo = r.value(2).toInt();
        i.documentId = r.isNull(3) ? QString() : r.value(3).toString();
        i.vendorId = r.isNull(4) ? QString() : r.value(4).toString();
        i.documentType = r.isNull(5) ? QString() : r.value(5).toString();
        i.date = DbValue::toDate(r.value(6));
        i.amount = Money::fromVariant(r.value(7));
        i.status = r.isNull(8) ? QString() : r.value(8).toString();
        out << i;
    }
    return out;
}

RunResult Run(Database& db)
{
    RunResult result;
    QList<Item> items;
    try {
        // The ticked rows are read once, and both passes work on this copy, so a tick changed
        // during the run has no effect on it.
        items = Rows(db, true);
        if (items.isEmpty()) {
            result.notices.add(QStringLiteral("No transactions are selected to post."), {}, Messages::Icon::Information);
            result.outcome = RunResult::Outcome::NothingSelected;
            return result;
        }
        // With three ticked documents of which the second has no vendor, none is posted, not even
        // the first.
        if (!checkAll(db, items, result.notices)) {
            result.outcome = RunResult::Outcome::StoppedInCheck;
            return result;
        }
    } catch (const std::exception& e) {
        // A document that cannot be checked is not posted, nor are the others.
        Utility_Module::LogError(kLabel, QStringLiteral("cmdClick"), e, true);
        result.outcome = RunResult::Outcome::StoppedInCheck;
        return result;
    }
    for (Item item : items) {
        // The try sits inside the loop so that an exception costs only its own document. If the
        // second of three throws, it is listed with the error status, the first stays posted and
        // the third is still tried.
        try {
            item.status = postOne(db, item, result.notices);
        } catch (const std::exception& e) {
            Utility_Module::LogError(kLabel, QStringLiteral("cmdClick"), e, true);
            item.status = QString::fromLatin1(kError);
        }
        result.items << item;
    }
    return result;
}

} // namespace PurchaseBatch
