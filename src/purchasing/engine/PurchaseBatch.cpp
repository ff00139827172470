// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "purchasing/engine/PurchaseBatch.h"

#include "platform/db/Database.h"
#include "posting/DocumentPosting.h"
#include "purchasing/engine/Purchasing_Module.h"

#include <QSqlRecord>

namespace PurchaseBatch {

namespace {

// Written into the view's text by ensureSource. A kind added here also needs an answer from
// kindOfType, or the post step gives no result for its documents.
const QString kKinds = QStringLiteral("('Receiving', 'Voucher', 'Credit Memo', 'RMA')");

void ensureSource(Database& db)
{
    // A temporary view lasts as long as the connection, so it is made once. It reads the live
    // table, so later loads see new documents without rebuilding it. A NULL posted flag counts as
    // unposted, and the kinds are put into the text because a view's definition takes no bound
    // values.
    if (!db.relationExists(QStringLiteral("projAPBatch")))
        db.exec(QStringLiteral("CREATE TEMP VIEW [projAPBatch] AS SELECT [AP PO Document No], [AP PO Ext Document No], [AP PO Vendor ID], "
                               "[AP PO Document Type], [AP PO Date], [AP PO Total Amount] FROM [AP Purchase] "
                               "WHERE COALESCE([AP PO Posted YN], 0) = 0 AND [AP PO Document Type] IN %1")
                    .arg(kKinds));
}

// The row's own document: its key and its kind, so that two documents of different kinds sharing an
// external number are never mixed up.
std::optional<BatchRun::Document> findDocument(Database& db, const Item& item)
{
    // Both key and kind must match: a document whose kind changed since it was listed is answered
    // like one that is gone.
    const QSqlRecord r = db.recordOf(QStringLiteral(
                                         "SELECT [AP PO Document No], [AP PO Document Type], [AP PO Vendor ID], [AP PO Posted YN], "
                                         "[AP PO Subtotal] FROM [AP Purchase] WHERE [AP PO Document No] = ? "
                                         "AND [AP PO Document Type] = ?"),
                                     {item.documentNo, item.documentType});
    if (r.isEmpty())
        return std::nullopt;
    // The positions follow the SELECT above. The amount taken here is the subtotal, while the list
    // shows the total amount.
    return BatchRun::Document{r.value(0).toInt(), r.value(1).toString(), DocumentPosting::textValue(r.value(2)),
                              DbValue::toFlag(r.value(3)), Money::fromStored(r.value(4))};
}

const BatchRun::Config& config()
{
    // Built once, on the first call, and kept for the program's run, so it must hold nothing that
    // belongs to a single connection; the database comes in as a parameter of the hooks.
    static const BatchRun::Config c = [] {
        BatchRun::Config k;
        k.label = QStringLiteral("AP Batch Posting");
        k.table = QStringLiteral("SYS Purchase Batch");
        k.tickedView = QStringLiteral("projAPBatch1");
        k.partyColumn = QStringLiteral("Vendor ID");
        k.documentTable = QStringLiteral("AP Purchase");
        k.source = QStringLiteral(
            "SELECT [AP PO Document No], [AP PO Ext Document No], [AP PO Vendor ID], [AP PO Document Type], [AP PO Date], "
            "[AP PO Total Amount] FROM [projAPBatch] ORDER BY [AP PO Document No]");
        // k.source selects from [projAPBatch], which exists on a connection only after
        // ensureSource has run there.
        k.prepareSource = &ensureSource;
        k.emptyPartyMessage = QStringLiteral("Vendor ID is empty");
        k.vanishedSeverity = Notice::Severity::Information;
        k.zeroSeverity = Notice::Severity::Warning;
        k.checkProcedure = QStringLiteral("cmdClick");
        k.find = &findDocument;
        k.postedSql = QStringLiteral("SELECT [AP PO Posted YN] FROM [AP Purchase] WHERE [AP PO Document No] = ?");
        // The posting sets the document's posted flag itself, in its own transaction's savepoint.
        k.post = [](Database& db, const BatchRun::Document& d, Notices& said) -> std::optional<bool> {
            // A type without a kind answers nullopt, which differs from false: false means that
            // the posting service was asked and did not post.
            const std::optional<Purchasing_Module::Kind> kind = Purchasing_Module::kindOfType(d.type);
            if (!kind)
                return std::nullopt;
            const Purchasing_Module::Outcome out = Purchasing_Module::Post(db, *kind, d.number, false);
            // The notices are passed on before the result is looked at, so the reasons of a
            // refused document are kept as well.
            said.add(out.notices);
            return out.posted;
        };
        return k;
    }();
    return c;
}

} // namespace

QString ListSql()
{
    return BatchRun::ListSql(config());
}

// The functions from here down pass the same config() on, so listing, ticking and posting agree on
// table, view and columns.
int Load(Database& db, bool keepStatuses)
{
    return BatchRun::Load(db, config(), keepStatuses);
}

void SetTick(Database& db, int rowId, bool post)
{
    BatchRun::SetTick(db, config(), rowId, post);
}

QList<Item> Rows(Database& db, bool tickedOnly)
{
    return BatchRun::Rows(db, config(), tickedOnly);
}

// Works on the stored list and its ticks, so Load and SetTick must have done their part on this
// same connection.
RunResult Run(Database& db, const ProgressFn& progress, const ProgressOnFn& on)
{
    return BatchRun::Run(db, config(), progress, on);
}

} // namespace PurchaseBatch
