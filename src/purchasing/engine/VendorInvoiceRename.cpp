// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "purchasing/engine/VendorInvoiceRename.h"

#include "companydata/ErrorLog.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/FaultSeam.h"
#include "platform/db/RowHold.h"
#include "platform/db/Transaction.h"
#include "posting/Utility_Module.h"

#include <QDateTime>
#include <QSqlRecord>

namespace VendorInvoiceRename {

namespace {

// The payment records that carry a document's number, by the ledger prefix of its kind.
QString paymentPrefix(const QString& ledgerPrefix)
{
    if (ledgerPrefix == QLatin1String("POCM "))
        return QStringLiteral("CM ");
    if (ledgerPrefix == QLatin1String("RMA "))
        return QStringLiteral("RMA ");
    return {};
}

} // namespace

// Works in one transaction: lock and read the document, hold the new ledger number, find the one
// entry under the old number, then write. A refusal inside the try block returns before the
// commit, so the ledger update already made is not kept either. Database errors are turned into
// notices, and the caller tells success by out.renamed.
Outcome Rename(Database& db, const Request& request)
{
    Outcome out;
    auto refuse = [&out](const QString& text) -> Outcome& {
        out.notices.add(text, QString(), Notice::Severity::Warning);
        return out;
    };
    // Spaces around the typed number are dropped before it is tested. "0" counts as no number; the
    // dialog starts with that value, so a double-click before the first Enter ends here.
    const QString proper = request.properNumber.trimmed();
    if (proper.isEmpty() || proper == QLatin1String("0"))
        return refuse(kEnterNumber);
    const QString prefix = request.ledgerPrefix;
    try {
        Transaction tx(db, Transaction::Mode::Immediate);
        FaultSeam::Writes writes(db, kFaultPoint);
        // The document is held: its numbers are read and then written from.
        db.exec(QStringLiteral("UPDATE [AP Purchase] SET [AP PO Document No] = [AP PO Document No] WHERE [AP PO Document No] = ?"),
                {request.documentNo});
        const QSqlRecord doc = db.recordOf(QStringLiteral("SELECT [AP PO Ext Document No], [AP PO Vendor Invoice No], [AP PO Vendor ID], "
                                                          "[AP PO Posted YN] FROM [AP Purchase] WHERE [AP PO Document No] = ?"),
                                           {request.documentNo});
        // A missing document and an unposted one get the same answer, since only a posted document
        // has a ledger entry to rename.
        if (doc.isEmpty() || doc.value(3).toInt() != 1)
            return refuse(kNoRecord);
        // The ledger is searched by prefix and external number together. With "VOU ", external
        // number 1042 and typed number 5512, the entry "VOU 1042" is looked for and becomes "VOU
        // 5512".
        const QString shown = doc.value(0).toString();
        const QString oldNumber = prefix + shown, newNumber = prefix + proper;

        // The new number is held as a voucher posting holds its own, so that the two never both give
        // the ledger one document number.
        RowHold::holdName(db, QStringLiteral("GL TRANS Document #"), newNumber);
        // When the number stays the same, the search would find the document's own entry and
        // refuse it, so it is skipped.
        if (newNumber != oldNumber
            && db.scalar(QStringLiteral("SELECT 1 FROM [GL Transaction] WHERE [GL TRANS Document #] = ?"), {newNumber}).isValid())
            return refuse(kNumberInLedger.arg(newNumber));

        const QList<QSqlRecord> entries = db.rows(
            QStringLiteral("SELECT [GL TRANS Number], [GL TRANS Description] FROM [GL Transaction] WHERE [GL TRANS Document #] = ?"),
            {oldNumber});
        // Exactly one entry must carry the old number. With several there is no telling which
        // belongs to this document, so nothing is changed.
        if (entries.isEmpty())
            return refuse(kNoRecord);
        if (entries.size() > 1)
            return refuse(kSeveralRecords);
        const QVariant description = entries.first().value(1);
        // The test looks at the prefix alone and then replaces the whole text: "VOU 1042" becomes
        // "VOU 5512", while "Office rent" or a null description is written back as it was.
        const QVariant newDescription = !description.isNull() && description.toString().startsWith(prefix) ? QVariant(newNumber)
                                                                                                           : description;
        writes.next();
        db.exec(QStringLiteral("UPDATE [GL Transaction] SET [GL TRANS Document #] = ?, [GL TRANS Source] = ?, [GL TRANS Description] = ? "
                               "WHERE [GL TRANS Number] = ?"),
                {newNumber, newNumber, newDescription, entries.first().value(0)});

        // A credit memo's credit, an RMA's refund and the open credit left of it: every record of the
        // vendor under the document's number.
        const QString payPrefix = paymentPrefix(prefix);
        // Receivings and vouchers get an empty prefix from paymentPrefix and skip this step.
        if (!payPrefix.isEmpty()) {
            // The two kinds are keyed differently: a credit memo's record carries the external
            // number ("CM 77"), an RMA's carries the number in [AP PO Vendor Invoice No]. That
            // column must therefore still hold its old value here, which is why it is read at the
            // start and overwritten only further down.
            const QString oldCheck = payPrefix + (payPrefix == QLatin1String("CM ") ? shown : doc.value(1).toString());
            const QVariant vendor = doc.value(2);
            // An UPDATE that matches no row raises no error, so the records are counted first and
            // a count of zero refuses the whole rename.
            const qlonglong records = db.scalar(QStringLiteral("SELECT COUNT(*) FROM [AP Payment Header] WHERE [AP PAY Check No] = ? "
                                                               "AND LOWER([AP PAY Vendor No]) = LOWER(?)"),
                                                {oldCheck, vendor})
                                          .toLongLong();
            if (records == 0)
                return refuse(kNoRecord);
            writes.next();
            db.exec(QStringLiteral("UPDATE [AP Payment Header] SET [AP PAY Check No] = ? WHERE [AP PAY Check No] = ? AND LOWER([AP PAY "
                                   "Vendor No]) = LOWER(?)"),
                    {payPrefix + proper, oldCheck, vendor});
        }

        writes.next();
        db.exec(QStringLiteral("UPDATE [AP Purchase] SET [AP PO Vendor Invoice No] = ? WHERE [AP PO Document No] = ?"),
                {proper, request.documentNo});
        writes.next();
        // The log row is part of the same transaction, so it exists only if the rename does. The
        // text is cut to 255 characters.
        db.exec(QStringLiteral(
                    "INSERT INTO [Error Log] ([Form Name], [Module Name], [When], [Error Code], [Error String]) VALUES (?, ?, ?, 0, ?)"),
                {QStringLiteral("frm_ProperInvoiceNumber"), QStringLiteral("AssignInvoiceNumber"), QDateTime::currentDateTime(),
                 (oldNumber + QStringLiteral(" renamed ") + newNumber).left(255)});
        tx.commit();
    } catch (const DbError& e) {
        // The transaction object belongs to the try block and is already destroyed here, so this
        // record is made outside it.
        ErrorLog::record(QStringLiteral("Purchase Module"), QStringLiteral("AssignInvoiceNumber"), e, true);
        out.notices.add(e.text(), QStringLiteral("Error"), Notice::Severity::Critical);
        return out;
    }
    out.renamed = true;
    out.notices.add(kAssigned, QString(), Notice::Severity::Warning);
    return out;
}

} // namespace VendorInvoiceRename
