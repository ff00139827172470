// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The vendor pick lists: the purchase documents' vendor block (no phone numbers), the vendor payments'
// ID and name, and a type-ahead that takes % and _ as the characters they are.
#include "VendorsFixture.h"

#include "lookups/HandBack.h"
#include "lookups/frm_LookupVendorID.h"
#include "lookups/frm_LookupVendorRemit.h"
#include "platform/db/CompanyDb.h"
#include "support/PickListDriver.h"

#include <QLabel>

namespace {

// Drives the two vendor pick lists the way a purchase or payment window would. Each test builds an
// opener whose object name the lookup goes by, registers with PickListDriver::whenOpens what to do
// in the list, and then starts the lookup; the registration has to come first because the list is
// worked while the lookup call runs. What reached the opener is then read back from its boxes.
class VendorLookupsTest : public VendorsTest {
protected:
    // Every box starts as "old", so a box the lookup left alone can be told from one it blanked.
    // The boxes are children of the window, which the caller owns.
    static QWidget* opener(const QString& name, int boxes)
    {
        auto* w = new QWidget;
        w->setObjectName(name);
        for (int i = 0; i < boxes; ++i) {
            auto* e = new QLineEdit(QStringLiteral("old"), w);
            e->setObjectName(QStringLiteral("txtFieldsVendor(%1)").arg(i));
        }
        return w;
    }
    // The found box is dereferenced unchecked, so count must not exceed the number of boxes the
    // opener was built with.
    static QStringList texts(QWidget* w, int count)
    {
        QStringList out;
        for (int i = 0; i < count; ++i)
            out << w->findChild<QLineEdit*>(QStringLiteral("txtFieldsVendor(%1)").arg(i))->text();
        return out;
    }
};

TEST_P(VendorLookupsTest, APurchaseDocumentGetsTheVendorAndRemitToBlocksButNoPhone)
{
    addVendor("ACME", "Acme Supply");
    addVendor("BETA", "Beta AS");
    db().exec(
        "UPDATE [AP Vendor] SET [AP VEN Address 1] = '1 Dock Rd', [AP VEN Postal] = '5003', [AP VEN Phone] = '555', "
        "[AP VEN Remit Name] = 'Acme Finance', [AP VEN Remit City] = 'Oslo', [AP VEN Remit Phone] = '777' WHERE [AP VEN ID] = 'ACME'");
    // Sixteen boxes for a block of fifteen: the last one must still read "old" afterwards.
    std::unique_ptr<QWidget> voucher(opener("frm_AP_Voucher_Entry", 16));
    PickListDriver::whenOpens([](PickList& l) {
        EXPECT_EQ(l.windowTitle(), "Vendor Particular");
        // Lower case "ac" has to find ACME.
        PickListDriver::findAndSelect(l, "ac");
    });
    EXPECT_TRUE(frm_LookupVendorRemit::lookup(voucher.get()));
    EXPECT_EQ(texts(voucher.get(), 16), (QStringList{"ACME", "Acme Supply", "1 Dock Rd", "", "Bergen", "", "5003", "", "Acme Finance", "",
                                                     "", "Oslo", "", "", "", "old"}));

    // A vendor without a remit-to address blanks the document's.
    PickListDriver::whenOpens([](PickList& l) { PickListDriver::findAndSelect(l, "BETA"); });
    EXPECT_TRUE(frm_LookupVendorRemit::lookup(voucher.get()));
    // Boxes 8 to 14 are the remit-to block. The first pick left "Acme Finance" and "Oslo" there,
    // so they must be overwritten with blanks, not skipped.
    EXPECT_EQ(texts(voucher.get(), 15).mid(8), QStringList(7, QString()));

    // An opener that is none of the purchase documents gets nothing.
    std::unique_ptr<QWidget> other(opener("frm_AR_Sales_Entry", 15));
    PickListDriver::whenOpens([](PickList& l) { PickListDriver::findAndSelect(l, "ACME"); });
    // The boxes carry the same names as before; the window's object name alone makes the
    // difference. The pick itself goes through, yet the lookup reports false and writes nothing.
    EXPECT_FALSE(frm_LookupVendorRemit::lookup(other.get()));
    EXPECT_EQ(texts(other.get(), 15), QStringList(15, "old"));
}

TEST_P(VendorLookupsTest, ThePaymentsWindowGetsIdAndNameAndItsRecordsetStays)
{
    for (const char* id : {"ALFA", "BETA", "GAMMA"})
        addVendor(id);
    QWidget payments;
    payments.setObjectName("frm_AP_Cash_Payments");
    auto* box = new QLineEdit(&payments);
    box->setObjectName("txtFields(0)");
    auto* label = new QLabel(&payments);
    label->setObjectName("lblcashReceiptsTrue");
    Recordset rs(CompanyDb::db());
    rs.open(QStringLiteral("SELECT * FROM [AP Vendor] ORDER BY [AP VEN ID]"));
    // The caller's recordset stands on ALFA while BETA is picked, so a lookup that moved it would
    // show.
    rs.moveFirst();
    PickListDriver::whenOpens([](PickList& l) {
        EXPECT_EQ(l.windowTitle(), "Vendor Lookup");
        PickListDriver::findAndSelect(l, "BE");
    });
    EXPECT_TRUE(frm_LookupVendorID::lookup(&payments, &rs));
    EXPECT_EQ(box->text(), "BETA");
    EXPECT_EQ(label->text(), "BETA Supply");
    EXPECT_EQ(rs.text("AP VEN ID"), "ALFA");
}

TEST_P(VendorLookupsTest, TypeAheadTakesPercentAndUnderscoreLiterally)
{
    addVendor("A%B");
    addVendor("AXB");
    addVendor("A_C");
    addVendor("AYC");
    auto* list = Forms::get<frm_LookupVendorID>();
    PickListDriver::whenOpens([](PickList& l) {
        // Read as wildcards, "A%" and "A_" would each match all four vendors; read literally, each
        // matches one, A%B and then A_C.
        UiDriver::typeInto(&l, "txtFieldFind", "A%", UiDriver::Typing::Replace);
        EXPECT_EQ(l.matchCount(), 1);
        UiDriver::typeInto(&l, "txtFieldFind", "A_", UiDriver::Typing::Replace);
        EXPECT_EQ(l.matchCount(), 1);
        EXPECT_EQ(l.highlightedRows().size(), 1);
    });
    list->choose();
}

TORVIK_ON_EVERY_BACKEND(VendorLookupsTest);

} // namespace
