/*
 * Builds customer statements in two work tables: one lists the customers to print, the other holds
 * their statement lines. BuildSelection fills the list, BuildSelected empties the lines and runs
 * BuildStatement for each ticked customer, and Lines reads the result back. BuildStatement only
 * adds rows, so ClearStatements has to come first when a customer is built again, or the lines
 * appear twice. Within a statement, documents, what was applied to them and unapplied receipts all
 * pass through one Writer, which keeps the running balance.
 */
#include "receivables/CustomerStatements.h"

#include "platform/db/Clock.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "posting/AgingBuckets.h"
#include "posting/SalesPostingBuild.h"

#include <QHash>
#include <QSqlRecord>
#include <algorithm>
#include <array>
#include <vector>

namespace CustomerStatements {

namespace {

const QString kSelection = QStringLiteral("Print Statement Work 2");
const QString kSelectionColumns = QStringLiteral(
    "[Row ID] INTEGER PRIMARY KEY AUTOINCREMENT, [Selected] SMALLINT DEFAULT 0, [Customer ID] VARCHAR(20), "
    "[Customer Name] VARCHAR(50)");

const QString kLines = QStringLiteral("Print Statement Work");
const QString kLineColumns = QStringLiteral(
    "[Row ID] INTEGER PRIMARY KEY AUTOINCREMENT, [Customer ID] VARCHAR(20), [Order] INTEGER, [Transaction Date] DATE, "
    "[Transaction Type] VARCHAR(50), [Transaction ID] VARCHAR(50), [Transaction Description] VARCHAR(255), "
    "[Amount] BIGINT DEFAULT 0, [Balance] BIGINT DEFAULT 0, [Current] BIGINT DEFAULT 0, [1-30 Days] BIGINT DEFAULT 0, "
    "[31-60 Days] BIGINT DEFAULT 0, [61-90 Days] BIGINT DEFAULT 0, [Over 90 Days] BIGINT DEFAULT 0, [Total] BIGINT DEFAULT 0");

// The smallest amount that gives an applied, discount or write-off line.
const Money kOneCent = Money::fromCents(1);

// The order is that of the aging columns in the INSERT, since Writer binds the array from first to
// last. Buckets is the count and sizes the array.
enum Bucket { Current, Days1to30, Days31to60, Days61to90, Over90, Buckets };

// The result indexes an array of five, so the four limits have to give 0 to 4 in the order of the
// enum.
Bucket bucketOf(qint64 daysPastDue)
{
    return Bucket(AgingBuckets::bucketOf(daysPastDue, {0, 30, 60, 90}));
}

QVariant money(Money m)
{
    return QVariant::fromValue(m);
}

// An invalid date becomes a null that still has the date type, so the column is stored empty.
QVariant dateOrNull(const QVariant& v)
{
    const QDate d = DbValue::toDate(v);
    return d.isValid() ? QVariant(d) : QVariant(QMetaType::fromType<QDate>());
}

QString text(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}

// Collects the statement's lines, keeping the order and the running balance, and writes them together
// with the customer's aging once it is known: a few statements per customer, not one per line.
class Writer {
public:
    Writer(Database& db, const QString& customerId) : db_(db), customerId_(customerId) {}

    // Each line keeps the balance after its own amount: 100.00 followed by -60.00 stores balances
    // of 100.00 and 40.00. The order of the calls is therefore the order of the statement.
    void add(const QVariant& date, const QString& type, const QString& id, const QString& description, Money amount)
    {
        balance_ += amount;
        rows_.push_back({dateOrNull(date), type, id, description, amount, balance_});
    }
    int lines() const { return int(rows_.size()); }

