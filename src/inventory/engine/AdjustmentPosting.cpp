// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "inventory/engine/Inventory_Module.h"

#include "companydata/CompanySettings.h"
#include "inventory/engine/InventoryCosting.h"
#include "inventory/engine/InventoryPosting.h"
#include "platform/db/CompanyDb.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "posting/GLPosting.h"
#include "posting/ItemRows.h"
#include "posting/LedgerMessages.h"
#include "posting/LedgerSources.h"
#include "posting/Utility_Module.h"

#include <QSqlRecord>
#include <stdexcept>

namespace Inventory_Module {

namespace {

using namespace InventoryPosting;

const QString kProc = QStringLiteral("PostAdjustment");
const QString kGLWriteError = QStringLiteral("An error occurred writing GL Transaction!");

QSqlRecord readHeader(Database& db, int documentNo)
{
    return db.recordOf(QStringLiteral("SELECT [INV ADJ Ext Document No], [INV ADJ Type], [INV ADJ Date], [INV ADJ Reason], "
                                      "[INV ADJ Post To GL YN], [INV ADJ Posted YN] FROM [INV Adjustment] WHERE [INV ADJ Document No] = ?"),
                       {documentNo});
}

QString adjustmentNotFound(int documentNo)
{
    return QStringLiteral("Inventory adjustment # %1 was not found.").arg(documentNo);
}

struct Result {
    // Why nothing was posted, before the ledger was reached (empty: the period lookup has said why).
    std::optional<QString> refusal;
    std::optional<GLPosting::Outcome> ledger; // the ledger's answer, when an entry was posted
    bool ok = false;
};

// The stock changes and the ledger entry, inside the caller's transaction.
Result write(Database& db, int documentNo, const QSqlRecord& header, const QDate& date, const CompanyRow& company)
{
    Result r;
    Writes writes(db);
    writes.next();
    if (!claim(db, QStringLiteral("INV Adjustment"), QStringLiteral("INV ADJ Document No"), QStringLiteral("INV ADJ Posted YN"),
               documentNo)) {
        r.refusal = LedgerMessages::kDuplicatePosting;
        return r;
    }
    const QString ext = header.value(0).toString();
    // Only the exact word is an increase; any other type takes stock out.
    const bool increasing = header.value(1).toString() == QLatin1String("Increase");
    const bool toLedger = DbValue::toFlag(header.value(4));
    GLPosting entry;
    const QList<QSqlRecord> lines = db.rows(QStringLiteral("SELECT [INV ADJD Item ID], [INV ADJD Adjusted Qty], [INV ADJD Cost], "
                                                           "[INV ADJD Posting Account] FROM [INV Adjustment Detail] "
                                                           "WHERE [INV ADJD Document No] = ? ORDER BY [INV ADJD ID]"),
                                            {documentNo});
    for (const QSqlRecord& line : lines) {
        const QString itemId = line.value(0).toString();
        if (itemId.trimmed().isEmpty())
            continue;
        const double q = line.isNull(1) ? 0.0 : line.value(1).toDouble();
        const Money c = Money::fromStored(line.value(2));
        const std::optional<Stock> stock = takeStock(db, itemId);
        if (!stock) {
            r.refusal = QStringLiteral("The item \"%1\" of this adjustment is not in the item list.").arg(itemId.trimmed());
            return r;
        }
        // The ledger moves by what the stock's value changed by: a decrease takes out of it no more than
        // the units have in stock (the rest of q x c would be booked to cost of sales and back again),
        // and one that empties the stock takes all its value.
        Money average, value;
        bool increase = increasing;
        if (increase) {
            const StockCosting::Incoming in = StockCosting::takeIn(stock->onHand, stock->average, q, c);
            average = in.average;
            value = in.stockChange;
        } else {
            const StockCosting::Outgoing out = StockCosting::takeOut(stock->onHand, stock->average, q, c);
            average = out.average;
            value = out.taken;
        }
        // A service holds no stock, so none of its value moves either.
        if (!stock->keepsStock)
            value = Money();
        writes.next();
        db.exec(QStringLiteral("UPDATE [INV Items] SET [INV ITEM Qty On Hand] = ?, [INV ITEM Average Cost] = ?, [INV ITEM Last Cost] = ? "
                               "WHERE [INV ITEM Id] = ?"),
                {ItemRows::onHandAfter(stock->onHand, increasing ? q : -q, stock->keepsStock), average.toVariant(), c.toVariant(),
                 stock->id});
        if (!toLedger || value.isZero())
            continue;
        const QString account = line.value(3).toString();
        const QString cogs = stock->cogsAccount.isEmpty() ? company.settings.salesCOGSAcct() : stock->cogsAccount;
        if (value < Money()) {
            // Stock below zero brought back at a new cost, or taken further below at one: the value went
            // the other way.
            increase = !increase;
            value = -value;
        }
        if (increase) {
            entry.debit(account, value);
            entry.credit(cogs, value);
        } else {
            entry.debit(cogs, value);
            entry.credit(account, value);
        }
    }
    // Lines worth nothing (opening stock of an item that has no cost yet) stage nothing: their stock is
    // posted, and with nothing of value no ledger entry is written.
    if (toLedger && !entry.isEmpty()) {
        GLPosting::Header h = LedgerSources::InventoryAdjustment.header(ext, header.value(3).toString(), QStringLiteral("INVADJ ") + ext);
        h.source = h.description;
        writes.next();
        r.ledger = entry.postInCallersTransaction(db, h, date, *company.periods);
        if (!*r.ledger)
            return r;
    }
    r.ok = true;
    return r;
}

} // namespace

PostingOutcome PostAdjustment(Database& db, int documentNo)
{
    return guarded(kProc, [&](Notices& said) -> PostingOutcome {
        const QSqlRecord header = readHeader(db, documentNo);
        if (header.isEmpty())
            return refuse(adjustmentNotFound(documentNo));
        if (DbValue::toFlag(header.value(5)))
            return refuse(LedgerMessages::kDuplicatePosting);

        beforeTransaction(db);
        Result r;
        {
            Transaction tx(db, Transaction::Mode::Immediate);
            // The period is tested in the transaction, held till it ends, and on what is stored now; the
            // ledger entry is placed by the same periods.
            const CompanyRow company = readCompanyHeld(db);
            const QSqlRecord current = readHeader(db, documentNo);
            if (current.isEmpty()) {
                r.refusal = adjustmentNotFound(documentNo);
            } else {
                const QDate date = postingDate(company.settings, current.value(2));
                r.refusal = periodRefusal(company, date, said);
                if (!r.refusal)
                    r = write(db, documentNo, current, date, company);
            }
            if (r.ok)
                tx.commit();
        }
        if (r.ok)
            return posted();
        if (r.refusal)
            return refuse(*r.refusal);
        PostingOutcome o;
        o.notices.add(r.ledger->message, QStringLiteral("Error"), Notice::Severity::Critical);
        o.notices.add(kGLWriteError, QStringLiteral("Error"));
        return o;
    });
}

PostingOutcome PostAdjustment(int documentNo)
{
    return PostAdjustment(CompanyDb::db(), documentNo);
}

} // namespace Inventory_Module
