#include "posting/AgedBalances.h"

#include "companydata/CompanySettings.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Money.h"
#include "platform/db/Transaction.h"
#include "posting/AgingBuckets.h"
#include "posting/Utility_Module.h"

#include <QHash>
#include <QSqlQuery>
#include <vector>

namespace AgedBalances {

namespace {

// A document without the date it ages by ages from this day.
const QDate kNoDate{1990, 1, 1};
// The smallest amount that gives an applied, discount or write-off row.
const Money kOneCent = Money::fromCents(1);
// Rows per INSERT: few round trips, well within both backends' limits on bound values.
constexpr int kRowsPerInsert = 200;
constexpr int kColumns = 12;

// A failure the user must hear about: the build stops and writes nothing.
struct Refused {
    QString message;
};

struct Document {
    qint64 key = 0;
    QString type, ext, description;
    QVariant date, due;
    QVariant total;
};

struct Application {
    QVariant date;
    QString type, checkNo;
    Money applied, discount, writeOff;
};

struct Unapplied {
    QVariant date;
    QString type, checkNo;
    Money amount;
};

using DbValue::text;

// Party keys match without letter case, as the master's unique index has them.
QString fold(const QString& key)
{
    return key.toLower();
}

// The rows grouped under a key, without copying them.
template <class Key, class Row>
const std::vector<Row>& rowsOf(const QHash<Key, std::vector<Row>>& grouped, const Key& key)
{
    static const std::vector<Row> none;
    const auto it = grouped.constFind(key);
    return it == grouped.constEnd() ? none : *it;
}

bool isEmpty(const QVariant& v)
{
    return !v.isValid() || v.isNull() || v.toString().trimmed().isEmpty();
}

// A setting read as a 16-bit whole number; none when it is not one.
std::optional<qint64> shortOf(const QVariant& v)
{
    bool ok = false;
    const qint64 n = v.toString().trimmed().toLongLong(&ok);
    if (!ok || n < -32768 || n > 32767)
        return std::nullopt;
    return n;
}

struct Settings {
    qint64 limits[3] = {};
    bool byDueDate = false;
};

Settings readSettings(Database& db, const Side& side)
{
    const std::optional<CompanySettings> company = CompanySettings::read(db);
    const QString notSet = QStringLiteral("The aging periods are not set. Please enter Period 1, Period 2 and Period 3 "
                                          "(in days) in %1.")
                               .arg(side.setupWindow);
    if (!company)
        throw Refused{notSet};
    Settings s;
    for (int i = 0; i < 3; ++i) {
        const QVariant v = company->value(side.periodColumns[i]);
        const std::optional<qint64> n = isEmpty(v) ? std::nullopt : shortOf(v);
        if (!n)
            throw Refused{notSet};
        s.limits[i] = *n;
    }
    const QVariant basis = company->value(side.basisColumn);
    if (!isEmpty(basis)) {
        const std::optional<qint64> code = shortOf(basis);
        if (!code)
            throw Refused{QStringLiteral("The aging basis in %1 is not valid: choose Invoice Date or Due Date.").arg(side.setupWindow)};
        s.byDueDate = *code != 1;
    }
    return s;
}

// Writes the work table's rows in batches, numbering them in writing order.
class Writer {
public:
    Writer(Database& db, const Side& side) : db_(db), side_(side) {}

    void add(const QString& party, const QString& type, const QString& id, const QString& description,
             const QString& appliedTo, const QDate& date, int bucket, Money balance)
    {
        pending_ << party << order_ << type << id << description << appliedTo
                 << (date.isValid() ? QVariant(date) : QVariant(QMetaType::fromType<QDate>()));
        for (int b = 0; b < 4; ++b)
            pending_ << (b == bucket ? balance.toVariant() : QVariant(QMetaType::fromType<qlonglong>()));
        pending_ << balance.toVariant();
        ++order_;
        if (pending_.size() == kRowsPerInsert * kColumns)
            flush();
    }

    void flush()
    {
        if (pending_.isEmpty())
            return;
        const qsizetype rows = pending_.size() / kColumns;
        QStringList values;
        for (qsizetype i = 0; i < rows; ++i)
            values << QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        db_.exec(QStringLiteral("INSERT INTO [%1] ([%2], [Order], [Transaction Type], [Transaction ID], [Transaction Description], "
                                "[Applied To], [Transaction Date], [Period 1], [Period 2], [Period 3], [Period 4], [Balance]) VALUES ")
                         .arg(side_.workTable, side_.partyColumn)
                     + values.join(QStringLiteral(", ")),
                 pending_);
        pending_.clear();
    }

