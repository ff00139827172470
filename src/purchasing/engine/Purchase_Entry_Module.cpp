// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "purchasing/engine/Purchase_Entry_Module.h"

#include "companydata/ErrorLog.h"
#include "companydata/SessionValues.h"
#include "platform/db/Clock.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/RowHold.h"
#include "platform/db/Transaction.h"
#include "posting/ItemRows.h"
#include "posting/Utility_Module.h"
#include "purchasing/engine/PurchasePosting.h"
#include "purchasing/engine/ReceivingFromOrder.h"

#include <QMap>
#include <QSqlRecord>
#include <algorithm>

namespace Purchase_Entry_Module {

namespace {

// Checks purchase documents before posting, copies them, turns orders into receivings and deletes
// orders. CopyDocument and ConvertOrder each open a transaction and run copyInside, which picks a
// free number, tests its length and only then writes the header and its lines. ConvertOrder goes
// on to tie the new lines to the order and, the first time, raises the items' quantity on order.
// The order's [AP PO Open YN] flag records that this was done, and DeleteOrder reads it to know
// whether there is anything to take off again.
const QString kHeader = QStringLiteral("AP Purchase");
const QString kLines = QStringLiteral("AP Purchase Detail");
const QString kKey = QStringLiteral("AP PO Document No");
const QString kLineParent = QStringLiteral("AP POD Document No");

// Every column of the table but its key, each with the source row's value where it holds one; the
// overrides replace a value (or give one the source lacks).
QVariant insertCopy(Database& db, const QString& table, const QSqlRecord& source, const QVariantMap& overrides, const QString& returning)
{
    // The catalog may spell the names in another case than the program (PostgreSQL folds them).
    QVariantMap folded;
    // Both the override names and the column names are lowered before they are compared, so an
    // override is found whatever case the catalog uses.
    for (auto it = overrides.begin(); it != overrides.end(); ++it)
        folded.insert(it.key().toLower(), it.value());
    QStringList names, marks;
    QVariantList values;
    for (const ColumnInfo& c : db.columns(table)) {
        // The key is left to the database, so the copy gets a key of its own; an override for the
        // key column would be passed over too.
        if (c.identity || c.primaryKey)
            continue;
        const bool overridden = folded.contains(c.name.toLower());
        const QVariant v = overridden ? folded.value(c.name.toLower()) : source.value(c.name);
        // A null in the source is left out of the statement, so the new row takes the column's
        // default. An override is written even when it is null.
        if (!overridden && (v.isNull() || !v.isValid()))
            continue;
        names << QLatin1Char('[') + c.name + QLatin1Char(']');
        marks << QStringLiteral("?");
        values << v;
    }
    const QString sql = QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3)")
                            .arg(table, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    // Only the header's new key is needed later, so lines are inserted without asking for one.
    if (returning.isEmpty()) {
        db.exec(sql, values);
        return {};
    }
    return db.insertReturning(sql + QStringLiteral(" RETURNING [%1]").arg(returning), values);
}

// The longest number a copy of the type may have: what its posting can carry, and no more than the
// column holds (0: no limit).
int longestCopyNumber(Database& db, const QString& type)
{
    int longest = 0;
    for (const ColumnInfo& c : db.columns(kHeader))
        if (c.name.compare(QLatin1String("AP PO Ext Document No"), Qt::CaseInsensitive) == 0)
            longest = c.definedSize;
    if (const std::optional<Purchasing_Module::Kind> kind = Purchasing_Module::kindOfType(type)) {
        // The smaller limit wins: a column of 20 and a posting room of 15 give 15. A column
        // without a defined size leaves the room alone to decide, and a type that kindOfType does
        // not know leaves the column's size alone.
        const int room = Purchasing_Module::LongestNumbers(*kind).number;
        longest = longest > 0 ? std::min(longest, room) : room;
    }
    return longest;
}

// Why the document's next copy cannot be made (its number would not fit the books), or nothing. The
// suffixes from 1 up to this one are taken, so every later copy's number is as long or longer.
QString copyNumberRefusal(Database& db, const QSqlRecord& source, const QString& copyNumber)
{
    const QString type = source.value(QStringLiteral("AP PO Document Type")).toString();
    // An order is measured by the limit of a receiving, because that is what its copy becomes.
    // copyInside makes the same choice of type, and the two must stay in step.
    const QString copyType = type == QLatin1String("PO") ? QStringLiteral("Receiving") : type;
    const int longest = longestCopyNumber(db, copyType);
    // The length is counted in Unicode characters, not in QString's UTF-16 units, so a character
    // stored as a surrogate pair counts once.
    if (longest <= 0 || copyNumber.toUcs4().size() <= longest)
        return {};
    const QString refusal = type == QLatin1String("PO")
                                ? QStringLiteral(
                                    "Order %1 can have no more receivings: the next one's number, %2, is longer than the %3 characters "
                                    "the books hold of a receiving's number. Nothing was converted.")
                                : QStringLiteral(
                                    "Document %1 can have no more copies: the next one's number, %2, is longer than the %3 characters "
                                    "the books hold of its number. Nothing was copied.");
    return refusal.arg(source.value(QStringLiteral("AP PO Ext Document No")).toString(), copyNumber).arg(longest);
}

// Callers take an empty record to mean that there is no such document.
QSqlRecord documentRow(Database& db, int documentNo)
{
    return db.recordOf(QStringLiteral("SELECT * FROM [AP Purchase] WHERE [AP PO Document No] = ?"), {documentNo});
}

// Opens no transaction of its own, so the caller must have one open: the header, the [SYS
// Recurred] row and the lines are separate statements, and a failure between them would otherwise
// leave half a copy. Copy::ok is set only after the last line is in.
Copy copyInside(Database& db, int documentNo)
{
    Copy copy;
    const QSqlRecord source = documentRow(db, documentNo);
    if (source.isEmpty())
        return copy;
    const QString type = source.value(QStringLiteral("AP PO Document Type")).toString();
    const QString copyType = type == QLatin1String("PO") ? QStringLiteral("Receiving") : type;
    copy.number = CopyNumber(db, source.value(QStringLiteral("AP PO Ext Document No")).toString());
    copy.refusal = copyNumberRefusal(db, source, copy.number);
    // Tested before the first insert, so a refused copy has written nothing.
    if (!copy.refusal.isEmpty())
        return copy;
    // Whatever is not named here is carried over from the source, the open flag included, which is
    // why ConvertOrder clears that flag on the receiving afterwards.
    QVariantMap header{{QStringLiteral("AP PO Document Type"), copyType},
                       {QStringLiteral("AP PO Date"), Clock::today()},
                       {QStringLiteral("AP PO Ext Document No"), copy.number},
                       {QStringLiteral("AP PO Recurring YN"), 0},
                       {QStringLiteral("AP PO Posted YN"), 0},
                       {QStringLiteral("AP PO Amount Paid"), Money().toVariant()}};
    // The header goes in first because each copied line needs its new key as parent.
    copy.documentNo = insertCopy(db, kHeader, source, header, kKey).toInt();
    // The type and number are the copy's; the vendor and the amount are read from the source row.
    db.exec(QStringLiteral("INSERT INTO [SYS Recurred] ([Document Type], [Document Number], [Reference], [Amount]) VALUES (?, ?, ?, ?)"),
            {header.value(QStringLiteral("AP PO Document Type")), copy.number, source.value(QStringLiteral("AP PO Vendor ID")),
             Money::fromStored(source.value(QStringLiteral("AP PO Total Amount"))).toVariant()});
    // Reading by line ID inserts the copies in the same order as the source's lines.
    const QList<QSqlRecord> lines = db.rows(QStringLiteral(
                                                "SELECT * FROM [AP Purchase Detail] WHERE [AP POD Document No] = ? ORDER BY [AP POD ID]"),
                                            {documentNo});
    for (const QSqlRecord& line : lines)
        insertCopy(db, kLines, line, {{kLineParent, copy.documentNo}}, QString());
    copy.ok = true;
    return copy;
}

} // namespace

// COUNT over the column passes over nulls, so lines without an item ID add nothing to the result.
qlonglong ItemLines(Database& db, const QVariant& documentNo)
{
    return db
        .scalar(QStringLiteral("SELECT COUNT([AP POD Item ID]) FROM [AP Purchase Detail] WHERE [AP POD Document No] = ?"), {documentNo})
        .toLongLong();
}

// The first failing check decides the message. The bank account, balance and check number matter
// only when something is paid; an unpaid receiving needs just a subtotal and an item line.
QString ValidateReceivingPost(const PostChecks& in)
{
    const bool paid = in.amountPaid > Money();
    if (in.subtotal.isZero())
        return QStringLiteral("Cannot post with subtotal = 0!");
    if (paid && in.bankAccount.trimmed().isEmpty())
        return QStringLiteral("Please enter a bank account!");
    if (in.items <= 0)
        return QStringLiteral("Must have at least one inventory item!");
    if (!paid)
        return {};
    // Paying 50.00 on a total of 40.00 leaves a balance of -10.00 and is refused here.
    if (in.balanceDue < Money())
        return QStringLiteral("Amount paid cannot exceed invoice total!");
    if (in.checkNumber.trimmed().isEmpty())
        return QStringLiteral("You must enter a check number!");
    return {};
}

QString ValidatePost(Purchasing_Module::Kind kind, const PostChecks& in)
{
    using Kind = Purchasing_Module::Kind;
    // Both conditions are needed: a balance below zero with nothing paid comes from the document's
    // own amounts and is no overpayment.
    const bool overpaid = in.amountPaid > Money() && in.balanceDue < Money();
    switch (kind) {
    case Kind::Receiving: return ValidateReceivingPost(in);
    case Kind::Voucher:
        if (in.total.isZero())
            return QStringLiteral("Cannot post with subtotal = 0!");
        return overpaid ? QStringLiteral("Cannot pay more than invoice amount!") : QString();
    case Kind::CreditMemo: return in.total.isZero() ? QStringLiteral("Cannot post with subtotal = 0!") : QString();
    // An RMA is judged by its item lines and not by its total, so a total of zero does not stop
    // it.
    case Kind::RMA:
        if (in.items <= 0)
            return QStringLiteral("Must have at least one inventory item!");
        return overpaid ? QStringLiteral("Amount paid cannot exceed invoice total!") : QString();
    }
    return {};
}

// With 100-1 and 100-3 in the table, a copy of 100 becomes 100-2: gaps are filled before the
// series is extended. The number is only free as long as nobody else inserts it, so callers that
// write it do so in the same transaction.
QString CopyNumber(Database& db, const QString& sourceNumber)
{
    // The numbers already taken by earlier copies, read once; the first gap from 1 is the copy's.
    QString pattern = sourceNumber;
    // The backslash must be doubled first; done last, it would also double the ones just put
    // before % and _. Without the escapes a source number such as A_1 would match AB1-1 as well.
    pattern.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('%'), QStringLiteral("\\%"))
        .replace(QLatin1Char('_'), QStringLiteral("\\_"));
    QSet<qlonglong> taken;
    const QList<QSqlRecord> rows = db.rows(
        QStringLiteral("SELECT [AP PO Ext Document No] FROM [AP Purchase] WHERE [AP PO Ext Document No] LIKE ? ESCAPE '\\'"),
        {pattern + QStringLiteral("-%")});
    for (const QSqlRecord& r : rows) {
        const QString number = r.value(0).toString();
        // LIKE ignores letter case in some databases, so the prefix is compared again exactly.
        if (!number.startsWith(sourceNumber + QLatin1Char('-')))
            continue;
        bool ok = false;
        const QString suffix = number.mid(sourceNumber.size() + 1);
        const qlonglong n = suffix.toLongLong(&ok);
        // Only a suffix written just as this function writes it takes a number: 100-01 reads as 1
        // but is not the same text, and 100-1-2, a copy of a copy, is no number after the first
        // dash.
        if (ok && n > 0 && QString::number(n) == suffix)
            taken.insert(n);
    }
    qlonglong n = 1;
    while (taken.contains(n))
        ++n;
    return sourceNumber + QLatin1Char('-') + QString::number(n);
}

