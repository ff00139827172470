// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "payments/engine/CashPayments.h"

#include "companydata/ErrorLog.h"
#include "platform/db/Clock.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/RowHold.h"
#include "platform/db/Transaction.h"
#include "posting/EarlyPaymentDiscount.h"
#include "posting/FiscalPeriods.h"
#include "posting/LedgerMessages.h"
#include "posting/WaitingChecks.h"
#include "purchasing/engine/VendorCheck.h"

#include <QSqlRecord>
#include <algorithm>
#include <optional>

namespace CashPayments {

namespace {

const QString kLabel = QStringLiteral("Cash Payments");

const QString kPayableDocuments = QStringLiteral(
    "SELECT [AP PO Document No], [AP PO Ext Document No], [AP PO Date], [AP PO Total Amount], [AP PO Amount Paid], [AP PO Balance Due], "
    "[AP PO Payment Terms] FROM [AP Purchase] WHERE [AP PO Posted YN] = 1 AND LOWER([AP PO Vendor ID]) = LOWER(?) "
    "AND [AP PO Document Type] IN ('Receiving', 'Voucher', 'Beginning Balance')");

// The applied documents that the open check of a check run awaiting its answer pays (other than this
// payment, which may be such a check itself): "document (check n)".
QStringList inWaitingRuns(Database& db, int paymentId, const QList<Purchasing_Module::Application>& applications)
{
    if (applications.isEmpty())
        return {};
    QVariantList params{paymentId};
    QStringList marks;
    for (const Purchasing_Module::Application& a : applications) {
        params << a.documentNo;
        marks << QStringLiteral("?");
    }
    QStringList out;
    for (const QSqlRecord& r :
         db.rows(QStringLiteral("SELECT p.[AP PO Ext Document No], w.[AP PAY Check No] FROM [AP Check Run] r "
                                "JOIN [AP Payment Header] w ON w.[AP PAY ID] = r.[AP CR Payment ID] "
                                "JOIN [AP Payment Invoice Cross Reference] x ON x.[AP CROSS Payment ID] = w.[AP PAY ID] "
                                "JOIN [AP Purchase] p ON p.[AP PO Document No] = x.[AP CROSS Payed ID] "
                                "WHERE COALESCE(w.[AP PAY Posted YN], 0) = 0 AND COALESCE(w.[AP PAY Void], 0) = 0 AND w.[AP PAY ID] <> ? "
                                "AND x.[AP CROSS Payed ID] IN (%1) ORDER BY p.[AP PO Ext Document No]")
                     .arg(marks.join(QStringLiteral(", "))),
                 params))
        out << QStringLiteral("%1 (check %2)").arg(DbValue::text(r.value(0)), DbValue::text(r.value(1)));
    return out;
}

} // namespace

const PaymentWork::Table& WorkTable()
{
    static const PaymentWork::Table t{QStringLiteral("Cash Payments Work"), QStringLiteral("payment")};
    return t;
}

void ClearTable(Database& db)
{
    PaymentWork::Clear(db, WorkTable());
}

int RebuildTable(Database& db, const QString& vendorId, const std::optional<VendorPayment>& payment, const QDate& paymentDate)
{
    ClearTable(db);
    const bool posted = payment && payment->posted;
    // What the payment carries: a posted one what it paid, a re-issued one what its misprint paid.
    QHash<int, Purchasing_Module::Application> carried;
    if (payment && payment->id != 0)
        for (const Purchasing_Module::Application& a : Purchasing_Module::ApplicationsOf(db, payment->id))
            carried.insert(a.documentNo, a);
    // A stored check keeps its documents listed when they were paid up meanwhile, so that it is shown as
    // it stands and can be applied again or voided.
    QString open;
    QVariantList params{vendorId};
    if (!posted) {
        open = QStringLiteral(" AND ([AP PO Balance Due] >= 100");
        if (payment && payment->id != 0) {
            open += QStringLiteral(" OR [AP PO Document No] IN (SELECT [AP CROSS Payed ID] FROM [AP Payment Invoice Cross Reference] "
                                   "WHERE [AP CROSS Payment ID] = ?)");
            params << payment->id;
        }
        open += QLatin1Char(')');
    }
    const QList<QSqlRecord> docs = db.rows(kPayableDocuments + open + QStringLiteral(" ORDER BY [AP PO Date], [AP PO Document No]"),
                                           params);
    // The terms and the day of payment the early-payment discounts are reckoned by, read once.
    std::optional<EarlyPaymentDiscount::TermsList> terms;
    const QDate paidOn = FiscalPeriods::readDate(paymentDate.isValid() ? QVariant(paymentDate) : QVariant()).value_or(Clock::today());
    QList<PaymentWorkRow> rows;
    for (const QSqlRecord& d : docs) {
        PaymentWorkRow w;
        w.documentNo = d.value(0).toInt();
        w.reference = d.value(1).toString();
        w.date = DbValue::toDate(d.value(2));
        w.originalAmount = Money::fromStored(d.value(3));
        w.amountPaid = Money::fromStored(d.value(4));
        const Money due = Money::fromStored(d.value(5));
        const auto x = carried.constFind(w.documentNo);
        if (!posted) {
            w.balanceDue = due;
            if (x != carried.constEnd()) {
                w.discount = std::min(x->discount, due);
                w.applied = std::min(x->applied, due - w.discount);
            } else if (w.amountPaid <= Money()) {
                // A document without terms earns none.
                const QString termsName = DbValue::text(d.value(6));
                if (!termsName.trimmed().isEmpty()) {
                    if (!terms)
                        terms = EarlyPaymentDiscount::AllTerms(db);
                    w.discount = std::min(EarlyPaymentDiscount::of(*terms, termsName, w.date, w.originalAmount, paidOn), due);
                }
                w.termsDiscount = w.discount;
            }
            w.balance = due - w.discount - w.applied;
        } else {
            if (x == carried.constEnd() && due.isZero())
                continue;
            if (x != carried.constEnd()) {
                w.applied = x->applied;
                w.discount = x->discount;
                // A void has given the documents back what the payment took.
                if (!payment->isVoid)
                    w.amountPaid = w.amountPaid - w.taken();
            }
            w.balanceDue = due + (payment->isVoid ? Money() : w.taken());
            w.balance = due;
        }
        rows << w;
    }
    PaymentWork::AddAll(db, WorkTable(), rows);
    return int(rows.size());
}

QList<PaymentWorkRow> Rows(Database& db)
{
    return PaymentWork::Rows(db, WorkTable(), PaymentWork::Order::ByReference);
}

Money AutoApply(Database& db, Money amount)
{
    return PaymentWork::AutoApply(db, WorkTable(), amount, PaymentWork::Order::ByDate);
}

QList<Purchasing_Module::Application> Applications(const QList<PaymentWorkRow>& rows)
{
    QList<Purchasing_Module::Application> out;
    // A discount is taken only on a document the payment pays something on.
    for (const PaymentWorkRow& w : rows)
        if (w.applied > Money())
            out << Purchasing_Module::Application{w.documentNo, w.reference, w.applied, w.discount};
    return out;
}

QStringList PaidMeanwhile(Database& db, const QList<Purchasing_Module::Application>& applications)
{
    QStringList paid;
    for (const Purchasing_Module::Application& a : applications) {
        const QSqlRecord r = db.recordOf(QStringLiteral("SELECT [AP PO Ext Document No], [AP PO Balance Due] FROM [AP Purchase] "
                                                        "WHERE [AP PO Document No] = ?"),
                                         {a.documentNo});
        if (!r.isEmpty() && Money::fromStored(r.value(1)) < a.applied + a.discount)
            paid << DbValue::text(r.value(0));
    }
    return paid;
}

QString PaidMeanwhileText(const QString& checkNo, const QStringList& paid)
{
    return QStringLiteral("Check %1 stays saved and is not posted: %2 had been paid at another workstation since the check was applied. "
                          "Apply the check again to what is still open and post it, or void it (Void), which keeps its number spent.")
        .arg(checkNo, paid.join(QStringLiteral(", ")));
}

QString WaitingRunText(const QStringList& held)
{
    return QStringLiteral("This payment pays %1, which a Pay Many Vendors check run pays too: the run waits for the answer whether its "
                          "checks printed correctly. Once that run is answered, choose the vendor again to list what is still open.")
        .arg(held.join(QStringLiteral(", ")));
}

QString HeaderRefusal(Database& db, const VendorPayment& p)
{
    if (p.bankAccount.trimmed().isEmpty())
        return QStringLiteral("Not a valid Bank Account!");
    if (p.checkNo.trimmed().isEmpty())
        return QStringLiteral("Please enter chech number!");
    if (QString why = PaymentPosting::CashAccountRefusal(db, p.bankAccount); !why.isEmpty())
        return why;
    if (p.amount <= Money())
        return QStringLiteral("Nothing to pay!");
    // The payee of a check must be a vendor: a check to anyone else would print without an address.
    if (!db.scalar(QStringLiteral("SELECT 1 FROM [AP Vendor] WHERE LOWER([AP VEN ID]) = LOWER(?)"), {p.vendorId}).isValid())
        return QStringLiteral("The vendor \"%1\" is not in the vendor list.").arg(p.vendorId);
    return {};
}

QString Apply(Database& db, VendorPayment& payment)
{
    const QList<PaymentWorkRow> rows = Rows(db);
    if (QString why = PaymentWork::CheckRows(WorkTable(), rows, payment.amount); !why.isEmpty())
        return why;
    payment.unapplied = payment.amount - PaymentWork::TotalsOf(rows).applied;
    Purchasing_Module::SavePayment(db, payment);
    return {};
}

Outcome Post(Database& db, const VendorPayment& payment, const Hooks& hooks)
{
    Outcome out;
    auto notPosted = [&out]() -> Outcome& {
        out.notices.add(LedgerMessages::kNotPosted, QString(), Notice::Severity::Warning);
        return out;
    };
    const bool computerCheck = payment.payClass == 1;
    // Asked before anything is posted: no answer leaves the payment as it was.
    if (computerCheck && hooks.printCheck && !hooks.printCheck())
        return out;

    // The posting is the outermost transaction: a failure inside it is logged once it has rolled back,
    // on this connection, so the log keeps the row.
    const ErrorLog::Connection logOn(db);
    // From the posting's commit until the answer is carried out: no close comes between them.
    std::optional<WaitingChecks::Wait> waiting;
    try {
        const QList<PaymentWorkRow> rows = Rows(db);
        if (const QString why = PaymentWork::CheckRows(WorkTable(), rows, payment.amount); !why.isEmpty()) {
            out.notices.add(why, QStringLiteral("Error"), Notice::Severity::Warning);
            return notPosted();
        }
        const QList<Purchasing_Module::Application> applications = Applications(rows);
        // Tested and posted under the hold a check run takes while it claims its documents, so that the
        // run and this payment never pay one document both.
        Transaction tx(db, Transaction::Mode::Immediate);
        RowHold::holdName(db, QStringLiteral("pay many"), QStringLiteral("check run"));
        if (const QStringList held = inWaitingRuns(db, payment.id, applications); !held.isEmpty()) {
            out.notices.add(WaitingRunText(held), QStringLiteral("Error"), Notice::Severity::Warning);
            return notPosted();
        }
        const Purchasing_Module::PaymentOutcome posted = Purchasing_Module::PostPayments(db, payment.vendorId, payment.checkNo,
                                                                                         payment.bankAccount, applications, nullptr,
                                                                                         computerCheck);
        if (posted) {
            if (computerCheck && posted.entryNo > 0)
                waiting.emplace(db, posted.entryNo);
            tx.commit();
        } else {
            tx.rollback();
        }
        out.notices.add(posted.notices);
        if (!posted) {
            // Refused because another desk paid a document: the saved check waits for the bookkeeper.
            if (const QStringList paid = posted.databaseError ? QStringList() : PaidMeanwhile(db, applications); !paid.isEmpty())
                out.notices.add(PaidMeanwhileText(payment.checkNo, paid), QStringLiteral("Warning"), Notice::Severity::Warning);
            return notPosted();
        }
    } catch (const DbError& e) {
        out.notices.add(ErrorLog::record(kLabel, QStringLiteral("cmdPost_Click"), e, true));
        out.notices.add(e.text(), QStringLiteral("Error"), Notice::Severity::Critical);
        return notPosted();
    }
    if (!computerCheck) {
        out.result = Result::Posted;
        out.notices.add(LedgerMessages::kPosted, QString(), Notice::Severity::Information);
        return out;
    }

    const bool printed = VendorCheck::PrintedCorrectly(
        db, [&] { VendorCheck::PrintCheck(db, payment.vendorId, payment.checkNo, payment.bankAccount, payment.date, true); },
        hooks.showCheck, hooks.printedCorrectly, kLabel, QStringLiteral("PrintCheck"), out.notices);
    if (printed) {
        out.result = Result::Posted;
        out.notices.add(LedgerMessages::kPosted, QString(), Notice::Severity::Information);
        return out;
    }

    const Purchasing_Module::Reissue re = Purchasing_Module::VoidAndReissue(db, payment.id);
    out.notices.add(re.notices);
    if (!re.voided) {
        // The posting stands: the check is voided by hand once the reason is mended.
        out.result = Result::Posted;
        out.notices.add(QStringLiteral("The check could not be voided: the payment stays posted."), QStringLiteral("Error"),
                        Notice::Severity::Critical);
        return out;
    }
    out.result = Result::Misprinted;
    out.reissuedId = re.paymentId;
    out.reissuedCheckNo = re.checkNo;
    out.notices.add(QStringLiteral("This Check has been voided."), QString(), Notice::Severity::Information);
    if (re)
        out.notices.add(QStringLiteral("The payment is re-issued as check %1, ready to post.").arg(re.checkNo), QString(),
                        Notice::Severity::Information);
    return out;
}

} // namespace CashPayments
