// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "posting/BatchRun.h"

#include "companydata/DocumentLeases.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "posting/Utility_Module.h"

#include <QLocale>
#include <QSqlRecord>
#include <algorithm>

namespace BatchRun {

namespace {

QString itemColumns(const Config& c)
{
    return QStringLiteral("[Row ID], [Post YN], [Document No], [Document ID], [%1], [Document Type], [Date], [Amount], [Status]")
        .arg(c.partyColumn);
}

void ensureTables(Database& db, const Config& c)
{
    if (!db.relationExists(c.table)) {
        db.createTempTable(c.table,
                           QStringLiteral("[Row ID] INTEGER PRIMARY KEY AUTOINCREMENT, [Post YN] SMALLINT DEFAULT 1, "
                                          "[Document No] INTEGER, [Document ID] VARCHAR(50), [%1] VARCHAR(50), "
                                          "[Document Type] VARCHAR(30), [Date] DATE, [Amount] BIGINT DEFAULT 0, [Status] VARCHAR(20)")
                               .arg(c.partyColumn));
        // Statuses kept over a reload are put back by document: through an index, not a scan per row.
        db.exec(QStringLiteral("CREATE INDEX [%1 Document] ON [%1] ([Document No])").arg(c.table));
        db.forgetCatalog();
    }
    if (!db.relationExists(c.tickedView))
        db.exec(
            QStringLiteral("CREATE TEMP VIEW [%1] AS SELECT %2 FROM [%3] WHERE [Post YN] = 1").arg(c.tickedView, itemColumns(c), c.table));
    if (c.prepareSource)
        c.prepareSource(db);
}

using DbValue::text;

// The statuses a reload keeps, each put back on its document's row again: a statement for a thousand
// rows at a time, not one a row (a run's every document has one afterwards).
void putBackStatuses(Database& db, const Config& c, const QList<QSqlRecord>& kept)
{
    constexpr qsizetype kRowsAStatement = 1000;
    for (qsizetype from = 0; from < kept.size(); from += kRowsAStatement) {
        const qsizetype n = std::min(kRowsAStatement, kept.size() - from);
        QVariantList values;
        values.reserve(n * 3);
        for (qsizetype i = from; i < from + n; ++i)
            values << kept[i].value(2) << kept[i].value(0) << kept[i].value(1);
        const QString rows = QStringLiteral(", (CAST(? AS VARCHAR(50)), CAST(? AS INTEGER), CAST(? AS VARCHAR(50)))").repeated(n).mid(2);
        db.exec(QStringLiteral("UPDATE [%1] SET [Status] = v.column1 FROM (VALUES %2) AS v "
                               "WHERE [%1].[Document No] = v.column2 AND [%1].[Document Type] = v.column3")
                    .arg(c.table, rows),
                values);
    }
}

void writeStatus(Database& db, const Config& c, int rowId, const QString& status)
{
    db.exec(QStringLiteral("UPDATE [%1] SET [Status] = ? WHERE [Row ID] = ?").arg(c.table), {status, rowId});
}

bool postedNow(Database& db, const Config& c, int documentNumber)
{
    return DbValue::toFlag(db.scalar(c.postedSql, {documentNumber}));
}

// Posts one listed document: its posting and its status are one transaction, which holds the document
// against a workstation opening it meanwhile. Writes the item's status; what the posting had to say goes
// into `said`.
void postOne(Database& db, const Config& c, Item& item, Notices& said)
{
    const std::optional<Document> d = c.find(db, item);
    item.status = QString::fromLatin1(kError);
    if (!d)
        return;
    item.status = QString::fromLatin1(kAlreadyPosted);
    if (d->posted)
        return;
    if (d->subtotal.isZero()) {
        said.add(QStringLiteral("Cannot Post a Transaction with $0.00 amount"), QStringLiteral("Information"), c.zeroSeverity);
        item.status.clear();
        return;
    }
    std::optional<bool> posted;
    {
        // The posting's messages join the run's once this transaction has ended, whatever its end. A
        // refusal that several documents meet in the same words (an account missing from the settings) is
        // said once; the summary names the documents.
        Notices postingSaid;
        struct Tell {
            Notices& said;
            const Notices& postingSaid;
            ~Tell()
            {
                for (const Notice& n : postingSaid.list)
                    if (!said.list.contains(n))
                        said.add(n);
            }
        } tell{said, postingSaid};
        Transaction tx(db, Transaction::Mode::Immediate);
        // Under the transaction's lock: a workstation that posted meanwhile has set the flag by now.
        if (postedNow(db, c, d->number)) {
            writeStatus(db, c, item.rowId, item.status);
            tx.commit();
            return;
        }
        // Held until the transaction ends: a window opening it meanwhile waits, then finds it posted.
        if (const std::optional<DocumentLeases::Holder> holder = DocumentLeases::take(db, c.documentTable, d->number)) {
            item.status = QString::fromLatin1(kInUse);
            item.inUseAt = holder->workstation;
            writeStatus(db, c, item.rowId, item.status);
            tx.commit();
            return;
        }
        posted = c.post(db, *d, postingSaid);
        if (posted && *posted) {
            DocumentLeases::release(db, c.documentTable, d->number);
            item.status = QString::fromLatin1(kPosted);
            writeStatus(db, c, item.rowId, item.status);
            tx.commit();
            return;
        }
    }
    // The posting wrote nothing. It may have been refused because another workstation posted it first.
    item.status = QString::fromLatin1(posted && postedNow(db, c, d->number) ? kAlreadyPosted : kError);
    writeStatus(db, c, item.rowId, item.status);
}

// Whether a ticked document may be posted; before answering no it has said why. A document posted
// meanwhile, or open at another workstation, is left to the posting pass, which marks it.
bool checkOne(Database& db, const Config& c, const Item& item, Notices& said)
{
    const std::optional<Document> d = c.find(db, item);
    if (!d) {
        said.add(QStringLiteral("Document ID: ") + item.documentId + QStringLiteral(" no longer exists."), {}, c.vanishedSeverity);
        return false;
    }
    if (d->posted || DocumentLeases::heldElsewhere(db, c.documentTable, d->number))
        return true;
    if (d->party.isEmpty()) {
        said.add(c.emptyPartyMessage, {}, Notice::Severity::Warning);
        return false;
    }
    return !c.check || c.check(db, *d, said);
}

// What a step of the run is on, for its progress window.
QString onText(const QString& doing, const Item& item)
{
    return QStringLiteral("%1 %2 %3 of %4").arg(doing, item.documentType, item.documentId, item.party);
}

enum class CheckPass { Passed, Failed, Stopped };

// The check pass: the documents that fail it, in run order (marked "Error" in the list). Failed when the
// run stops there: a document failed and the side does not leave failed ones. Stopped when asked to stop
// between two documents: nothing is posted then.
CheckPass checkAll(Database& db, const Config& c, const QList<Item>& items, Notices& said, QList<Item>& failed, const ProgressFn& progress,
                   const ProgressOnFn& on)
{
    const int total = int(items.size());
    int done = 0;
    for (const Item& item : items) {
        ReportOn(on, onText(QStringLiteral("Checking"), item));
        if (!ReportProgress(progress, done++, total))
            return CheckPass::Stopped;
        if (checkOne(db, c, item, said))
            continue;
        if (!c.leavesFailedChecks)
            return CheckPass::Failed;
        Item left = item;
        left.status = QString::fromLatin1(kError);
        writeStatus(db, c, left.rowId, left.status);
        failed << left;
    }
    return CheckPass::Passed;
}

bool contains(const QList<Item>& items, int rowId)
{
    return std::any_of(items.begin(), items.end(), [rowId](const Item& i) { return i.rowId == rowId; });
}

// A failure of the surroundings is said in its own words, once; the log (which may meet the same
// failure) is written silently.
// partway: documents of the run may have posted before the failure, and stay posted.
void stopsTheRun(const Config& c, const DbError& e, Notices& said, bool partway)
{
    Notices logged;
    Utility_Module::LogError(c.label, QStringLiteral("cmdClick"), e, true, logged);
    said.add(e.postingText(partway), QStringLiteral("Error"), Notice::Severity::Critical);
}

} // namespace

QString ListSql(const Config& config)
{
    return QStringLiteral("SELECT %1 FROM [%2] ORDER BY [Row ID]").arg(itemColumns(config), config.table);
}

int Load(Database& db, const Config& config, bool keepStatuses)
{
    ensureTables(db, config);
    Transaction tx(db);
    QList<QSqlRecord> kept;
    if (keepStatuses)
        kept = db.rows(QStringLiteral("SELECT [Document No], [Document Type], [Status] FROM [%1] WHERE COALESCE([Status], '') <> ''")
                           .arg(config.table));
    db.exec(QStringLiteral("DELETE FROM [%1]").arg(config.table));
    const int listed = db.exec(QStringLiteral("INSERT INTO [%1] ([Document No], [Document ID], [%2], [Document Type], [Date], [Amount]) ")
                                   .arg(config.table, config.partyColumn)
                               + config.source);
    putBackStatuses(db, config, kept);
    // A document open at another workstation is shown, not offered for posting.
    const QHash<qlonglong, QString> held = DocumentLeases::heldElsewhere(db, config.documentTable);
    for (auto it = held.begin(); it != held.end(); ++it)
        db.exec(QStringLiteral("UPDATE [%1] SET [Post YN] = 0, [Status] = ? WHERE [Document No] = ?").arg(config.table),
                {QString::fromLatin1(kInUse), it.key()});
    tx.commit();
    return listed;
}

void SetTick(Database& db, const Config& config, int rowId, bool post)
{
    db.exec(QStringLiteral("UPDATE [%1] SET [Post YN] = ? WHERE [Row ID] = ?").arg(config.table), {post ? 1 : 0, rowId});
}

QList<Item> Rows(Database& db, const Config& config, bool tickedOnly)
{
    ensureTables(db, config);
    QList<Item> out;
    const QString sql = tickedOnly ? QStringLiteral("SELECT %1 FROM [%2] ORDER BY [Row ID]").arg(itemColumns(config), config.tickedView)
                                   : ListSql(config);
    for (const QSqlRecord& r : db.rows(sql)) {
        Item i;
        i.rowId = r.value(0).toInt();
        i.post = DbValue::toFlag(r.value(1));
        i.documentNo = r.value(2).toInt();
        i.documentId = text(r.value(3));
        i.party = text(r.value(4));
        i.documentType = text(r.value(5));
        i.date = DbValue::toDate(r.value(6));
        i.amount = Money::fromStored(r.value(7));
        i.status = text(r.value(8));
        out << i;
    }
    return out;
}

RunResult Run(Database& db, const Config& config, const ProgressFn& progress, const ProgressOnFn& on)
{
    RunResult result;
    QList<Item> items;
    QList<Item> failed;
    CheckPass checked = CheckPass::Passed;
    try {
        items = Rows(db, config, true);
        if (items.isEmpty()) {
            result.notices.add(QStringLiteral("No transactions are selected to post."), {}, Notice::Severity::Information);
            result.outcome = RunResult::Outcome::NothingSelected;
            return result;
        }
        if (config.beforeChecks)
            config.beforeChecks(db, items);
        checked = checkAll(db, config, items, result.notices, failed, progress, on);
        if (checked == CheckPass::Failed) {
            result.outcome = RunResult::Outcome::StoppedInCheck;
            return result;
        }
    } catch (const DbError& e) {
        // A document that cannot be checked is not posted, nor are the others.
        if (e.isEnvironmental())
            stopsTheRun(config, e, result.notices, false);
        else
            Utility_Module::LogError(config.label, config.checkProcedure, e, true, result.notices);
        result.outcome = RunResult::Outcome::StoppedInCheck;
        return result;
    } catch (const std::exception& e) {
        Utility_Module::LogError(config.label, config.checkProcedure, e, true, result.notices);
        result.outcome = RunResult::Outcome::StoppedInCheck;
        return result;
    }
    result.items = failed;
    // Stopped while checking: nothing is posted, and every document not left by the check is named.
    bool stopped = checked == CheckPass::Stopped;
    bool failedSurroundings = false;
    const int total = int(items.size());
    int done = 0;
    for (Item item : items) {
        if (contains(failed, item.rowId)) {
            ++done;
            continue;
        }
        // Asked to stop between documents: those posted stay posted, the rest are left whole.
        if (!stopped) {
            ReportOn(on, onText(QStringLiteral("Posting"), item));
            if (!ReportProgress(progress, done, total))
                stopped = true;
        }
        ++done;
        if (stopped) {
            item.status = QString::fromLatin1(kStopped);
            // The list shows why the document is still there, where the list can still be written.
            if (!failedSurroundings) {
                try {
                    writeStatus(db, config, item.rowId, item.status);
                } catch (const DbError&) {
                    failedSurroundings = true;
                }
            }
            result.items << item;
            continue;
        }
        try {
            postOne(db, config, item, result.notices);
        } catch (const DbError& e) {
            if (e.isEnvironmental()) {
                // The rest would meet the same failure: they are left unposted, and named.
                stopsTheRun(config, e, result.notices, true);
                item.status = QString::fromLatin1(kStopped);
                stopped = true;
                failedSurroundings = true;
            } else {
                Utility_Module::LogError(config.label, QStringLiteral("cmdClick"), e, true, result.notices);
                item.status = QString::fromLatin1(kError);
            }
        } catch (const std::exception& e) {
            Utility_Module::LogError(config.label, QStringLiteral("cmdClick"), e, true, result.notices);
            item.status = QString::fromLatin1(kError);
        }
        result.items << item;
    }
    return result;
}

namespace {

struct Group {
    QString what;
    QStringList ids;
};

// What the run did, by outcome, in the order the bookkeeper reads them: the posted first, then each kind
// of document left.
QList<Group> groups(const RunResult& result)
{
    QStringList posted, inUse, already, refused, zero, stopped;
    for (const Item& i : result.items) {
        if (i.status == QLatin1String(kPosted))
            posted << i.documentId;
        else if (i.status == QLatin1String(kStopped))
            stopped << i.documentId;
        else if (i.status == QLatin1String(kInUse))
            inUse << (i.inUseAt.isEmpty() ? i.documentId : i.documentId + QStringLiteral(" (at ") + i.inUseAt + QLatin1Char(')'));
        else if (i.status == QLatin1String(kAlreadyPosted))
            already << i.documentId;
        else if (i.status.isEmpty())
            zero << i.documentId;
        else
            refused << i.documentId;
    }
    QList<Group> out{{QStringLiteral("Posted"), posted}};
    const std::pair<const char*, QStringList*> left[] = {
        {"Not posted, open for editing at another workstation", &inUse},
        {"Already posted elsewhere", &already},
        {"Not posted, refused", &refused},
        {"Not posted, $0.00 amount", &zero},
        {"Not posted, the run stopped", &stopped},
    };
    for (const auto& [what, ids] : left)
        if (!ids->isEmpty())
            out << Group{QString::fromLatin1(what), *ids};
    return out;
}

} // namespace

QString Counts(const RunResult& result)
{
    const QLocale locale;
    const QList<Group> all = groups(result);
    QStringList out;
    if (all.first().ids.isEmpty())
        out << QStringLiteral("Nothing was posted.");
    else
        out << QStringLiteral("Posted: %1 of %2").arg(locale.toString(all.first().ids.size()), locale.toString(result.items.size()));
    // The documents left are named in the message itself, the first few of them: the bookkeeper goes
    // to them next.
    constexpr qsizetype kNamed = 10;
    for (qsizetype g = 1; g < all.size(); ++g) {
        const QStringList& ids = all[g].ids;
        QString named = ids.mid(0, kNamed).join(QStringLiteral(", "));
        if (ids.size() > kNamed)
            named += QStringLiteral(" and %1 more").arg(locale.toString(ids.size() - kNamed));
        out << QStringLiteral("%1: %2 (%3)").arg(all[g].what, locale.toString(ids.size()), named);
    }
    return out.join(QLatin1Char('\n'));
}

QString Summary(const RunResult& result)
{
    QStringList out;
    for (const Group& g : groups(result)) {
        if (g.ids.isEmpty())
            out << QStringLiteral("Nothing was posted.");
        else
            out << QStringLiteral("%1 (%2): %3").arg(g.what).arg(g.ids.size()).arg(g.ids.join(QStringLiteral(", ")));
    }
    return out.join(QLatin1Char('\n'));
}

} // namespace BatchRun