// Works out the next number without reserving it, so the answer can be out of date by the time the
// copy is made; the copy tests the number again itself.
QString CopyRefusal(Database& db, int documentNo)
{
    const QSqlRecord source = documentRow(db, documentNo);
    if (source.isEmpty())
        return {};
    QString refusal = copyNumberRefusal(db, source, CopyNumber(db, source.value(QStringLiteral("AP PO Ext Document No")).toString()));
    // Receivings still to post concern only orders, so for other types the number's length is the
    // whole answer.
    if (!refusal.isEmpty() || source.value(QStringLiteral("AP PO Document Type")).toString() != QLatin1String("PO"))
        return refusal;
    return ReceivingFromOrder::refusalWhileReceived(db, documentNo);
}

Copy CopyDocument(Database& db, int documentNo)
{
    Transaction tx(db, Transaction::Mode::Immediate);
    Copy copy = copyInside(db, documentNo);
    // When the copy is not ok the transaction ends without a commit, and copyInside has written
    // nothing by then.
    if (copy.ok)
        tx.commit();
    return copy;
}

// The steps depend on their order: the caller's check and the type come first, then the order's
// row is held, and only then are its flag and its receivings read. Each return before a commit
// leaves the database as it was.
Copy ConvertOrder(Database& db, int documentNo, const std::function<bool(Database&)>& asShown)
{
    Transaction tx(db, Transaction::Mode::Immediate);
    // The order converted is the one the window shows: changed elsewhere since, nothing is made.
    if (asShown && !asShown(db))
        throw DbError(DbError::Kind::Conflict, QStringLiteral("The order was changed since it was read."));
    const QVariant type = db.scalar(QStringLiteral("SELECT [AP PO Document Type] FROM [AP Purchase] WHERE [AP PO Document No] = ?"),
                                    {documentNo});
    // The empty Copy has neither ok nor a refusal, which tells the caller that this was no
    // purchase order.
    if (type.toString() != QLatin1String("PO"))
        return {};
    // The order's row is held: two conversions of it at once put it on order once.
    RowHold::hold(db, kHeader, QStringLiteral("[AP PO Open YN]"), QStringLiteral("[AP PO Document No] = ?"), {documentNo});
    // Kept from before any change, since it decides further down whether the ordered quantities
    // are still to be added.
    const bool onOrderAlready = DbValue::toFlag(
        db.scalar(QStringLiteral("SELECT [AP PO Open YN] FROM [AP Purchase] WHERE [AP PO Document No] = ?"), {documentNo}));
    // Read once the order is held: a conversion at another workstation has committed its receiving.
    if (QString refusal = ReceivingFromOrder::refusalWhileReceived(db, documentNo); !refusal.isEmpty())
        return Copy{false, 0, {}, std::move(refusal)};
    Copy copy = copyInside(db, documentNo);
    if (!copy.ok)
        return copy;
    // The receiving's lines name their order, so that its posting takes off only what it receives of
    // what the order still awaits.
    db.exec(QStringLiteral("UPDATE [AP Purchase Detail] SET [AP POD Recd From PO No] = ? WHERE [AP POD Document No] = ?"),
            {QString::number(documentNo), copy.documentNo});
    // The receiving took the order's open flag over with the header, as copyInside does not
    // override it. Left set, it would mark the receiving as on order.
    db.exec(QStringLiteral("UPDATE [AP Purchase] SET [AP PO Open YN] = 0 WHERE [AP PO Document No] = ?"), {copy.documentNo});
    // Runs after the lines have been given their order number. Until here they hold the full
    // ordered quantities, which is too much for an order already received in part.
    ReceivingFromOrder::receiveWhatIsAwaited(db, documentNo, copy.documentNo);
    // An order for 10 that is converted twice must raise the quantity on order by 10 and not by
    // 20, so a later conversion is finished here.
    if (onOrderAlready) {
        tx.commit();
        return copy;
    }
    // Set in the same transaction as the item quantities below, so that the flag and the
    // quantities cannot disagree; DeleteOrder relies on that.
    db.exec(QStringLiteral("UPDATE [AP Purchase] SET [AP PO Open YN] = 1 WHERE [AP PO Document No] = ?"), {documentNo});
    // An order goes on order at its first conversion; a later one receives what it still awaits. On order
    // is kept in the item's own unit, as the receiving's posting takes it off again: each line's quantity
    // times its unit's size, the item matched without letter case.
    const QList<QSqlRecord> lines = db.rows(
        QStringLiteral("SELECT [AP POD Item ID], [AP POD Units], [AP POD Qty] FROM [AP Purchase Detail] WHERE [AP POD Document No] = ? "
                       "AND [AP POD Item ID] IS NOT NULL ORDER BY [AP POD ID]"),
        {documentNo});
    // One entry for each line, blank items included, because units, sizes and lines are read by
    // the same index below.
    QList<std::pair<QString, QString>> units;
    for (const QSqlRecord& line : lines)
        units.append({line.value(0).toString().trimmed(), line.value(1).toString().trimmed()});
    const QList<double> sizes = Utility_Module::GetBreakQtys(db, units);
    QMap<QString, std::pair<QString, double>> added; // by folded ID: the ID as written, the quantity
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& item = units[i].first;
        if (item.isEmpty())
            continue;
        // Lines that name one item in different letter case share an entry, so the item is updated
        // once with their sum; the spelling of the last line is the one kept.
        auto& [id, qty] = added[item.toLower()];
        id = item;
        // Three boxes of 12 and five single pieces of an item add 3 * 12 + 5 = 41. A null quantity
        // counts as zero, and a size missing from the list counts as 1.
        qty += lines[i].isNull(2) ? 0.0 : lines[i].value(2).toDouble() * sizes.value(i, 1.0);
    }
    QStringList ids;
    for (const auto& [id, qty] : std::as_const(added))
        ids << id;
    ItemRows::hold(db, ids);
    // The sum is made in the statement itself, on the stored value, so no earlier reading of the
    // quantity is written back. A null quantity on order counts as zero.
    for (const auto& [id, qty] : std::as_const(added))
        db.exec(QStringLiteral("UPDATE [INV Items] SET [INV ITEM Qty On Order] = COALESCE([INV ITEM Qty On Order], 0) + ? "
                               "WHERE LOWER([INV ITEM Id]) = LOWER(?)"),
                {qty, id});
    tx.commit();
    return copy;
}

