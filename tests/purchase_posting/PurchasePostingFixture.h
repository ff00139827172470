// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "purchasing/engine/PurchasePosting.h"
#include "purchasing/engine/PurchasePostingWithCheck.h"
#include "purchasing/engine/Purchasing_Module.h"
#include "sales_posting/SalesPostingFixture.h"

#include <QSqlRecord>
#include <functional>

// A company with the purchase accounts of the examples and a cost of sales account, monthly periods for 2024 and today 14 June 2024,
// a vendor V100 (default account 1450), and helpers to enter purchase documents and read back what a
// posting wrote.
class PurchasePostingTest : public SalesPostingTest {
protected:
    using Kind = Purchasing_Module::Kind;

    void SetUp() override
    {
        // The base has to come first, because the accounts, settings and vendor below are written
        // into the company it prepares.
        SalesPostingTest::SetUp();
        // Only the accounts that purchasing needs in addition; 1400, 5000, 5010 and 1010 are used
        // by the settings and examples but not added here.
        for (const char* no : {"1450", "2000", "5100", "5200", "5300"})
            addAccount(QString::fromLatin1(no));
        using C = CompanySettings::Col;
        // Each purchasing amount gets an account of its own, so a ledger line shows by its account
        // which part of a document it came from. A test can clear one of these settings afterwards
        // to provoke a refusal.
        setCompany(C::PurchaseAPAcct, "2000");
        setCompany(C::PurchaseInventoryAcct, "1400");
        setCompany(C::PurchaseFreightAcct, "5100");
        setCompany(C::PurchaseMiscAcct, "5200");
        setCompany(C::PurchaseDiscountAcct, "5300");
        // Where a receiving onto stock below zero books what the goods cost beyond the stock's value.
        setCompany(C::SalesCOGSAcct, "5000");
        setCompany(C::GLPostByDate, 0);
        // The default account matters for lines that name none, such as the second line of the
        // credit memo example.
        addVendor(QStringLiteral("V100"), {{"AP VEN Default GL", "1450"}});
    }

    // Enters a vendor with an ID and a made-up name. Values in extra replace these or add further
    // columns.
    void addVendor(const QString& id, const Row& extra = {})
    {
        Row r{{"AP VEN ID", id}, {"AP VEN Name", "Vendor " + id}};
        for (const auto& [k, v] : extra)
            r[k] = v;
        insert(QStringLiteral("AP Vendor"), r);
    }

    // Enters only a header, unposted, dated 15 March 2024 and for V100 unless extra says
    // otherwise. Amounts are not worked out from lines, so the caller must give a subtotal that
    // matches the lines added later.
    int addPurchase(const QString& type, const QString& ext, const Row& extra = {})
    {
        Row r{{"AP PO Document Type", type}, {"AP PO Ext Document No", ext}, {"AP PO Date", QDate(2024, 3, 15)},
              {"AP PO Posted YN", 0},        {"AP PO Vendor ID", "V100"},    {"AP PO Vendor Name", "Acme Supply"}};
        // Assigning by key lets extra win over the defaults: V-late passes 10 February and so
        // replaces the March date.
        for (const auto& [k, v] : extra)
            r[k] = v;
        // Naming the key column makes insert hand back the new row's document number, which the
        // line rows need to refer to their header.
        return insert(QStringLiteral("AP Purchase"), r, QStringLiteral("AP PO Document No")).toInt();
    }

    // The header must exist first, as its number is passed in.
    void addPurchaseLine(int doc, const Row& fields)
    {
        Row r{{"AP POD Document No", doc}};
        // Inserting a range keeps keys that are already there, so the fields cannot move the line
        // to another document. This is the reverse of the header helpers, where the later value
        // wins.
        r.insert(fields.begin(), fields.end());
        insert(QStringLiteral("AP Purchase Detail"), r);
    }

    // A voucher of one line on account 5010.
    int simpleVoucher(const QString& ext, double amount, const Row& extra = {})
    {
        // Subtotal, total and the single line all carry the same amount, so the document agrees
        // with itself. Extra reaches the header only; giving another subtotal there would leave
        // the line behind.
        Row r{{"AP PO Subtotal", money(amount)}, {"AP PO Total Amount", money(amount)}};
        for (const auto& [k, v] : extra)
            r[k] = v;
        const int doc = addPurchase(QStringLiteral("Voucher"), ext, r);
        addPurchaseLine(doc, {{"AP POD Posting Account", "5010"}, {"AP POD Item Total", money(amount)}});
        return doc;
    }

    // Posts one document directly, without the batch list. The kind has to match the document type
    // that was stored, since the two are given separately.
    Purchasing_Module::Outcome post(Kind kind, int doc, bool quiet = true) { return Purchasing_Module::Post(db(), kind, doc, quiet); }

