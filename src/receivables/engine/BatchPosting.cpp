#include "receivables/engine/BatchPosting.h"

#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "sales/engine/SalesPosting.h"
#include "sales/engine/SalesPostingDocument.h"
#include "sales/engine/Sales_Entry_Module.h"

#include <QDateTime>
#include <QSqlRecord>
#include <optional>

namespace BatchPosting {

namespace {

namespace SE = Sales_Entry_Module;

bool refuse(Notices& said, const QString& message)
{
    said.add(message, QStringLiteral("Error"));
    return false;
}

// Whether the document may be posted; before answering no it has said why (or the user declined).
bool DataValidate(Database& db, const SalesPosting::Document& d, const Money& balanceDue, const CreditLimitQuestion& ask, Notices& said)
{
    if (const std::optional<SE::CreditCheck> credit = SE::CheckCreditLimit(db, d.customerId, balanceDue)) {
        if (!ask || !ask(SE::CreditLimitQuestion(*credit)))
            return false;
    }
    if (d.amountPaid > Money()) {
        if (d.checkAccount.isEmpty())
            return refuse(said, QStringLiteral("Please enter a bank account!"));
        if (balanceDue < Money())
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

// The first document with the row's external number (the numbers are unique, so it is the one listed).
std::optional<BatchRun::Document> findDocument(Database& db, const Item& item)
{
    const QVariant number = db.scalar(QStringLiteral("SELECT [AR SALE Document #] FROM [AR Sales] WHERE [AR SALE Ext Document #] = ? "
                                                     "ORDER BY [AR SALE Document #] LIMIT 1"),
                                      {item.documentId});
    if (number.isNull())
        return std::nullopt;
    const std::optional<SalesPosting::Document> d = SalesPosting::readDocument(db, number.toInt());
    if (!d)
        return std::nullopt;
    return BatchRun::Document{d->number, d->type, d->customerId, d->posted, d->subtotal};
}

BatchRun::Config config(const CreditLimitQuestion& ask)
{
    BatchRun::Config c;
    c.label = QStringLiteral("AR Batch Posting");
    c.table = QStringLiteral("SYS Sales Batch");
    c.tickedView = QStringLiteral("projARBatch");
    c.partyColumn = QStringLiteral("Customer ID");
    c.documentTable = QStringLiteral("AR Sales");
    c.source = QStringLiteral("SELECT [AR SALE Document #], [AR SALE Ext Document #], [AR SALE Customer ID], [AR SALE Document Type], "
                              "[AR SALE Date], [AR SALE Total] FROM [AR Sales] WHERE COALESCE([AR SALE Posted YN], 0) = 0 "
                              "AND [AR SALE Document Type] <> 'Quote' ORDER BY [AR SALE Document #]");
    c.emptyPartyMessage = QStringLiteral("Customer ID is empty");
    c.vanishedSeverity = Notice::Severity::Warning;
    c.zeroSeverity = Notice::Severity::Information;
    c.checkProcedure = QStringLiteral("DataValidate");
    // One document that cannot be posted does not hold back the others: it is left, and named.
    c.leavesFailedChecks = true;
    c.find = &findDocument;
    c.postedSql = QStringLiteral("SELECT [AR SALE Posted YN] FROM [AR Sales] WHERE [AR SALE Document #] = ?");
    c.check = [ask](Database& db, const BatchRun::Document& found, Notices& said) {
        const std::optional<SalesPosting::Document> d = SalesPosting::readDocument(db, found.number);
        const Money balanceDue = Money::fromStored(
            db.scalar(QStringLiteral("SELECT [AR SALE Balance Due] FROM [AR Sales] WHERE [AR SALE Document #] = ?"), {found.number}));
        if (d && DataValidate(db, *d, balanceDue, ask, said))
            return true;
        said.add(QStringLiteral("Error occurred on Document ID: ") + (d ? d->extNumber : QString()) + QChar(10) +
                     QStringLiteral("Either fix document or do not select to post."),
                 {}, Notice::Severity::Warning);
        return false;
    };
    c.post = [](Database& db, const BatchRun::Document& found, Notices& said) -> std::optional<bool> {
        const Poster poster = posterOf(found.type);
        if (!poster)
            return std::nullopt;
        const SalesPosting::Outcome outcome = poster(db, found.number, false);
        said.add(outcome.notices);
        if (!outcome)
            return false;
        // The posting routines leave the posted flag (and a recurring document's next date) to their caller.
        const std::optional<SalesPosting::Document> d = SalesPosting::readDocument(db, found.number);
        QVariantList values{1};
        QString sets = QStringLiteral("[AR SALE Posted YN] = ?");
        if (const std::optional<QDate> next = d ? SE::NextRecur(d->recurType, d->date) : std::nullopt) {
            sets += QStringLiteral(", [AR SALE Next Recur] = ?");
            values << *next;
        }
        values << found.number;
        db.exec(QStringLiteral("UPDATE [AR Sales] SET %1 WHERE [AR SALE Document #] = ?").arg(sets), values);
        return true;
    };
    return c;
}

} // namespace

QString ListSql()
{
    return BatchRun::ListSql(config({}));
}

int Load(Database& db, bool keepStatuses)
{
    return BatchRun::Load(db, config({}), keepStatuses);
}

void SetTick(Database& db, int rowId, bool post)
{
    BatchRun::SetTick(db, config({}), rowId, post);
}

QList<Item> Rows(Database& db, bool tickedOnly)
{
    return BatchRun::Rows(db, config({}), tickedOnly);
}

RunResult Run(Database& db, const CreditLimitQuestion& ask, const ProgressFn& progress)
{
    return BatchRun::Run(db, config(ask), progress);
}

} // namespace BatchPosting
