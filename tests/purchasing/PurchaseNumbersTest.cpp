// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "purchasing/engine/PurchaseNumbers.h"
#include "PurchasingFixture.h"
#include "platform/db/Clock.h"

#include <QDate>
#include <functional>
#include <gtest/gtest.h>

namespace PN = PurchaseNumbers;

// Checks against a database the lookups that say whether a document number, a vendor invoice
// number or a check number is already in use, and the step that gives a voucher its final number.
// The first test stores its documents and payments once and then puts every question to those same
// rows. The second follows one voucher from its pending number to the computed one, then changes
// the number by hand to show that a repeated call leaves it alone.
class PurchaseNumbersTest : public PurchasingTest {};

// Who else carries a number: another document of the kind, another document of the vendor, or a
// payment that is not the document's own.
TEST_P(PurchaseNumbersTest, ANumberIsTakenOnlyByAnotherDocumentOrPayment)
{
    // Only R-1 is passed, but the cases below rely on the row also carrying vendor V1 and vendor
    // invoice INV-R-1.
    const int receiving = addDocument(QStringLiteral("Receiving"), QStringLiteral("R-1"), {});
    const int voucher = addDocument(QStringLiteral("Voucher"), QStringLiteral("V-1"), {});
    // The voucher's own payment with check 300, and a payment of nobody's with check 400.
    const int own = db().insertReturning(QStringLiteral("INSERT INTO [AP Payment Header] ([AP PAY Check No], [AP PAY Type]) "
                                                        "VALUES ('300', 'Payment') RETURNING [AP PAY ID]"))
                        .toInt();
    // This row is what makes check 300 the voucher's own: free when the voucher asks, taken when a
    // new document does.
    db().exec(QStringLiteral("INSERT INTO [AP Payment Invoice Cross Reference] ([AP CROSS Payment ID], [AP CROSS Payed ID]) VALUES (?, ?)"),
              {own, voucher});
    db().exec(QStringLiteral("INSERT INTO [AP Payment Header] ([AP PAY Check No], [AP PAY Type]) VALUES ('400', 'Payment')"));

    struct Case {
        const char* name;
        std::function<bool()> taken;
        bool expected;
    };
    Database& d = db();
    // A null key stands for a document not stored yet, so no row is left out as its own.
    const QVariant none;
    // One invoice case passes v1 against the stored V1: the vendor must match whatever its case.
    const QList<Case> cases{
        {"order number of the kind", [&] { return PN::DocumentNumberTaken(d, QStringLiteral("Receiving"), QStringLiteral("R-1")); }, true},
        {"order number of another kind", [&] { return PN::DocumentNumberTaken(d, QStringLiteral("Voucher"), QStringLiteral("R-1")); },
         false},
        {"vendor invoice of another document",
         [&] { return PN::VendorInvoiceTaken(d, QStringLiteral("INV-R-1"), QStringLiteral("v1"), voucher); }, true},
        {"vendor invoice, new document", [&] { return PN::VendorInvoiceTaken(d, QStringLiteral("INV-R-1"), QStringLiteral("V1"), none); },
         true},
        {"vendor invoice of the document itself",
         [&] { return PN::VendorInvoiceTaken(d, QStringLiteral("INV-R-1"), QStringLiteral("V1"), receiving); }, false},
        {"vendor invoice of another vendor",
         [&] { return PN::VendorInvoiceTaken(d, QStringLiteral("INV-R-1"), QStringLiteral("V2"), voucher); }, false},
        {"check of another payment", [&] { return PN::CheckNumberTaken(d, QStringLiteral("400"), voucher); }, true},
        {"check of the document's own payment", [&] { return PN::CheckNumberTaken(d, QStringLiteral("300"), voucher); }, false},
        {"check of a payment, new document", [&] { return PN::CheckNumberTaken(d, QStringLiteral("300"), none); }, true},
        {"check nobody has", [&] { return PN::CheckNumberTaken(d, QStringLiteral("500"), none); }, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.taken(), c.expected) << c.name;
    EXPECT_EQ(PN::StoredText(d, receiving, QStringLiteral("AP PO Vendor Invoice No")), QStringLiteral("INV-R-1"));
    // Qt holds a null and an empty QString equal, so either passes here.
    EXPECT_EQ(PN::StoredText(d, none, QStringLiteral("AP PO Vendor Invoice No")), QString());
}

// A new voucher takes its number from its pending number and key, only while it still has the
// pending number.
TEST_P(PurchaseNumbersTest, AVoucherTakesItsNumberOnlyWhileItHasThePendingOne)
{
    const int voucher = addDocument(QStringLiteral("Voucher"), QStringLiteral("12"), {});
    // For key 7 on March 5 this gives VE12, 0305 and 7, so VE1203057; the key is not padded.
    const QString expected = QStringLiteral("VE12") + Clock::today().toString(QStringLiteral("MMdd")) + QString::number(voucher);
    EXPECT_EQ(PN::VoucherNumber(QStringLiteral("12"), voucher), expected);
    PN::GiveVoucherNumber(db(), voucher, QStringLiteral("12"));
    // Reads the row anew at each call, so both checks see what is stored at that moment.
    auto number = [&] {
        return db()
            .scalar(QStringLiteral("SELECT [AP PO Ext Document No] FROM [AP Purchase] WHERE [AP PO Document No] = ?"), {voucher})
            .toString();
    };
    EXPECT_EQ(number(), expected);
    // Renumbered meanwhile: the number it has now stays.
    db().exec(QStringLiteral("UPDATE [AP Purchase] SET [AP PO Ext Document No] = 'TYPED' WHERE [AP PO Document No] = ?"), {voucher});
    // The pending number passed is still 12, but the row now holds TYPED, so nothing matches.
    PN::GiveVoucherNumber(db(), voucher, QStringLiteral("12"));
    EXPECT_EQ(number(), QStringLiteral("TYPED"));
}

// TEST_P only defines the tests; they run once the suite is instantiated with its parameters.
TORVIK_ON_EVERY_BACKEND(PurchaseNumbersTest);