    // Reads the stored flag back from the database instead of trusting what a posting returned;
    // any number other than zero counts as posted.
    bool purchasePosted(int doc)
    {
        return valueOf(QStringLiteral("AP Purchase"), QStringLiteral("AP PO Posted YN"), QStringLiteral("AP PO Document No"), doc).toInt()
               != 0;
    }
    Money vendorMoney(const QString& column, const QString& id = QStringLiteral("V100"))
    {
        return Money::fromStored(valueOf(QStringLiteral("AP Vendor"), column, QStringLiteral("AP VEN ID"), id));
    }
    int vendorCount(const QString& column, const QString& id = QStringLiteral("V100"))
    {
        return valueOf(QStringLiteral("AP Vendor"), column, QStringLiteral("AP VEN ID"), id).toInt();
    }
    // The vendor's figures as "purchases/count payments/count owed" (year to date and lifetime agree here).
    QString vendorFigures(const QString& id = QStringLiteral("V100"))
    {
        // The L after P holds lifetime purchases and the L after Pay lifetime payments. Purchases
        // of 67.00, one payment of 20.00 and 47.00 in the first period read "P67.00/1 L67.00/1
        // Pay20.00/1 L20.00/1 Owed47.00". Each arg fills the lowest placeholder left, so the calls
        // must keep this order.
        return QStringLiteral("P%1/%2 L%3/%4 Pay%5/%6 L%7/%8 Owed%9")
            .arg(vendorMoney(QStringLiteral("AP VEN Purchase YTD"), id).toPlainString(2))
            .arg(vendorCount(QStringLiteral("AP VEN Purchase Number YTD"), id))
            .arg(vendorMoney(QStringLiteral("AP VEN Purchase Lifetime"), id).toPlainString(2))
            .arg(vendorCount(QStringLiteral("AP VEN Purchase Number Lifetime"), id))
            .arg(vendorMoney(QStringLiteral("AP VEN Payments YTD"), id).toPlainString(2))
            .arg(vendorCount(QStringLiteral("AP VEN Payment Number YTD"), id))
            .arg(vendorMoney(QStringLiteral("AP VEN Payments Lifetime"), id).toPlainString(2))
            .arg(vendorCount(QStringLiteral("AP VEN Payment Number Lifetime"), id))
            .arg(vendorMoney(QStringLiteral("AP VEN Financial Period 1"), id).toPlainString(2));
    }
    // The payment and credit records as "type|check|amount|unapplied|bank|credit|applied-to:amount:cleared".
    QStringList records()
    {
        QStringList out;
        // Sorting by payment ID gives the texts a fixed order, so tests can compare the whole
        // list.
        for (const QSqlRecord& r : db().rows(QStringLiteral("SELECT * FROM [AP Payment Header] ORDER BY [AP PAY ID]"))) {
            QString cross;
            // Gathers what this payment was applied to. A payment applied to nothing leaves the
            // text empty, and its record then ends in a bare separator.
            for (const QSqlRecord& x :
                 db().rows(QStringLiteral("SELECT * FROM [AP Payment Invoice Cross Reference] WHERE [AP CROSS Payment ID] = ?"),
                           {r.value("AP PAY ID")}))
                cross += QStringLiteral("%1:%2:%3")
                             .arg(x.value("AP CROSS Payed ID").toString(),
                                  Money::fromVariant(x.value("AP CROSS Applied Amount")).toPlainString(2),
                                  x.value("AP CROSS Cleared").toString());
            out << QStringList{r.value("AP PAY Type").toString(),
                               r.value("AP PAY Check No").toString(),
                               Money::fromVariant(r.value("AP PAY Amount")).toPlainString(2),
                               Money::fromVariant(r.value("AP PAY UnApplied Amount")).toPlainString(2),
                               r.value("AP PAY Bank Account").toString(),
                               r.value("AP PAY Credit YN").toString(),
                               cross}
                       .join(QLatin1Char('|'));
        }
        return out;
    }
    // An item's figures as "onhand/onorder last avg".
    QString itemFigures(const QString& id)
    {
        // The values are read by position below, so the order of the columns in this query must
        // match the format: on hand, on order, last cost, average cost.
        const QSqlRecord r = db().recordOf(QStringLiteral("SELECT [INV ITEM Qty On Hand], [INV ITEM Qty On Order], [INV ITEM Last Cost], "
                                                          "[INV ITEM Average Cost] FROM [INV Items] WHERE [INV ITEM Id] = ?"),
                                           {id});
        // Quantities print without trailing zeros and costs with four decimals, so that small
        // differences in an average show. BOLTS before the receiving example is posted reads
        // "10/10 3.0000 3.0000".
        return QStringLiteral("%1/%2 %3 %4")
            .arg(r.value(0).toDouble())
            .arg(r.value(1).toDouble())
            .arg(Money::fromVariant(r.value(2)).toPlainString(4), Money::fromVariant(r.value(3)).toPlainString(4));
    }

