// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "purchase_posting/PurchasePostingFixture.h"
#include "purchasing/engine/PurchasePayments.h"

#include "platform/ui/Messages.h"

#include <QSqlRecord>
#include <functional>

// The purchase company of the posting tests (payables 2000, discount 5300, today 14 June 2024, vendor
// V100) with the checking account 1010 as bank "Cash in Bank", terms "2% 10 Net 30", and helpers to enter
// posted documents and payments and read back what the payment routines wrote.
class PaymentsTest : public PurchasePostingTest {
protected:
    // Runs `action` answering each question Yes and each other message Ok; the texts shown, in order.
    static QStringList messagesOf(const std::function<void()>& action)
    {
        QStringList shown;
        const Messages::Handler previous = Messages::setHandler([&shown](const Messages::Message& m) {
            shown << m.text;
            return m.buttons == Messages::Buttons::YesNo ? Messages::Answer::Yes : Messages::Answer::Ok;
        });
        action();
        Messages::setHandler(previous);
        return shown;
    }
    void SetUp() override
    {
        PurchasePostingTest::SetUp();
        db().exec(QStringLiteral("UPDATE [GL Chart Of Accounts] SET [GL COA Asset Type] = 'Cash' WHERE [GL COA Account No] = '1010'"));
        insert(QStringLiteral("BANK Accounts"),
               {{"BANK ACCT ID", "1010"}, {"BANK ACCT Name", "Cash in Bank"}, {"BANK ACCT Next Check No", 1001}});
        insert(QStringLiteral("LIST Payment Terms"), {{"LIST PAY Description", "2% 10 Net 30"},
                                                      {"LIST PAY Discount", 2.0},
                                                      {"LIST PAY Discount Days", 10},
                                                      {"LIST PAY Net Days", 30}});
    }

    // A posted voucher of V100 that still owes its total.
    int addOpenDocument(const QString& ext, double total, const QDate& date = QDate(2024, 6, 1), const Row& extra = {})
    {
        Row r{{"AP PO Posted YN", 1},
              {"AP PO Date", date},
              {"AP PO Total Amount", money(total)},
              {"AP PO Amount Paid", money(0)},
              {"AP PO Balance Due", money(total)},
              {"AP PO Vendor Invoice No", "INV-" + ext}};
        for (const auto& [k, v] : extra)
            r[k] = v;
        return addPurchase(QStringLiteral("Voucher"), ext, r);
    }

    // An unposted check of V100 on bank 1010.
    int addPayment(const QString& checkNo, double amount, const Row& extra = {})
    {
        Row r{{"AP PAY Vendor No", "V100"},
              {"AP PAY Check No", checkNo},
              {"AP PAY Bank Account", "1010"},
              {"AP PAY Transaction Date", QDate(2024, 6, 14)},
              {"AP PAY Type", "Payment"},
              {"AP PAY Amount", money(amount)},
              {"AP PAY UnApplied Amount", money(amount)},
              {"AP PAY Class", 1},
              {"AP PAY Posted YN", 0},
              {"AP PAY Void", 0}};
        for (const auto& [k, v] : extra)
            r[k] = v;
        return insert(QStringLiteral("AP Payment Header"), r, QStringLiteral("AP PAY ID")).toInt();
    }

    Purchasing_Module::PaymentOutcome pay(const QString& checkNo, const QList<Purchasing_Module::Application>& apps)
    {
        return Purchasing_Module::PostPayments(db(), QStringLiteral("V100"), checkNo, QStringLiteral("1010"), apps);
    }

    // A document's "paid/due".
    QString document(int doc)
    {
        const QSqlRecord r = db().recordOf(
            QStringLiteral("SELECT [AP PO Amount Paid], [AP PO Balance Due] FROM [AP Purchase] WHERE [AP PO Document No] = ?"), {doc});
        return Money::fromVariant(r.value(0)).toPlainString(2) + QLatin1Char('/') + Money::fromVariant(r.value(1)).toPlainString(2);
    }
    // A payment's "posted void status unapplied".
    QString paymentState(int id)
    {
        const QSqlRecord r = db().recordOf(QStringLiteral(
                                               "SELECT [AP PAY Posted YN], [AP PAY Void], [AP PAY Status], [AP PAY UnApplied Amount] "
                                               "FROM [AP Payment Header] WHERE [AP PAY ID] = ?"),
                                           {id});
        return QStringLiteral("%1 %2 %3 %4")
            .arg(r.value(0).toInt())
            .arg(r.value(1).toInt())
            .arg(r.value(2).toString(), Money::fromVariant(r.value(3)).toPlainString(2));
    }
    // The balance of every account the payments post to, as "bank payables discount".
    QString balances()
    {
        return QStringLiteral("%1 %2 %3")
            .arg(balance(QStringLiteral("1010")).toPlainString(2), balance(QStringLiteral("2000")).toPlainString(2),
                 balance(QStringLiteral("5300")).toPlainString(2));
    }
    QStringList applications(int paymentId)
    {
        QStringList out;
        for (const Purchasing_Module::Application& a : Purchasing_Module::ApplicationsOf(db(), paymentId))
            out << QStringLiteral("%1:%2:%3").arg(a.reference, a.applied.toPlainString(2), a.discount.toPlainString(2));
        return out;
    }
    // Every row the payment routines write.
    QStringList paymentWorld()
    {
        return CompanyRows::tableRows(db(),
                                      {"AP Purchase", "AP Vendor", "AP Payment Header", "AP Payment Invoice Cross Reference",
                                       "GL Transaction", "GL Transaction Detail", "GL Account Totals", "SYS Recurred", "Payment Numbers"});
    }
};
