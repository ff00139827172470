// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "receivables/engine/BatchPosting.h"

#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "sales/engine/SalesPosting.h"
#include "sales/engine/SalesPostingDocument.h"
#include "sales/engine/Sales_Entry_Module.h"

#include <QDateTime>
#include <QSet>
#include <QSqlRecord>
#include <memory>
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
// The credit limit is asked about once for the whole batch, before this (creditQuestion).
bool DataValidate(const SalesPosting::Document& d, const Money& balanceDue, qlonglong itemLines, Notices& said)
{
    if (d.amountPaid > Money()) {
        if (d.checkAccount.isEmpty())
            return refuse(said, QStringLiteral("Please enter a bank account!"));
        if (balanceDue < Money())
            return refuse(said, QStringLiteral("Amount paid cannot exceed invoice total!"));
        // A payment without any check number is refused too: its payment record would carry none.
        if (d.checkNumber.isEmpty())
            return refuse(said, QStringLiteral("You must enter a check number!"));
    }
    if (d.type == QLatin1String("Invoice") && itemLines <= 0)
        return refuse(said, QStringLiteral("Must have at least one inventory item!"));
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

// The first document with the row's external number (the numbers are unique, so it is the one listed),
// read in the one statement that finds it.
std::optional<BatchRun::Document> findDocument(Database& db, const Item& item)
{
    static const QString sql = QStringLiteral("SELECT %1 FROM [AR Sales] WHERE [AR SALE Ext Document #] = ? "
                                              "ORDER BY [AR SALE Document #] LIMIT 1")
                                   .arg(SalesPosting::kDocumentColumns);
    const QSqlRecord r = db.recordOf(sql, {item.documentId});
    if (r.isEmpty())
        return std::nullopt;
    const SalesPosting::Document d = SalesPosting::documentFrom(r, 0);
    return BatchRun::Document{d.number, d.type, d.customerId, d.posted, d.subtotal};
}

// The customers the ticked documents take over their credit limits, each with its balance after all
// of them (a customer's several documents together): read in one statement, however long the batch.
QList<OverLimit> overLimits(Database& db)
{
    QList<OverLimit> out;
    for (const QSqlRecord& r : db.rows(QStringLiteral(
             "SELECT c.[AR CUST Customer ID], c.[AR CUST Name], c.[AR CUST Credit Limit], c.[AR CUST Financial Period 1], "
             "SUM(s.[AR SALE Balance Due]), COUNT(*) FROM [AR Sales] s "
             "JOIN [AR Customer] c ON LOWER(c.[AR CUST Customer ID]) = LOWER(s.[AR SALE Customer ID]) "
             "WHERE s.[AR SALE Document #] IN (SELECT [Document No] FROM [projARBatch]) AND COALESCE(s.[AR SALE Posted YN], 0) = 0 "
             "AND s.[AR SALE Balance Due] > 0 AND c.[AR CUST Credit Limit] > 0 "
             "GROUP BY c.[AR CUST Customer ID], c.[AR CUST Name], c.[AR CUST Credit Limit], c.[AR CUST Financial Period 1] "
             "ORDER BY c.[AR CUST Customer ID]"))) {
        OverLimit o;
        o.customerId = DbValue::text(r.value(0));
        o.name = DbValue::text(r.value(1)).trimmed();
        o.check.limit = Money::fromStored(r.value(2));
        o.check.previousBalance = Money::fromStored(r.value(3));
        o.check.request = Money::fromStored(r.value(4));
        o.check.newBalance = o.check.previousBalance + o.check.request;
        o.documents = r.value(5).toInt();
        if (o.check.newBalance > o.check.limit)
            out << o;
    }
    return out;
}

QString customerNamed(const OverLimit& o)
{
    return o.name.isEmpty() ? o.customerId : QStringLiteral("%1 (%2)").arg(o.customerId, o.name);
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
    // The customers whose documents the bookkeeper chose not to post over their limits (lower case).
    const auto declined = std::make_shared<QSet<QString>>();
    c.beforeChecks = [ask, declined](Database& db, const QList<Item>&) {
        const QList<OverLimit> over = overLimits(db);
        if (over.isEmpty() || (ask && ask(creditQuestion(over))))
            return;
        for (const OverLimit& o : over)
            declined->insert(o.customerId.toLower());
    };
    c.check = [declined](Database& db, const BatchRun::Document& found, Notices& said) {
        // Declined once for all the customer's documents: the summary names them, without a message each.
        if (declined->contains(found.party.toLower()))
            return false;
        // The document, its balance due and its lines of an item, in one statement.
        static const QString sql =
            QStringLiteral("SELECT %1, [AR SALE Balance Due], (SELECT COUNT(l.[AR SALED Item ID]) FROM [AR Sales Detail] l "
                           "WHERE l.[AR SALED Document #] = h.[AR SALE Document #]) FROM [AR Sales] h WHERE h.[AR SALE Document #] = ?")
                .arg(SalesPosting::kDocumentColumns);
        const QSqlRecord r = db.recordOf(sql, {found.number});
        const int extra = int(r.count()) - 2;
        const std::optional<SalesPosting::Document> d = r.isEmpty() ? std::nullopt : std::optional(SalesPosting::documentFrom(r, 0));
        if (d && DataValidate(*d, Money::fromStored(r.value(extra)), r.value(extra + 1).toLongLong(), said))
            return true;
        said.add(QStringLiteral("Error occurred on Document ID: ") + (d ? d->extNumber : QString()) + QChar(10)
                     + QStringLiteral("Either fix document or do not select to post."),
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
        // The posting routines leave the posted flag (and a recurring document's next date) to their caller:
        // the flag is set by the statement that reads what the next date is worked out from.
        const QList<QSqlRecord> set = db.rowsOfWrite(QStringLiteral(
                                                         "UPDATE [AR Sales] SET [AR SALE Posted YN] = 1 WHERE [AR SALE Document #] = ? "
                                                         "RETURNING [AR SALE Recur Type], [AR SALE Date]"),
                                                     {found.number});
        if (set.isEmpty())
            return true;
        const QSqlRecord& r = set.first();
        const QString recurType = r.isNull(0) ? QString() : r.value(0).toString();
        if (const std::optional<QDate> next = SE::NextRecur(recurType, DbValue::toDate(r.value(1))))
            db.exec(QStringLiteral("UPDATE [AR Sales] SET [AR SALE Next Recur] = ? WHERE [AR SALE Document #] = ?"), {*next, found.number});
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

CreditQuestion creditQuestion(const QList<OverLimit>& over)
{
    if (over.size() == 1) {
        // One customer: the figures themselves, as the entry windows ask.
        QString text = SE::CreditLimitQuestion(over.first().check);
        const qsizetype firstLine = text.indexOf(QLatin1Char('\r'));
        text.insert(firstLine + 1, QStringLiteral("Customer                  : ") + customerNamed(over.first()) + QLatin1Char('\r'));
        return {text, {}, {over.first().customerId}};
    }
    constexpr qsizetype kNamed = 5;
    CreditQuestion q;
    QStringList named, lines;
    for (const OverLimit& o : over) {
        q.customers << o.customerId;
        if (named.size() < kNamed)
            named << customerNamed(o);
        lines << QStringLiteral("%1: Credit Limit %2, Previous Balance %3, New Request %4 (%5), Current Balance %6")
                     .arg(customerNamed(o), SE::SalesMoney(o.check.limit), SE::SalesMoney(o.check.previousBalance),
                          SE::SalesMoney(o.check.request),
                          o.documents == 1 ? QStringLiteral("1 document") : QStringLiteral("%1 documents").arg(o.documents),
                          SE::SalesMoney(o.check.newBalance));
    }
    if (over.size() > kNamed)
        named << QStringLiteral("and %1 more").arg(over.size() - kNamed);
    q.text = QStringLiteral("New balance will exceed customers credit limit for %1 customers: %2.\r\r"
                            "Yes posts their documents with the others; No leaves their documents unposted and posts the others.\r\r"
                            "Would you like to Continue?")
                 .arg(over.size())
                 .arg(named.join(QStringLiteral(", ")));
    q.details = lines.join(QLatin1Char('\n'));
    return q;
}

RunResult Run(Database& db, const CreditLimitQuestion& ask, const ProgressFn& progress, const ProgressOnFn& on)
{
    return BatchRun::Run(db, config(ask), progress, on);
}

} // namespace BatchPosting