    // Every row of every table a purchase posting writes.
    QStringList purchaseWorld()
    {
        // Two of these snapshots being equal shows that a refused run wrote nothing. A table
        // missing from this list is not watched, so one that posting starts to write must be added
        // here.
        return CompanyRows::tableRows(db(), {"AP Purchase", "AP Purchase Detail", "AP Vendor", "INV Items", "AP Payment Header",
                                             "AP Payment Invoice Cross Reference", "GL Transaction", "GL Transaction Detail",
                                             "GL Chart Of Accounts"});
    }

    // A document of `type` dated 03/15/2024 (period 3), numbered `ext`, paid (or refunded) in full by
    // computer check `check` of bank 1010: `qty` of `item` at `unit`, or without an item a line of that
    // total on account 1450. Posted with its check; "Did the check print correctly?" is answered by `answer`.
    PurchasePostingWithCheck::Outcome postWithCheck(Kind kind, const QString& type, const QString& ext, const QString& check,
                                                    const QString& item, double qty, double unit, const std::function<bool()>& answer)
    {
        // For example, 4 at 2.50 gives 10.00, which then serves as subtotal, total and amount
        // paid, leaving a balance of zero.
        const double total = qty * unit;
        // The type is what gets stored, while the kind is what the run is told; nothing here
        // compares them, so the caller must pass a matching pair.
        const int doc = addPurchase(type, ext,
                                    {{"AP PO Date", QDate(2024, 3, 15)},
                                     {"AP PO Vendor Invoice No", "RA-" + check},
                                     {"AP PO Subtotal", money(total)},
                                     {"AP PO Total Amount", money(total)},
                                     {"AP PO Amount Paid", money(total)},
                                     {"AP PO Balance Due", money(0)},
                                     {"AP PO Payment Method", "Company Check"},
                                     {"AP PO Check Number", check},
                                     {"AP PO Check Acct ID", "1010"}});
        // Without an item the quantity and unit serve only to work out the total; with one,
        // ordered and received quantity are the same, so nothing is left on order from this line.
        if (item.isEmpty())
            addPurchaseLine(doc, {{"AP POD Posting Account", "1450"}, {"AP POD Item Total", money(total)}});
        else
            addPurchaseLine(doc, {{"AP POD Item ID", item},
                                  {"AP POD Qty", qty},
                                  {"AP POD Total Qty Received", qty},
                                  {"AP POD Unit Cost", money(unit)},
                                  {"AP POD Item Total", money(total)}});
        // Kept before the run starts, because the method returns only the outcome. A test can then
        // look up the document even when the posting was refused; the next call overwrites it.
        lastDocument_ = doc;
        // Repeats by hand what was stored above, including V100, which addPurchase filled in.
        // Date, check number, bank and amounts must be changed in both places. Designated
        // initializers also have to follow the order in which Inputs declares its fields.
        PurchasePostingWithCheck::Inputs in{.kind = kind,
                                            .documentNo = doc,
                                            .announce = true,
                                            .postedValues = {},
                                            .printCheck = true,
                                            .checkNumber = check,
                                            .bankAccount = QStringLiteral("1010"),
                                            .vendorId = QStringLiteral("V100"),
                                            .paymentMethod = QStringLiteral("Company Check"),
                                            .date = QDate(2024, 3, 15),
                                            .amountPaid = usd(total),
                                            .reference = {},
                                            .invoiceNumber = {},
                                            .total = usd(total),
                                            .asShown = {}};
        PurchasePostingWithCheck::Hooks hooks;
        // Only this question gets an answer from the test; the other hooks keep their defaults. An
        // answer of false plays the check that came out wrong.
        hooks.printedCorrectly = answer;
        return PurchasePostingWithCheck::Run(db(), in, hooks);
    }
    int lastDocument_ = 0; // the last document postWithCheck entered

    // The worked examples; each answers the document's number.
    int receivingExample();
    int creditMemoExample();
    int voucherExample();
    // The refund is stored as the amount paid, out of a total of 68.00, so 68 refunds everything
    // and 0 leaves it all as credit. This example and receivingExample both enter an item BOLTS,
    // with different stock figures.
    int rmaExample(double refund = 40.00);
};

// "account D<debit> C<credit>" lines.
QStringList ledger(std::initializer_list<std::tuple<const char*, double, double>> lines);
