// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "payments/PaymentsFixture.h"

#include "support/ShippedReports.h"

// Posts two checks, voids one of them, and expands the shipped payment reports to see which texts
// appear and which do not. The amounts are picked so that a void check wrongly counted would show
// up as a figure of its own or in a total.
class PaymentReportsTest : public PaymentsTest {};

// The journal and the vendor report list the posted checks; a void check counts nothing in either.
TEST_P(PaymentReportsTest, TheDisbursementJournalAndTheVendorPaymentsShowPostedChecks)
{
    const int a = addOpenDocument(QStringLiteral("V-1"), 612);
    addPayment(QStringLiteral("1001"), 700);
    addPayment(QStringLiteral("1002"), 55);
    ASSERT_TRUE(pay(QStringLiteral("1001"), {{a, "V-1", usd(600), usd(12)}}));
    // Posted without applications, then voided, so it has no document to show in the vendor
    // report.
    ASSERT_TRUE(pay(QStringLiteral("1002"), {}));
    ASSERT_TRUE(Purchasing_Module::PostVoid(db(), QStringLiteral("V100"), QStringLiteral("1002"), QStringLiteral("1010")));

    const QString journal = ShippedReports::expand(db(), QStringLiteral("Cash_Disbursement_Journal.htm"), {{}, {}, true});
    // The first list must appear, the second must not. $755.00 would be the total of 700.00 and
    // 55.00 if the void check counted.
    ShippedReports::expectShows(journal,
                                {QStringLiteral("Cash Disbursement Journal"), QStringLiteral("1001"), QStringLiteral("1002"),
                                 QStringLiteral("Vendor V100"), QStringLiteral("$700.00"), QStringLiteral("$12.00"),
                                 QStringLiteral("$100.00"), QStringLiteral("Void")},
                                {QStringLiteral("$755.00"), QStringLiteral("$55.00")});
    const QString vendors = ShippedReports::expand(db(), QStringLiteral("Vendor_Payments.htm"), {{}, {}, true});
    // Here even the number 1002 must be absent, while the journal still lists it, marked as void.
    ShippedReports::expectShows(vendors,
                                {QStringLiteral("Vendor Payments"), QStringLiteral("Vendor V100"), QStringLiteral("V-1"),
                                 QStringLiteral("INV-V-1"), QStringLiteral("$600.00"), QStringLiteral("$12.00")},
                                {QStringLiteral("1002"), QStringLiteral("$55.00")});
}

TORVIK_ON_EVERY_BACKEND(PaymentReportsTest);
