// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "inventory/engine/Inventory_Module.h"

#include "companydata/CompanySettings.h"
#include "inventory/engine/InventoryCosting.h"
#include "inventory/engine/InventoryPosting.h"
#include "inventory/engine/ProductionLedger.h"
#include "platform/db/CompanyDb.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "posting/DocumentPosting.h"
#include "posting/ItemRows.h"
#include "posting/LedgerMessages.h"
#include "posting/LedgerSources.h"
#include "posting/StockCosting.h"
#include "posting/Utility_Module.h"

#include <QSqlRecord>
#include <stdexcept>

namespace Inventory_Module {

namespace {

using namespace InventoryPosting;

const QString kProductionProc = QStringLiteral("PostProduction2");
const QString kLedgerRefused = QStringLiteral("The ledger did not take the entry of this production.");

QSqlRecord readProductionHeader(Database& db, int documentNo)
{
    return db.recordOf(QStringLiteral(
                           "SELECT [INV PRO Ext Document No], [INV PRO Date], [INV PRO Posted YN], [INV PRO Memo] FROM [INV Production] "
                           "WHERE [INV PRO Document No] = ?"),
                       {documentNo});
}

QString notFound(int documentNo)
{
    return QStringLiteral("Production document # %1 was not found.").arg(documentNo);
}

QString missingItem(const QString& id)
{
    return QStringLiteral("The item \"%1\" of this production is not in the item list.").arg(id.trimmed());
}

// A build's unit cost from what its components went out at: one assembly's share when any are built.
Money unitOfBuild(Money extended, double n, Money otherwise)
{
    return n > 0 ? InventoryCosting::dividedBy(extended, n) : otherwise;
}

// Where a build's cost difference goes: the assembly's cost of sales account, else the company's.
ProductionLedger::Account costAccount(const CompanySettings& company, const Stock& assembly)
{
    if (!assembly.cogsAccount.isEmpty())
        return {assembly.cogsAccount, DocumentPosting::itemBox("GL Cost Of Sales Account", assembly.id)};
    return {company.salesCOGSAcct(), DocumentPosting::salesSetupBox("GL Sales Cogs Account")};
}

// The ledger entry that moves the stock's value between inventory accounts, dated `date`; nothing
// when every build stays within one account. Empty when done, else why nothing may be posted.
QString postTransfers(Database& db, const ProductionLedger::Transfers& transfers, const QSqlRecord& header, const QDate& date,
                      const CompanyRow& company, Writes& writes)
{
    const QList<DocumentPosting::StagedLine> lines = transfers.lines();
    if (lines.isEmpty())
        return {};
    if (QString why = DocumentPosting::checkLines(db, lines); !why.isEmpty())
        return why;
    const QString ext = header.value(0).toString();
    GLPosting::Header h = LedgerSources::InventoryProduction.header(ext, header.value(3).toString(), QStringLiteral("INVPRO ") + ext);
    h.source = h.description;
    writes.next();
    const DocumentPosting::WriteResult entry = DocumentPosting::postEntry(db, lines, h, date,
                                                                          company.periods ? &*company.periods : nullptr);
    if (entry.ok)
        return {};
    return entry.message.isEmpty() ? kLedgerRefused : entry.message;
}

// The assemblies up and their components down, with a history row per component, and the ledger entry
// of the value moved between inventory accounts; inside the caller's transaction. Empty when done, else
// why nothing may be posted.
QString writeProduction(Database& db, int documentNo, const QSqlRecord& header, const QDate& ledgerDate, const CompanyRow& company)
{
    Writes writes(db);
    writes.next();
    if (!claim(db, QStringLiteral("INV Production"), QStringLiteral("INV PRO Document No"), QStringLiteral("INV PRO Posted YN"),
               documentNo))
        return LedgerMessages::kDuplicatePosting;
    const QString ext = header.value(0).toString();
    const QVariant date = header.value(1);
    ProductionLedger::Transfers transfers;
    const QList<QSqlRecord> lines = db.rows(QStringLiteral("SELECT [INV PROD Item ID], [INV PROD Quantity], [INV PROD Cost], "
                                                           "[INV PROD Ext Cost], [INV PROD ID] FROM [INV Production Detail] "
                                                           "WHERE [INV PROD Document No] = ? ORDER BY [INV PROD ID]"),
                                            {documentNo});
    for (const QSqlRecord& line : lines) {
        const QString assemblyId = line.value(0).toString();
        if (assemblyId.trimmed().isEmpty())
            continue;
        const double n = line.isNull(1) ? 0.0 : line.value(1).toDouble();
        const std::optional<Stock> assembly = takeStock(db, assemblyId);
        if (!assembly)
            return missingItem(assemblyId);
        const ProductionLedger::Account into = ProductionLedger::inventoryAccount(company.settings, assembly->id,
                                                                                  assembly->inventoryAccount);
        // The bill of materials as it stands now, not as the production window last saw it. The
        // components' rows are held and their costs read before anything of the line is written.
        struct Used {
            Stock stock;
            double qty;
        };
        QList<Used> used;
        Money components;
        for (const KitRow& k : FlattenAssembly(db, assembly->id)) {
            const std::optional<Stock> component = takeStock(db, k.component);
            if (!component)
                return missingItem(k.component);
            used << Used{*component, n * k.quantity};
            // Components leave at their average: their stock's value falls by what they take with them. A
            // service (work put into the build) holds no stock: its cost, booked when it was bought, goes
            // into the assembly's.
            if (component->keepsStock) {
                const Money value = -StockCosting::valueChange(component->onHand, component->average, -n * k.quantity);
                components = StockCosting::checkedSum(components, value);
                transfers.add(ProductionLedger::inventoryAccount(company.settings, component->id, component->inventoryAccount), into,
                              value);
            } else {
                const Money value = StockCosting::valueOf(n * k.quantity, component->average);
                components = StockCosting::checkedSum(components, value);
                transfers.add(costAccount(company.settings, *component), into, value);
            }
        }
        // The assembly comes into stock at what its components go out at, as a receipt would, so that
        // the stock keeps its value; without a bill of materials the line's own cost stands.
        Money cost = Money::fromStored(line.value(2));
        Money extended = line.isNull(3) ? cost.times(n) : Money::fromStored(line.value(3));
        if (!used.isEmpty()) {
            extended = components;
            cost = unitOfBuild(extended, n, cost);
        }
        const Money average = InventoryCosting::averageAfterBuild(assembly->onHand, assembly->average, n, extended, cost);
        if (assembly->keepsStock) {
            // The assembly's stock rises by what its value became; what the components brought beyond
            // that (the average kept in whole cents, stock below zero valued anew) is a cost difference.
            // Built of no components, the whole rise comes from cost of sales, as an adjustment's does.
            const Money added = StockCosting::checkedSum(StockCosting::valueOf(assembly->onHand + n, average),
                                                         -StockCosting::valueOf(assembly->onHand, assembly->average));
            transfers.add(into, costAccount(company.settings, *assembly), StockCosting::checkedSum(components, -added));
        }
        Money last = assembly->last;
        if (n > 0 && cost > Money())
            last = cost;
        writes.next();
        db.exec(QStringLiteral("UPDATE [INV Items] SET [INV ITEM Qty On Hand] = ?, [INV ITEM Average Cost] = ?, [INV ITEM Last Cost] = ? "
                               "WHERE [INV ITEM Id] = ?"),
                {ItemRows::onHandAfter(assembly->onHand, n, assembly->keepsStock), average.toVariant(), last.toVariant(), assembly->id});
        if (!used.isEmpty())
            db.exec(QStringLiteral(
                        "UPDATE [INV Production Detail] SET [INV PROD Cost] = ?, [INV PROD Ext Cost] = ? WHERE [INV PROD ID] = ?"),
                    {cost.toVariant(), extended.toVariant(), line.value(4)});
        for (const Used& u : used) {
            // A component met twice is taken from what the first time left.
            const std::optional<Stock> component = takeStock(db, u.stock.id);
            writes.next();
            db.exec(QStringLiteral("UPDATE [INV Items] SET [INV ITEM Qty On Hand] = ? WHERE [INV ITEM Id] = ?"),
                    {ItemRows::onHandAfter(component->onHand, -u.qty, component->keepsStock), component->id});
            writes.next();
            db.exec(QStringLiteral(
                        "INSERT INTO [INV History] ([INV HIST Document No], [INV HIST Type], [INV HIST Date], [INV HIST Item ID], "
                        "[INV HIST Quantity], [INV HIST Cost]) VALUES (?, 'Production', ?, ?, ?, ?)"),
                    {ext, date, component->id, -u.qty, u.stock.average.toVariant()});
        }
    }
    return postTransfers(db, transfers, header, ledgerDate, company, writes);
}

} // namespace

std::optional<BuildCost> BuildCostOf(Database& db, const QString& assemblyId, double n)
{
    const QList<KitRow> kit = assemblyId.trimmed().isEmpty() ? QList<KitRow>() : FlattenAssembly(db, assemblyId);
    if (kit.isEmpty())
        return std::nullopt;
    // Nothing built yet: what one assembly takes.
    const double built = n > 0 ? n : 1.0;
    Money components;
    for (const KitRow& k : kit) {
        if (!k.listed)
            continue;
        const Money average = Money::fromStored(
            db.scalar(QStringLiteral("SELECT [INV ITEM Average Cost] FROM [INV Items] WHERE LOWER([INV ITEM Id]) = LOWER(?)"),
                      {k.component}));
        components = StockCosting::checkedSum(components, average.times(built * k.quantity));
    }
    if (n > 0)
        return BuildCost{unitOfBuild(components, n, {}), components};
    return BuildCost{components, Money()};
}

PostingOutcome PostProduction2(Database& db, int documentNo)
{
    return guarded(kProductionProc, [&](Notices& said) -> PostingOutcome {
        const QSqlRecord header = readProductionHeader(db, documentNo);
        if (header.isEmpty())
            return refuse(notFound(documentNo));
        if (DbValue::toFlag(header.value(2)))
            return refuse(LedgerMessages::kDuplicatePosting);

        beforeTransaction(db);
        std::optional<QString> refusal;
        {
            Transaction tx(db, Transaction::Mode::Immediate);
            // The period is tested in the transaction, held till it ends, and on what is stored now.
            const CompanyRow company = readCompanyHeld(db);
            const QSqlRecord current = readProductionHeader(db, documentNo);
            if (current.isEmpty()) {
                refusal = notFound(documentNo);
            } else {
                const QDate date = postingDate(company.settings, current.value(1));
                refusal = periodRefusal(company, date, said);
                if (!refusal) {
                    if (const QString why = writeProduction(db, documentNo, current, date, company); !why.isEmpty())
                        refusal = why;
                }
            }
            if (!refusal)
                tx.commit();
        }
        return refusal ? refuse(*refusal) : posted();
    });
}

PostingOutcome PostProduction2(int documentNo)
{
    return PostProduction2(CompanyDb::db(), documentNo);
}

} // namespace Inventory_Module
