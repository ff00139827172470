// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "purchasing/engine/PurchasePostingWithCheck.h"

#include "companydata/ErrorLog.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/RowHold.h"
#include "platform/db/Transaction.h"
#include "posting/CheckNumbers.h"
#include "posting/FiscalPeriods.h"
#include "posting/GLPosting.h"
#include "posting/ItemRows.h"
#include "posting/LedgerMessages.h"
#include "posting/WaitingChecks.h"
#include "purchasing/engine/PurchasePayments.h"
#include "purchasing/engine/PurchasePosting.h"
#include "purchasing/engine/VendorCheck.h"

#include <QSqlRecord>
#include <optional>

namespace PurchasePostingWithCheck {

namespace {

const QString kLabel = QStringLiteral("Purchase Transactions");
const QString kProc = QStringLiteral("cmdPost_Click");

QString bracketed(const QStringList& columns)
{
    QStringList out;
    for (const QString& c : columns)
        out << QLatin1Char('[') + c + QLatin1Char(']');
    return out.join(QStringLiteral(", "));
}

// What one posting wrote, read inside its transaction: the undo takes back what its plan added to each
// figure, so that what other workstations added meanwhile stays.
struct Written {
    Purchasing_Module::Outcome outcome; // its plan among it
    QSqlRecord documentBefore;          // the columns the run writes beside the posted flag
    Money paidAfter, dueAfter;
};

QSqlRecord holdDocument(Database& db, int documentNo)
{
    // Held first, so the read sees the row as it stands.
    RowHold::hold(db, QStringLiteral("AP Purchase"), QStringLiteral("[AP PO Posted YN]"), QStringLiteral("[AP PO Document No] = ?"),
                  {documentNo});
    return db.recordOf(QStringLiteral("SELECT [AP PO Vendor ID], [AP PO Posted YN], [AP PO Amount Paid], [AP PO Balance Due], [AP PO Date] "
                                      "FROM [AP Purchase] "
                                      "WHERE [AP PO Document No] = ?"),
                       {documentNo});
}

// The rows the plan wrote to beside the document, held in the order a posting holds them: the vendor's
// (found as the posting finds it, without letter case), then its items'.
void holdPlanRows(Database& db, const PurchasePosting::Plan& plan)
{
    if (!plan.vendorId.isEmpty())
        RowHold::hold(db, QStringLiteral("AP Vendor"), QStringLiteral("[AP VEN Financial Period 1]"),
                      QStringLiteral("LOWER([AP VEN ID]) = LOWER(?)"), {plan.vendorId});
    QStringList items;
    for (const PurchasePosting::ItemChange& c : plan.items)
        items << c.itemId;
    ItemRows::hold(db, items);
}

QSqlRecord documentColumns(Database& db, int documentNo, const QVariantMap& columns)
{
    if (columns.isEmpty())
        return {};
    return db.recordOf(QStringLiteral("SELECT %1 FROM [AP Purchase] WHERE [AP PO Document No] = ?").arg(bracketed(columns.keys())),
                       {documentNo});
}

void writeDocumentColumns(Database& db, int documentNo, const QVariantMap& values)
{
    if (values.isEmpty())
        return;
    QStringList sets;
    QVariantList params;
    for (auto it = values.begin(); it != values.end(); ++it) {
        sets << QStringLiteral("[%1] = ?").arg(it.key());
        params << it.value();
    }
    params << documentNo;
    db.exec(QStringLiteral("UPDATE [AP Purchase] SET %1 WHERE [AP PO Document No] = ?").arg(sets.join(QStringLiteral(", "))), params);
}

// The posting's own records: what they are, to tell another workstation's payment from them.
QVariantList ownRecords(const Purchasing_Module::Outcome& o)
{
    QVariantList ids;
    for (const std::optional<int>& id : {o.paymentId, o.creditId})
        if (id)
            ids << *id;
    return ids;
}

// Whether a payment or credit other than the posting's own applies to the document now, or its paid
// figures moved since the posting.
bool paidMeanwhile(Database& db, const Written& w, int documentNo, const QSqlRecord& document)
{
    if (Money::fromStored(document.value(2)) != w.paidAfter || Money::fromStored(document.value(3)) != w.dueAfter)
        return true;
    const QVariantList own = ownRecords(w.outcome);
    QString notOwn;
    for (qsizetype i = 0; i < own.size(); ++i)
        notOwn += QStringLiteral(" AND x.[AP CROSS Payment ID] <> ?");
    return db
        .scalar(QStringLiteral("SELECT 1 FROM [AP Payment Invoice Cross Reference] x JOIN [AP Payment Header] p ON p.[AP PAY ID] = x.[AP "
                               "CROSS Payment ID] "
                               "WHERE x.[AP CROSS Payed ID] = ? AND COALESCE(p.[AP PAY Void], 0) = 0")
                    + notOwn + QStringLiteral(" LIMIT 1"),
                QVariantList{documentNo} + own)
        .isValid();
}

struct Undone {
    bool undone = false; // the posting is taken back
    int spoiledId = 0;
    int closedPeriod = 0; // not taken back: the period it was posted in is closed now
};

// Takes back what the posting wrote, in one transaction holding every row it reads, in the order a
// posting takes them (document, vendor, items, records). Nothing is written when another payment now
// applies to the document. Throws DbError.
Undone undoPosting(Database& db, const Inputs& in, const Written& w)
{
    Transaction tx(db, Transaction::Mode::Immediate);
    const QSqlRecord document = holdDocument(db, in.documentNo);
    if (document.isEmpty() || document.value(1).toInt() == 0)
        throw DbError(DbError::Kind::Other, QStringLiteral("Another workstation has unposted the document meanwhile."));
    holdPlanRows(db, *w.outcome.plan);
    const QVariantList own = ownRecords(w.outcome);
    for (const QVariant& id : own)
        RowHold::hold(db, QStringLiteral("AP Payment Header"), QStringLiteral("[AP PAY Void]"), QStringLiteral("[AP PAY ID] = ?"), {id});
    if (paidMeanwhile(db, w, in.documentNo, document))
        return {};
    // The periods are held from here to the end: no close comes between this test and the take-back.
    if (const std::optional<FiscalPeriods> periods = FiscalPeriods::load(db)) {
        if (const FiscalPeriods::Placement place = periods->place(w.outcome.plan->postingDate); place.closed) {
            Undone kept;
            kept.closedPeriod = place.period;
            return kept;
        }
    }

    if (w.outcome.entryNo > 0)
        GLPosting::takeBack(db, w.outcome.entryNo);
    // The payment or refund and the open credit go with their applications.
    for (const QVariant& id : own)
        db.exec(QStringLiteral("DELETE FROM [AP Payment Header] WHERE [AP PAY ID] = ?"), {id});
    PurchasePosting::takeBack(db, *w.outcome.plan);
    QVariantMap back;
    for (auto it = in.postedValues.begin(); it != in.postedValues.end(); ++it)
        back.insert(it.key(), w.documentBefore.value(it.key()));
    back.insert(QStringLiteral("AP PO Posted YN"), 0);
    writeDocumentColumns(db, in.documentNo, back);
    // The spoiled check's stub goes with it: nothing is left to print.
    VendorCheck::FillCheckWork(db, {});
    Undone out;
    out.undone = true;
    out.spoiledId = VendorCheck::AddSpoiledCheck(db,
                                                 {in.paymentMethod, in.checkNumber, in.vendorId, in.date, in.amountPaid, in.bankAccount});
    tx.commit();
    return out;
}

} // namespace

Outcome Run(Database& db, const Inputs& in, const Hooks& hooks)
{
    // The log rows of this run go on its own connection, once its transactions have ended.
    const ErrorLog::Connection logOn(db);
    Outcome out;
    auto notPosted = [&out]() -> Outcome& {
        out.notices.add(LedgerMessages::kNotPosted, QString(), Notice::Severity::Information);
        return out;
    };
    if (in.printCheck && hooks.checkInPrinter && !hooks.checkInPrinter())
        return notPosted();

    Written w;
    // From the posting's commit until the answer is carried out: no close comes between them.
    std::optional<WaitingChecks::Wait> waiting;
    try {
        Transaction tx(db, Transaction::Mode::Immediate);
        const bool paid = in.amountPaid > Money();
        if (paid && !in.checkNumber.trimmed().isEmpty() && CheckNumbers::IsSpent(db, in.bankAccount, in.checkNumber)) {
            out.notices.add(kUsedCheckNumber, QStringLiteral("Error"), Notice::Severity::Critical);
            return notPosted();
        }
        const QSqlRecord document = holdDocument(db, in.documentNo);
        if (in.asShown && !in.asShown(db)) {
            out.notices.add(kChangedSinceShown, QStringLiteral("Error"), Notice::Severity::Critical);
            return out;
        }
        w.documentBefore = documentColumns(db, in.documentNo, in.postedValues);
        w.outcome = Purchasing_Module::Post(db, in.kind, in.documentNo, true);
        out.notices.add(w.outcome.notices);
        if (!w.outcome.posted)
            return notPosted();
        writeDocumentColumns(db, in.documentNo, in.postedValues);
        if (paid && in.printCheck)
            CheckNumbers::Advance(db, in.bankAccount, in.checkNumber);
        if (in.printCheck && w.outcome.entryNo > 0)
            waiting.emplace(db, w.outcome.entryNo);
        const QSqlRecord after = holdDocument(db, in.documentNo);
        w.paidAfter = Money::fromStored(after.value(2));
        w.dueAfter = Money::fromStored(after.value(3));
        tx.commit();
    } catch (const DbError& e) {
        ErrorLog::record(kLabel, kProc, e, true);
        out.notices.add(e.postingText(), QStringLiteral("Error"), Notice::Severity::Critical);
        return notPosted();
    }
    auto posted = [&]() -> Outcome& {
        out.result = Result::Posted;
        if (in.announce)
            out.notices.add(LedgerMessages::kPosted);
        return out;
    };
    if (!in.printCheck)
        return posted();

    VendorCheck::StubLine line;
    line.vendorId = in.vendorId;
    line.checkNumber = in.checkNumber;
    line.totalAmount = in.amountPaid;
    line.transactionDate = in.date;
    line.reference = in.reference;
    line.invoiceAmount = in.total;
    line.invoiceNumber = in.invoiceNumber;
    line.invoiceDate = in.date;
    line.amountPaid = in.amountPaid;
    line.netAmount = in.amountPaid;
    if (VendorCheck::PrintedCorrectly(
            db, [&] { VendorCheck::FillCheckWork(db, {line}); }, hooks.showCheck, hooks.printedCorrectly, kLabel, kProc, out.notices))
        return posted();

    Undone undone;
    try {
        undone = undoPosting(db, in, w);
        if (undone.undone) {
            out.spoiledPaymentId = undone.spoiledId;
            out.result = Result::Misprinted;
            return notPosted();
        }
    } catch (const DbError& e) {
        ErrorLog::record(kLabel, kProc, e, true);
        out.notices.add(QStringLiteral("The posting could not be undone: the document stays as it is stored. ") + e.text(),
                        QStringLiteral("Error"), Notice::Severity::Critical);
        out.result = Result::Posted;
        return out;
    }

    // Another payment applies to the document now, or its period was closed: taking the posting back would
    // leave it paid by that payment and unposted, or change a closed period. The document stays posted and
    // only the spoiled check is voided, as a void is.
    out.result = Result::Posted;
    const std::optional<Purchasing_Module::VendorPayment> check = w.outcome.paymentId
                                                                      ? Purchasing_Module::ReadPayment(db, *w.outcome.paymentId)
                                                                      : std::nullopt;
    const Purchasing_Module::PaymentOutcome voided = check ? Purchasing_Module::PostVoid(db, check->vendorId, check->checkNo,
                                                                                         check->bankAccount)
                                                           : Purchasing_Module::PaymentOutcome();
    out.notices.add(voided.notices);
    const QString postedOn = w.outcome.plan->postingDate.toString(QStringLiteral("MM/dd/yyyy"));
    if (!voided && undone.closedPeriod > 0) {
        out.notices.add(kClosedMeanwhileNotVoided.arg(undone.closedPeriod).arg(postedOn, in.checkNumber), QStringLiteral("Warning"),
                        Notice::Severity::Warning);
        return out;
    }
    if (!voided) {
        out.notices.add(QStringLiteral(
                            "Another payment was applied to this document while its check was printing, so the document stays posted. "
                            "Check %1 could not be voided: void it in Cash Payments.")
                            .arg(in.checkNumber),
                        QStringLiteral("Warning"), Notice::Severity::Warning);
        return out;
    }
    VendorCheck::ClearCheckWork(db);
    out.result = Result::CheckVoided;
    out.spoiledPaymentId = *w.outcome.paymentId;
    out.notices.add(undone.closedPeriod > 0 ? kClosedMeanwhile.arg(undone.closedPeriod).arg(postedOn, in.checkNumber)
                                            : kPaidMeanwhile.arg(in.checkNumber),
                    QStringLiteral("Warning"), Notice::Severity::Warning);
    return out;
}

} // namespace PurchasePostingWithCheck