// The order's row is held before its flag is read, the same row that ConvertOrder holds, so a
// deletion and a conversion of one order do not work on it side by side.
void DeleteOrder(Database& db, int documentNo)
{
    Transaction tx(db, Transaction::Mode::Immediate);
    RowHold::hold(db, kHeader, QStringLiteral("[AP PO Open YN]"), QStringLiteral("[AP PO Document No] = ?"), {documentNo});
    // Set only for an order that ConvertOrder has put on order; one never converted added nothing
    // to the items, so nothing has to come off.
    const bool onOrder = DbValue::toFlag(db.scalar(
        QStringLiteral("SELECT [AP PO Open YN] FROM [AP Purchase] WHERE [AP PO Document No] = ? AND [AP PO Document Type] = 'PO'"),
        {documentNo}));
    // The lines keep their order's number as text, hence the string parameter. A null posted flag
    // counts as not posted.
    const bool receivingToPost =
        db.scalar(
              QStringLiteral(
                  "SELECT 1 FROM [AP Purchase Detail] d JOIN [AP Purchase] p ON p.[AP PO Document No] = d.[AP POD Document No] "
                  "WHERE d.[AP POD Recd From PO No] = ? AND p.[AP PO Document Type] = 'Receiving' AND COALESCE(p.[AP PO Posted YN], 0) = 0 "
                  "LIMIT 1"),
              {QString::number(documentNo)})
            .isValid();
    if (onOrder && !receivingToPost) {
        // Worked out before the deletes below, while the order's lines are still there to be read.
        const QHash<QString, double> awaited = PurchasePosting::stillAwaited(db, documentNo);
        ItemRows::hold(db, awaited.keys());
        // The result stops at zero: with 4 on order and 6 awaited the item is left at 0, not at
        // -2. The key is compared with the lowered item ID as it stands, so stillAwaited must
        // return its IDs in lower case.
        for (auto it = awaited.cbegin(); it != awaited.cend(); ++it)
            if (it.value() > 0)
                db.exec(QStringLiteral(
                            "UPDATE [INV Items] SET [INV ITEM Qty On Order] = CASE WHEN COALESCE([INV ITEM Qty On Order], 0) > ? "
                            "THEN COALESCE([INV ITEM Qty On Order], 0) - ? ELSE 0 END WHERE LOWER([INV ITEM Id]) = ?"),
                        {it.value(), it.value(), it.key()});
    }
    // The lines go before the header they refer to.
    db.exec(QStringLiteral("DELETE FROM [AP Purchase Detail] WHERE [AP POD Document No] = ?"), {documentNo});
    db.exec(QStringLiteral("DELETE FROM [AP Purchase] WHERE [AP PO Document No] = ?"), {documentNo});
    tx.commit();
}

} // namespace Purchase_Entry_Module

namespace Purchasing_Module {

// gNewDocNumber changes only on success and otherwise keeps its earlier value, so test the result
// before reading it. A refusal also comes back as a plain false, without its text; CopyRefusal
// gives the reason.
bool ClonePurchase(Database& db, int docNo)
{
    try {
        const Purchase_Entry_Module::Copy copy = Purchase_Entry_Module::CopyDocument(db, docNo);
        if (copy.ok)
            gNewDocNumber = copy.number;
        return copy.ok;
    } catch (const DbError& e) {
        ErrorLog::record(QStringLiteral("Purchase Module"), QStringLiteral("ClonePurchase"), e, true);
        return false;
    }
}

} // namespace Purchasing_Module
