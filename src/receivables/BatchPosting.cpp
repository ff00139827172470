#include "receivables/BatchPosting.h"

#include "posting/Utility_Module.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Messages.h"
#include "posting/SalesPosting.h"
#include "posting/SalesPostingDocument.h"
#include "posting/Sales_Entry_Module.h"

#include <QDateTime>
#include <QSqlRecord>
#include <optional>

namespace BatchPosting {

namespace {

namespace SE = Sales_Entry_Module;

const QString kWork = QStringLiteral("SYS Sales Batch");
const QString kView = QStringLiteral("projARBatch");
const QString kLabel = QStringLiteral("AR Batch Posting");

const QString kWorkColumns = QStringLiteral(
    "[Row ID] INTEGER PRIMARY KEY AUTOINCREMENT, [Post YN] SMALLINT DEFAULT 1, [Document ID] VARCHAR(50), "
    "[Customer ID] VARCHAR(50), [Document Type] VARCHAR(30), [Date] DATE, [Amount] BIGINT DEFAULT 0, [Status] VARCHAR(20)");

const QString kItemColumns =
    QStringLiteral("[Row ID], [Post YN], [Document ID], [Customer ID], [Document Type], [Date], [Amount], [Status]");

// What the run reads of a sales document, read afresh when it is needed (another workstation may have
// posted or changed it since the list was loaded).
struct Document : SalesPosting::Document {
    Money balanceDue;
};

QString text(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}

void ensureTables(Database& db)
{
    if (!db.relationExists(kWork)) {
        db.createTempTable(kWork, kWorkColumns);
        db.forgetCatalog();
    }
    if (!db.relationExists(kView))
        db.exec(QStringLiteral("CREATE TEMP VIEW [projARBatch] AS SELECT %1 FROM [SYS Sales Batch] WHERE [Post YN] = 1")
                    .arg(kItemColumns));
}

// The first document with this external number (the numbers are unique, so it is the one listed).
std::optional<Document> findDocument(Database& db, const QString& documentId)
{
    const QSqlRecord r = db.recordOf(QStringLiteral("SELECT [AR SALE Document #], [AR SALE Balance Due] FROM [AR Sales] "
                                                    "WHERE [AR SALE Ext Document #] = ? ORDER BY [AR SALE Document #]"),
                                     {documentId});
    if (r.isEmpty())
        return std::nullopt;
    const std::optional<SalesPosting::Document> stored = SalesPosting::readDocument(db, r.value(0).toInt());
    if (!stored)
        return std::nullopt;
    Document d;
    static_cast<SalesPosting::Document&>(d) = *stored;
    d.balanceDue = Money::fromVariant(r.value(1));
    return d;
}

void warn(Notices& said, const QString& message)
{
    said.add(message, {}, Messages::Icon::Warning);
}

bool refuse(Notices& said, const QString& message)
{
    said.add(message, QStringLiteral("Error"));
    return false;
}

// Whether the document may be posted; before answering no it has said why (or the user declined).
bool DataValidate(Database& db, const Document& d, const CreditLimitQuestion& ask, Notices& said)
{
    if (const std::optional<SE::CreditCheck> credit = SE::CheckCreditLimit(db, d.customerId, d.balanceDue)) {
        if (!ask || !ask(SE::CreditLimitQuestion(*credit)))
            return false;
    }
    if (d.amountPaid > Money()) {
        if (d.checkAccount.isEmpty())
            return refuse(said, QStringLiteral("Please enter a bank account!"));
        if (d.balanceDue < Money())
            return refuse(said, QStringLiteral("Amount paid cannot exceed invoice total!"));
        // A payment without any check number is refused too: its payment record would carry none.
        if (d.checkNumber.isEmpty())
            return refuse(said, QStringLiteral("You must enter a check number!"));
    }
    if (d.type == QLatin1String("Invoice")) {
        const qlonglong items = db.scalar(QStringLiteral("SELECT COUNT([AR SALED Item ID]) FROM [AR Sales Detail] "
                                                         "WHERE [AR SALED Document #] = ?"),
                                          {d.number})
                                    .toLongLong();
        if (items <= 0)
            return refuse(said, QStringLiteral("Must have at least one inventory item!"));
    }
    return true;
}

using Poster = SalesPosting::Outcome (*)(Database&, int, bool);

Poster posterOf(const QString& type)
{
    if (type == QLatin1String("Invoice"))
        return &SalesPosting::PostInvoice;
    if (type == QLatin1String("Return"))
        return &SalesPosting::PostReturn;
    if (type == QLatin1String("Sales Memo"))
        return &SalesPosting::PostSalesMemo;
    if (type == QLatin1String("Credit Memo"))
        return &SalesPosting::PostCreditMemo;
    return nullptr;
}

void writeStatus(Database& db, int rowId, const QString& status)
{
    db.exec(QStringLiteral("UPDATE [SYS Sales Batch] SET [Status] = ? WHERE [Row ID] = ?"), {status, rowId});
}

bool postedNow(Database& db, int documentNumber)
{
    return DbValue::toFlag(
        db.scalar(QStringLiteral("SELECT [AR SALE Posted YN] FROM [AR Sales] WHERE [AR SALE Document #] = ?"), {documentNumber}));
}

// Posts one listed document: its posting, its status and its posted flag are one transaction. The status;
// what the posting had to say goes into `said`.
QString postOne(Database& db, const Item& item, Notices& said)
{
    const std::optional<Document> d = findDocument(db, item.documentId);
    if (!d)
        return QString::fromLatin1(kError);
    if (d->posted)
        return QString::fromLatin1(kAlreadyPosted);
    if (d->subtotal.isZero()) {
        said.add(QStringLiteral("Cannot Post a Transaction with $0.00 amount"), QStringLiteral("Information"), Messages::Icon::Information);
        return {};
    }
    const Poster poster = posterOf(d->type);
    if (!poster)
        return QString::fromLatin1(kError);
    SalesPosting::Outcome outcome;
    {
        // The posting's messages join the run's once this transaction has ended, whatever its end.
        struct Tell {
            Notices& said;
            const SalesPosting::Outcome& outcome;
            ~Tell() { said.add(outcome.notices); }
        } tell{said, outcome};
        Transaction tx(db, Transaction::Mode::Immediate);
        // Under the transaction's lock: a workstation that posted meanwhile has set the flag by now.
        if (postedNow(db, d->number)) {
            writeStatus(db, item.rowId, QString::fromLatin1(kAlreadyPosted));
            tx.commit();
            return QString::fromLatin1(kAlreadyPosted);
        }
        outcome = poster(db, d->number, false);
        if (outcome) {
            QVariantList values{1};
            QString sets = QStringLiteral("[AR SALE Posted YN] = ?");
            if (const std::optional<QDate> next = SE::NextRecur(d->recurType, d->date)) {
                sets += QStringLiteral(", [AR SALE Next Recur] = ?");
                values << *next;
            }
            values << d->number;
            db.exec(QStringLiteral("UPDATE [AR Sales] SET %1 WHERE [AR SALE Document #] = ?").arg(sets), values);
            writeStatus(db, item.rowId, QString::fromLatin1(kPosted));
            tx.commit();
            return QString::fromLatin1(kPosted);
        }
    }
    // The posting wrote nothing. It may have been refused because another workstation posted it first.
    const QString status = QString::fromLatin1(postedNow(db, d->number) ? kAlreadyPosted : kError);
    writeStatus(db, item.rowId, status);
    return status;
}

// The check pass: true when every ticked document may be posted. A document posted meanwhile is left
// to the posting pass, which skips it.
bool checkAll(Database& db, const QList<Item>& items, const CreditLimitQuestion& ask, Notices& said)
{
    for (const Item& item : items) {
        const std::optional<Document> d = findDocument(db, item.documentId);
        if (!d) {
            warn(said, QStringLiteral("Document ID: ") + item.documentId + QStringLiteral(" no longer exists."));
            return false;
        }
        if (d->posted)
            continue;
        if (d->customerId.isEmpty()) {
            warn(said, QStringLiteral("Customer ID is empty"));
            return false;
        }
        if (!DataValidate(db, *d, ask, said)) {
            warn(said, QStringLiteral("Error occurred on Document ID: ") + d->extNumber + QChar(10) +
                 QStringLiteral("Either fix document or do not select to post."));
            return false;
        }
    }
    return true;
}

} // namespace

QString ListSql()
{
    return QStringLiteral("SELECT %1 FROM [SYS Sales Batch] ORDER BY [Row ID]").arg(kItemColumns);
}

int Load(Database& db)
{
    ensureTables(db);
    Transaction tx(db);
    db.exec(QStringLiteral("DELETE FROM [SYS Sales Batch]"));
    const int listed = db.exec(
        QStringLiteral("INSERT INTO [SYS Sales Batch] ([Post YN], [Document ID], [Customer ID], [Document Type], [Date], [Amount]) "
                       "SELECT 1, [AR SALE Ext Document #], [AR SALE Customer ID], [AR SALE Document Type], [AR SALE Date], "
                       "[AR SALE Total] FROM [AR Sales] WHERE COALESCE([AR SALE Posted YN], 0) = 0 "
                       "AND [AR SALE Document Type] <> 'Quote' ORDER BY [AR SALE Document #]"));
    tx.commit();
    return listed;
}

void SetTick(Database& db, int rowId, bool post)
{
    db.exec(QStringLiteral("UPDATE [SYS Sales Batch] SET [Post YN] = ? WHERE [Row ID] = ?"), {post ? 1 : 0, rowId});
}

QList<Item> Rows(Database& db, bool tickedOnly)
{
    ensureTables(db);
    QList<Item> out;
    const QString sql = tickedOnly ? QStringLiteral("SELECT %1 FROM [projARBatch] ORDER BY [Row ID]").arg(kItemColumns) : ListSql();
    for (const QSqlRecord& r : db.rows(sql)) {
        Item i;
        i.rowId = r.value(0).toInt();
        i.post = DbValue::toFlag(r.value(1));
        i.documentId = text(r.value(2));
        i.customerId = text(r.value(3));
        i.documentType = text(r.value(4));
        i.date = DbValue::toDate(r.value(5));
        i.amount = Money::fromVariant(r.value(6));
        i.status = text(r.value(7));
        out << i;
    }
    return out;
}

RunResult Run(Database& db, const CreditLimitQuestion& ask)
{
    RunResult result;
    QList<Item> items;
    try {
        items = Rows(db, true);
        if (items.isEmpty()) {
            result.notices.add(QStringLiteral("No transactions are selected to post."), {}, Messages::Icon::Information);
            result.outcome = RunResult::Outcome::NothingSelected;
            return result;
        }
        if (!checkAll(db, items, ask, result.notices)) {
            result.outcome = RunResult::Outcome::StoppedInCheck;
            return result;
        }
    } catch (const std::exception& e) {
        // A document that cannot be checked is not posted, nor are the others.
        Utility_Module::LogError(kLabel, QStringLiteral("DataValidate"), e, true, result.notices);
        result.outcome = RunResult::Outcome::StoppedInCheck;
        return result;
    }
    for (Item item : items) {
        try {
            item.status = postOne(db, item, result.notices);
        } catch (const std::exception& e) {
            Utility_Module::LogError(kLabel, QStringLiteral("cmdClick"), e, true, result.notices);
            item.status = QString::fromLatin1(kError);
        }
        result.items << item;
    }
    return result;
}

RunResult Run(Database& db)
{
    const RunResult result = Run(db, [](const QString& question) {
        return Messages::show(question, QStringLiteral("Corvane Accounting"), Messages::Icon::None, Messages::Buttons::YesNo)
            == Messages::Answer::Yes;
    });
    result.notices.show();
    return result;
}

} // namespace BatchPosting
