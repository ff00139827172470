// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "inventory/engine/InventoryPosting.h"

#include "posting/ItemRows.h"

#include "companydata/CompanySettings.h"
#include "inventory/engine/Inventory_Module.h"
#include "platform/db/Clock.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "posting/LedgerMessages.h"
#include "posting/Utility_Module.h"
#include "posting/Validation_Module.h"

#include <QSqlRecord>

namespace InventoryPosting {

// Supplies the steps that inventory postings are put together from: choosing the date, testing its
// period, reading items under a hold, claiming the document and turning failures into notices. A
// routine runs inside guarded(), which gives it a shared notice list and catches what it throws.
// The company row and the item rows are held before they are read, so the figures a posting
// calculates from are those it later replaces. Refusals travel as an outcome with ok false, not as
// exceptions.
QDate postingDate(const CompanySettings& company, const QVariant& documentDate)
{
    if (company.glPostByDate() == 1)
        return Clock::today();
    return DbValue::toDate(documentDate);
}

CompanyRow readCompanyHeld(Database& db)
{
    // Held before the row is read, as every ledger posting does: the read then sees a close committed
    // while the hold waited.
    FiscalPeriods::hold(db);
    // Without a stored company row the defaults stand and periods stays empty, which periodRefusal
    // passes on to the lookup.
    CompanyRow row;
    if (const std::optional<CompanySettings> stored = CompanySettings::read(db)) {
        row.settings = *stored;
        row.periods = FiscalPeriods::of(*stored);
    }
    return row;
}

std::optional<QString> periodRefusal(const CompanyRow& company, const QDate& date, Notices& said)
{
    // An invalid date goes to the lookup as an empty variant, not as a variant holding an invalid
    // date.
    const Validation_Module::PeriodOutcome p = Validation_Module::PeriodOf(company.periods, date.isValid() ? QVariant(date) : QVariant());
    said.add(p.notices);
    // An empty text is still a refusal: callers must test whether the optional holds a value, not
    // whether the text is empty. refuse() then adds no second message to the one already in
    // `said`.
    if (!p.ok)
        return QString();
    if (p.closed == -1)
        return LedgerMessages::kClosedPeriod;
    return std::nullopt;
}

std::optional<Stock> takeStock(Database& db, const QString& itemId)
{
    if (itemId.trimmed().isEmpty())
        return std::nullopt;
    // The hold comes before the read; otherwise another posting could change the quantity or
    // average in between, and its change would be overwritten.
    ItemRows::hold(db, itemId);
    const QSqlRecord r = db.recordOf(QStringLiteral(
                                         "SELECT [INV ITEM Id], [INV ITEM Qty On Hand], [INV ITEM Average Cost], "
                                         "[INV ITEM Cost of Sales Account], [INV ITEM Last Cost], [INV ITEM Inventory Account], ")
                                         + ItemRows::kKeepsStockColumn
                                         + QStringLiteral(" FROM [INV Items] WHERE LOWER([INV ITEM Id]) = LOWER(?)"),
                                     {itemId});
    if (r.isEmpty())
        return std::nullopt;
    Stock s;
    // The ID is taken from the row because the lookup ignores case and the caller's spelling may
    // differ.
    s.id = r.value(0).toString();
    s.onHand = r.isNull(1) ? 0.0 : r.value(1).toDouble();
    s.average = Money::fromStored(r.value(2));
    s.cogsAccount = r.value(3).toString().trimmed();
    s.last = Money::fromStored(r.value(4));
    s.inventoryAccount = r.value(5).toString().trimmed();
    s.keepsStock = r.value(6).toInt() != 0;
    return s;
}

void beforeTransaction(Database& db)
{
    FaultSeam::reach(db, Inventory_Module::kPostingFaultPoint, 0);
}

bool claim(Database& db, const QString& table, const QString& keyField, const QString& postedField, int documentNo)
{
    // Test and mark are one statement, so two postings of the same document cannot both succeed:
    // the second finds the flag set, changes 0 rows and gets false. An empty flag counts as not
    // posted.
    return db.exec(QStringLiteral("UPDATE [%1] SET [%2] = 1 WHERE [%3] = ? AND COALESCE([%2], 0) = 0").arg(table, postedField, keyField),
                   {documentNo})
           == 1;
}

PostingOutcome refuse(const QString& message)
{
    PostingOutcome o;
    if (!message.isEmpty())
        o.notices.add(message, kTitle);
    return o;
}

PostingOutcome posted()
{
    PostingOutcome o;
    o.ok = true;
    return o;
}

PostingOutcome guarded(const QString& procName, const std::function<PostingOutcome(Notices& said)>& routine)
{
    const QString label = QStringLiteral("Inventory Module");
    // Declared outside the try, so notices gathered before an exception are not lost with the
    // routine.
    Notices said;
    PostingOutcome outcome;
    try {
        // When the routine throws, this assignment does not happen and outcome keeps its default,
        // ok false.
        outcome = routine(said);
    } catch (const std::overflow_error&) {
        // This handler must stand before the one for std::exception, its base class, or an amount
        // too large would be logged as a failure instead of refused.
        outcome = refuse(LedgerMessages::kAmountOutOfRange);
    } catch (const DbError& e) {
        // A failure of the surroundings (a lost server, a full disk) is said in a posting's words: nothing
        // was posted and the same posting may go through once the cause is gone. The log keeps the
        // driver's words (on this machine when the company cannot take them).
        Utility_Module::LogError(label, procName, e, e.isEnvironmental(), outcome.notices);
        if (e.isEnvironmental())
            outcome.notices.add(e.postingText(), QStringLiteral("Error"), Notice::Severity::Critical);
    } catch (const std::exception& e) {
        Utility_Module::LogError(label, procName, e, false, outcome.notices);
    }
    // What the routine said goes in front, so a period warning is read before the refusal or error
    // that followed it.
    outcome.notices.list = said.list + outcome.notices.list;
    return outcome;
}

} // namespace InventoryPosting