    int rows() const { return int(order_); }

private:
    Database& db_;
    const Side& side_;
    QVariantList pending_;
    qint64 order_ = 0;
};

void build(Database& db, const Side& side, const QDate& today, Outcome& out)
{
    const Settings settings = readSettings(db, side);
    const auto bucketOf = [&](const QDate& date) {
        return AgingBuckets::bucketOf(date.daysTo(today), {settings.limits[0], settings.limits[1], settings.limits[2]});
    };

    // One transaction, so the reads see one state of the books (SQLite); everything is read first, since a
    // forward-only result must be finished before the next statement runs.
    Transaction tx(db);
    QStringList parties;
    for (QSqlQuery q = db.queryForwardOnly(side.parties); q.next();)
        parties << text(q.value(0));

    QHash<QString, std::vector<Document>> documents;
    for (QSqlQuery q = db.queryForwardOnly(side.documents); q.next();)
        documents[fold(text(q.value(0)))].push_back(
            Document{q.value(1).toLongLong(), text(q.value(2)), text(q.value(3)), text(q.value(4)), q.value(5), q.value(6), q.value(7)});

    QHash<qint64, std::vector<Application>> applications;
    for (QSqlQuery q = db.queryForwardOnly(side.applications); q.next();)
        applications[q.value(0).toLongLong()].push_back(Application{q.value(1), text(q.value(2)), text(q.value(3)),
                                                                    Money::fromVariant(q.value(4)), Money::fromVariant(q.value(5)),
                                                                    Money::fromVariant(q.value(6))});

    QHash<QString, std::vector<Unapplied>> unapplied;
    for (QSqlQuery q = db.queryForwardOnly(side.unapplied); q.next();)
        unapplied[fold(text(q.value(0)))].push_back(Unapplied{q.value(1), text(q.value(2)), text(q.value(3)), Money::fromVariant(q.value(4))});

    db.createTempTable(side.workTable,
                       QStringLiteral("[%1] TEXT, [Order] BIGINT, [Transaction Type] TEXT, [Transaction ID] TEXT, "
                                      "[Transaction Description] TEXT, [Applied To] TEXT, [Transaction Date] DATE, [Period 1] BIGINT, "
                                      "[Period 2] BIGINT, [Period 3] BIGINT, [Period 4] BIGINT, [Balance] BIGINT")
                           .arg(side.partyColumn));
    Writer w(db, side);
    for (const QString& party : parties) {
        const QString key = fold(party);
        for (const Document& d : rowsOf(documents, key)) {
            if (d.total.isNull())
                throw Refused{QStringLiteral("Document %1 of %2 %3 has no total.").arg(d.ext, side.partyWord, party)};
            QDate agingDate = DbValue::toDate(settings.byDueDate ? d.due : d.date);
            if (!agingDate.isValid())
                agingDate = kNoDate;
            const int bucket = bucketOf(agingDate);
            w.add(party, d.type, d.ext, d.description, QString(), agingDate, bucket, Money::fromVariant(d.total));

            const QString appliedTo = QStringLiteral("Applied to ") + d.ext;
            for (const Application& a : rowsOf(applications, d.key)) {
                const QDate paid = DbValue::toDate(a.date);
                const std::pair<QString, Money> taken[] = {
                    {a.type, a.applied}, {QStringLiteral("Discount"), a.discount}, {QStringLiteral("Write Off"), a.writeOff}};
                for (const auto& [type, amount] : taken)
                    if (amount >= kOneCent)
                        w.add(party, type, a.checkNo, appliedTo, d.ext, paid, bucket, -amount);
            }
        }
        for (const Unapplied& u : rowsOf(unapplied, key)) {
            const QDate date = DbValue::toDate(u.date);
            if (!date.isValid())
                throw Refused{QStringLiteral("Payment %1 of %2 %3 has no date.").arg(u.checkNo, side.partyWord, party)};
            w.add(party, u.type, u.checkNo, QStringLiteral("Unapplied"), QString(), date, bucketOf(date), -u.amount);
        }
    }
    w.flush();
    tx.commit();
    out.rows = w.rows();
    out.ok = true;
}

} // namespace

Outcome Build(Database& db, const Side& side, const QDate& today)
{
    Outcome out;
    try {
        build(db, side, today, out);
    } catch (const Refused& r) {
        out.notices.add(r.message, QStringLiteral("Error"), Notice::Severity::Critical);
    } catch (const std::exception& e) {
        Utility_Module::LogError(QStringLiteral("Reporting Module"), side.procName, e, false, out.notices);
    }
    return out;
}

} // namespace AgedBalances