    // Repeats the same aging and total on every row of the customer, so it must follow the last
    // add. With no lines collected it writes nothing.
    void write(const std::array<Money, Buckets>& aging, Money total)
    {
        // Each row binds 14 values, so a full statement binds 64 * 14 = 896. A larger number here
        // raises that count, which databases limit.
        constexpr int kRowsPerStatement = 64;
        for (int first = 0; first < lines(); first += kRowsPerStatement) {
            // The last statement takes what is left: 150 lines go out as 64, 64 and 22.
            const int n = std::min(kRowsPerStatement, lines() - first);
            QString sql = QStringLiteral("INSERT INTO [Print Statement Work] ([Customer ID], [Order], [Transaction Date], "
                                         "[Transaction Type], [Transaction ID], [Transaction Description], [Amount], [Balance], "
                                         "[Current], [1-30 Days], [31-60 Days], [61-90 Days], [Over 90 Days], [Total]) VALUES ");
            QVariantList params;
            params.reserve(n * 14);
            for (int k = first; k < first + n; ++k) {
                const Row& r = rows_[size_t(k)];
                sql += (k == first ? QStringLiteral("") : QStringLiteral(", ")) + QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
                // k counts through all the statements, not from the start of each, so [Order] runs
                // on from 0 without repeats.
                params << customerId_ << k << r.date << r.type << r.id << r.description << money(r.amount) << money(r.balance);
                for (const Money m : aging)
                    params << money(m);
                params << money(total);
            }
            db_.exec(sql, params);
        }
    }

private:
    struct Row {
        QVariant date;
        QString type, id, description;
        Money amount, balance;
    };
    Database& db_;
    QString customerId_;
    std::vector<Row> rows_;
    Money balance_;
};

// The documents a statement lists, for one customer (the one parameter).
const QString kOpenDocuments = QStringLiteral(
    "FROM [AR Sales] WHERE LOWER([AR SALE Customer ID]) = LOWER(?) AND COALESCE([AR SALE Cleared], 0) = 0 "
    "AND [AR SALE Posted YN] = 1 AND [AR SALE Document Type] IN ('Invoice', 'Beginning Balance', 'Sales Memo', 'Finance Charge')");

} // namespace

QDate today()
{
    return Clock::today();
}

// Creates only what is missing and leaves existing rows alone, so it can be called before each
// use. The index is made together with its table, never a second time.
void EnsureTables(Database& db)
{
    if (!db.relationExists(kSelection))
        db.createTempTable(kSelection, kSelectionColumns);
    if (!db.relationExists(kLines)) {
        db.createTempTable(kLines, kLineColumns);
        // One customer's statement is read by its customer: through an index, not a scan of all of them.
        db.exec(QStringLiteral("CREATE INDEX [Print Statement Work Customer] ON [Print Statement Work] ([Customer ID])"));
    }
}

// Replaces the whole list, so earlier ticks are lost and each customer who takes statements starts
// ticked. Returns how many were listed.
int BuildSelection(Database& db)
{
    Transaction tx(db);
    EnsureTables(db);
    db.exec(QStringLiteral("DELETE FROM [Print Statement Work 2]"));
    const int n = db.exec(QStringLiteral(
        "INSERT INTO [Print Statement Work 2] ([Selected], [Customer ID], [Customer Name]) SELECT 1, [AR CUST Customer ID], "
        "[AR CUST Name] FROM [AR Customer] WHERE [AR CUST Statements YN] = 1 ORDER BY [AR CUST Customer ID]"));
    tx.commit();
    return n;
}

void ClearStatements(Database& db)
{
    EnsureTables(db);
    db.exec(QStringLiteral("DELETE FROM [Print Statement Work]"));
}

int BuildStatement(Database& db, const QString& customerId, const QDate& today)
{
    Transaction tx(db);
    EnsureTables(db);
    // The CASE puts undated documents first whatever the database's own rule for nulls, and the
    // document number settles equal dates.
    const QList<QSqlRecord> documents = db.rows(
        QStringLiteral("SELECT [AR SALE Document #], [AR SALE Date], [AR SALE Due Date], [AR SALE Document Type], "
                       "[AR SALE Ext Document #], [AR SALE Description], [AR SALE Total] ")
            + kOpenDocuments + QStringLiteral(" ORDER BY CASE WHEN [AR SALE Date] IS NULL THEN 0 ELSE 1 END, [AR SALE Date], [AR SALE Document #]"),
        {customerId});
    // This comes before the receipts are read, so a customer with unapplied receipts but no open
    // document gets no lines.
    if (documents.isEmpty())
        return 0;
    // What was applied to those documents, read at once and kept by document in application order.
    QHash<qint64, QList<QSqlRecord>> applied;
    // The subquery repeats the condition that chose the documents, so both reads cover the same
    // ones. Payments that are unposted or marked NSF are left out, and their documents stay open
    // by that amount.
    for (const QSqlRecord& a : db.rows(
             QStringLiteral("SELECT x.[AR CROSS Payed ID], p.[AR PAY Transaction Date], p.[AR PAY Type], p.[AR PAY Check No], "
                            "x.[AR CROSS Applied Amount], x.[AR CROSS Discount Taken], x.[AR CROSS Write Off Amount] "
                            "FROM [AR Payment Invoice Cross Reference] x JOIN [AR Payment Header] p ON p.[AR PAY ID] = x.[AR CROSS Payment ID] "
                            "WHERE x.[AR CROSS Payed ID] IN (SELECT [AR SALE Document #] ")
                 + kOpenDocuments
                 + QStringLiteral(") AND p.[AR PAY Posted YN] = 1 AND COALESCE(p.[AR PAY NSF], 0) = 0 ORDER BY x.[AR CROSS ID]"),
             {customerId}))
        applied[a.value(0).toLongLong()] << a;

    Writer w(db, customerId);
    std::array<Money, Buckets> aging{};
    Money total;
    for (const QSqlRecord& d : documents) {
        const QString reference = text(d.value(4));
        const Money amount = Money::fromVariant(d.value(6));
        w.add(d.value(1), text(d.value(3)), reference, text(d.value(5)), amount);
        // A document without a due date has no age: it and what was applied to it stay out of the columns.
        const QDate due = DbValue::toDate(d.value(2));
        // The days are negative before the due date and positive after it. The pointer lets the
        // deductions below reach the same column as the document.
        Money* column = due.isValid() ? &aging[bucketOf(due.daysTo(today))] : nullptr;
        if (column)
            *column += amount;
        // The total also takes documents without a due date, so it matches the last running
        // balance but can differ from the sum of the five columns.
        total += amount;

        const QString appliedTo = QStringLiteral("Applied to ") + reference;
        for (const QSqlRecord& a : applied.value(d.value(0).toLongLong())) {
            // One cross reference row can give up to three lines, which share the payment's date
            // and check number.
            const std::pair<QString, Money> taken[] = {
                {text(a.value(2)), Money::fromVariant(a.value(4))},
                {QStringLiteral("Discount"), Money::fromVariant(a.value(5))},
                {QStringLiteral("Write Off"), Money::fromVariant(a.value(6))},
            };
            for (const auto& [type, amountTaken] : taken) {
                // Zero parts are skipped, and so are negative ones: they change neither the
                // balance nor the aging.
                if (amountTaken < kOneCent)
                    continue;
                w.add(a.value(1), type, text(a.value(3)), appliedTo, -amountTaken);
                // The deduction goes to the column of the document's age; the payment's own date
                // plays no part.
                if (column)
                    *column -= amountTaken;
                total -= amountTaken;
            }
        }
    }

    // Unapplied receipts are not aged: they lower what is current.
    for (const QSqlRecord& r : db.rows(
             QStringLiteral("SELECT [AR PAY Transaction Date], [AR PAY Type], [AR PAY Check No], [AR PAY UnApplied Amount] "
                            "FROM [AR Payment Header] WHERE LOWER([AR PAY Customer No]) = LOWER(?) AND [AR PAY Posted YN] = 1 "
                            "AND COALESCE([AR PAY NSF], 0) = 0 AND [AR PAY UnApplied Amount] > 0 "
                            "ORDER BY CASE WHEN [AR PAY Transaction Date] IS NULL THEN 0 ELSE 1 END, [AR PAY Transaction Date], [AR PAY ID]"),
             {customerId})) {
        const Money unapplied = Money::fromVariant(r.value(3));
        w.add(r.value(0), text(r.value(1)), text(r.value(2)), QStringLiteral("Unapplied"), -unapplied);
        // This can take the column below zero: with nothing current, a receipt of 75.00 leaves
        // -75.00.
        aging[Current] -= unapplied;
        total -= unapplied;
    }

    // Only now are the aging and total final, and each row carries them.
    w.write(aging, total);
    tx.commit();
    return w.lines();
}

// Returns the last customer in the list, ticked or not, and no value when the list is empty.
std::optional<QString> BuildSelected(Database& db, const QDate& today)
{
    Transaction tx(db);
    // Clears once, before the loop; clearing inside it would remove the statements already built.
    ClearStatements(db);
    std::optional<QString> last;
    for (const QSqlRecord& r : db.rows(
             QStringLiteral("SELECT [Selected], [Customer ID] FROM [Print Statement Work 2] ORDER BY [Row ID]"))) {
        const QString id = text(r.value(1));
        if (DbValue::toFlag(r.value(0)))
            BuildStatement(db, id, today);
        last = id;
    }
    tx.commit();
    return last;
}

// An empty customer ID reads the lines of all customers. Otherwise the ID is compared as
// BuildStatement was given it, without the LOWER used on the source tables.
QList<Line> Lines(Database& db, const QString& customerId)
{
    EnsureTables(db);
    QList<Line> out;
    // The trailing space separates the condition from ORDER BY, and the parameter list below must
    // be empty exactly when this is.
    const QString where = customerId.isEmpty() ? QStringLiteral("") : QStringLiteral("WHERE [Customer ID] = ? ");
    for (const QSqlRecord& r : db.rows(
             QStringLiteral("SELECT [Customer ID], [Order], [Transaction Date], [Transaction Type], [Transaction ID], "
                            "[Transaction Description], [Amount], [Balance], [Current], [1-30 Days], [31-60 Days], "
                            "[61-90 Days], [Over 90 Days], [Total] FROM [Print Statement Work] %1ORDER BY [Customer ID], [Order]")
                 .arg(where),
             customerId.isEmpty() ? QVariantList() : QVariantList{customerId})) {
        Line l;
        l.customerId = text(r.value(0));
        l.order = r.value(1).toInt();
        l.date = DbValue::toDate(r.value(2));
        l.type = text(r.value(3));
        l.id = text(r.value(4));
        l.description = text(r.value(5));
        l.amount = Money::fromVariant(r.value(6));
        l.balance = Money::fromVariant(r.value(7));
        l.current = Money::fromVariant(r.value(8));
        l.days1to30 = Money::fromVariant(r.value(9));
        l.days31to60 = Money::fromVariant(r.value(10));
        l.days61to90 = Money::fromVariant(r.value(11));
        l.over90 = Money::fromVariant(r.value(12));
        l.total = Money::fromVariant(r.value(13));
        out << l;
    }
    return out;
}

} // namespace CustomerStatements
