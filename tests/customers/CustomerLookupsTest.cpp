// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The customer and ship-to pick lists: the list, the finds in the list's own order, the hand-backs by
// opener name; the generic lookup's ship-to and line-grid codes.
#include "CustomersFixture.h"

#include "customers/frm_AR_Customer.h"
#include "lookups/AllLookup.h"
#include "lookups/AllLookupCodes.h"
#include "lookups/HandBack.h"
#include "lookups/frm_LookupCustomer.h"
#include "lookups/frm_LookupShipping.h"
#include "support/PickListDriver.h"

#include <QApplication>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>

namespace {

// Runs customer, ship-to and generic lookups against openers and reads back what a pick wrote.
// Most openers are bare widgets known by their object name and by line edits named like a window's
// control array, so a hand-back can be checked without the real window. A lookup returns only
// after the pick, so each test queues its selection first, then calls the lookup, then compares
// the boxes. Two tests load the list directly to check its rows and matches, and one goes through
// the real customer window.
class CustomerLookupsTest : public CustomersTest {
protected:
    // The caller owns the returned widget; the line edits are its children and are deleted with
    // it.
    static QWidget* opener(const QString& name, const QStringList& boxes)
    {
        auto* w = new QWidget;
        w->setObjectName(name);
        for (const QString& b : boxes) {
            auto* e = new QLineEdit(w);
            e->setObjectName(b);
        }
        return w;
    }
    // Reads boxes 0 to count - 1. Each must exist in w, because the result of findChild is used
    // without a check.
    static QStringList texts(QWidget* w, const QString& array, int count)
    {
        QStringList out;
        for (int i = 0; i < count; ++i)
            out << w->findChild<QLineEdit*>(QStringLiteral("%1(%2)").arg(array).arg(i))->text();
        return out;
    }
    // Builds the names opener() gives its boxes: array("txtFieldsShip", 8) yields txtFieldsShip(0)
    // to txtFieldsShip(7).
    static QStringList array(const QString& name, int count)
    {
        QStringList out;
        for (int i = 0; i < count; ++i)
            out << QStringLiteral("%1(%2)").arg(name).arg(i);
        return out;
    }
};

TEST_P(CustomerLookupsTest, InvoiceGetsBillToAndShipToButNeverThePhone)
{
    addCustomer("ACME", "Acme Ltd");
    addCustomer("BETA", "Beta AS");
    // Without a WHERE both customers get these values. The 42 must come back in box 3, while 555
    // must appear in none of the nine boxes.
    db().exec("UPDATE [AR Customer] SET [AR CUST Address 2] = '42', [AR CUST Phone] = '555'");
    std::unique_ptr<QWidget> w(opener("frm_AR_Sales_Entry", array("txtFieldsCust", 9) + array("txtFieldsShip", 9)));
    // Queued before the lookup starts; the lower-case "be" has to find BETA.
    PickListDriver::whenOpens([](PickList& l) {
        EXPECT_EQ(l.windowTitle(), "Customer Particular");
        PickListDriver::findAndSelect(l, "be");
    });
    EXPECT_TRUE(frm_LookupCustomer::lookup(w.get()));
    const QStringList billTo{"BETA", "Beta AS", "", "42", "Oslo", "", "", "", ""};
    EXPECT_EQ(texts(w.get(), "txtFieldsCust", 9), billTo);
    EXPECT_EQ(texts(w.get(), "txtFieldsShip", 9), billTo);

    // The opener's name decides what is filled: the same kind of pick leaves all eight ship-to
    // boxes empty here.
    std::unique_ptr<QWidget> credit(opener("frm_AR_Credit_Entry", array("txtFieldsCust", 8) + array("txtFieldsShip", 8)));
    PickListDriver::whenOpens([](PickList& l) { PickListDriver::findAndSelect(l, "ACME"); });
    frm_LookupCustomer::lookup(credit.get());
    EXPECT_EQ(texts(credit.get(), "txtFieldsCust", 2), (QStringList{"ACME", "Acme Ltd"}));
    EXPECT_EQ(texts(credit.get(), "txtFieldsShip", 8), QStringList(8, QString()));
}

TEST_P(CustomerLookupsTest, TheCustomerWindowMovesToThePickedCustomer)
{
    for (const char* id : {"ALFA", "BETA", "GAMMA"})
        addCustomer(id);
    auto* f = open<frm_AR_Customer>();
    EXPECT_EQ(box(f, 0)->text(), "ALFA");
    PickListDriver::whenOpens([](PickList& l) { PickListDriver::findAndSelect(l, "gam"); });
    click(f, "btCustID");
    EXPECT_EQ(box(f, 0)->text(), "GAMMA");
    EXPECT_EQ(UiDriver::textOf(f, "txtfieldsCustID"), "GAMMA");
}

TEST_P(CustomerLookupsTest, FindsWalkTheListInItsOwnOrder)
{
    // Mixed case and unsorted on purpose: "b" must match B2, B1 and b3 but not a1, which gives
    // three.
    for (const char* id : {"B2", "a1", "B1", "b3"})
        addCustomer(id);
    auto* l = Forms::get<frm_LookupCustomer>();
    l->OpenLookupCustomer("nobody");
    l->load();
    l->show();
    UiDriver::typeInto(l, "txtFieldFind", "b", UiDriver::Typing::Replace);
    EXPECT_EQ(l->matchCount(), 3);
    EXPECT_EQ(l->highlightedRows().size(), 3);
    l->close();
}

TEST_P(CustomerLookupsTest, ShipToListShowsOneCustomersRowsByShipToID)
{
    // The apostrophe would end an SQL string literal early if the ID were put into the query
    // unescaped.
    addCustomer("O'Hara");
    // ZED is added before ALPHA, so finding ALPHA in row 0 shows sorting by ID, not by order of
    // entry.
    addShipTo("O'Hara", "ZED", "Z-town");
    addShipTo("O'Hara", "ALPHA", "A-town");
    addShipTo("OTHER", "BBB", "B-town");
    auto* l = Forms::get<frm_LookupShipping>();
    l->OpenLookupShipping("frm_AR_Cust_Ship_To", "O'Hara");
    l->load();
    Recordset* rs = l->list();
    ASSERT_TRUE(rs);
    ASSERT_EQ(rs->recordCount(), 2);
    EXPECT_EQ(rs->valueAt(0, rs->fieldIndex("AR SHIP ID")).toString(), "ALPHA");
    EXPECT_EQ(rs->valueAt(1, rs->fieldIndex("AR SHIP ID")).toString(), "ZED");
    l->close();

    std::unique_ptr<QWidget> w(opener("frm_AR_Cust_Ship_To", {"txtFieldsID"}));
    PickListDriver::whenOpens([](PickList& p) { PickListDriver::findAndSelect(p, "Z"); });
    frm_LookupShipping::lookup(w.get(), "O'Hara");
    EXPECT_EQ(UiDriver::textOf(w.get(), "txtFieldsID"), "ZED");
}

TEST_P(CustomerLookupsTest, GenericLookupCodesWriteIntoTheOpener)
{
    addCustomer("C1");
    addShipTo("C1", "DOCK", "Tromso");
    std::unique_ptr<QWidget> w(opener("frm_AR_Sales_Entry", array("txtFieldsShip", 8)));
    // The zero timer fires once the lookup's own event loop runs, when the active modal widget is
    // the lookup window. Started after the call, it would come too late.
    QTimer::singleShot(0, [] { UiDriver::click(QApplication::activeModalWidget(), "CmdSelect"); });
    // The customer ID is bound to the question mark. Columns land in boxes by position: City is
    // the fifth column, so Tromso is expected in txtFieldsShip(4).
    EXPECT_TRUE(AllLookup::lookup(w.get(), 1001,
                                  "SELECT [AR SHIP ID], [AR SHIP Name], [AR SHIP Address 1], [AR SHIP Address 2], [AR SHIP City], "
                                  "[AR SHIP State], [AR SHIP Postal], [AR SHIP Country] FROM [AR SHIP to] "
                                  "WHERE [AR SHIP Customer ID] = ? ORDER BY [AR SHIP ID]",
                                  {"C1"}, "Shipping Address",
                                  "Shipping ID//Place Name//Address 1//Address 2//City//State//Postal//Country"));
    EXPECT_EQ(texts(w.get(), "txtFieldsShip", 5), (QStringList{"DOCK", "DOCK place", "", "", "Tromso"}));

    // The line-grid codes write the cell of the opener's current line.
    const std::pair<int, int> cells[] = {{1003, 10}, {1302, 6}, {1303, 3}, {1305, 3}, {1307, 7}, {1310, 10}, {1410, 2}, {1453, 3}};
    // Each pair is a lookup code and the grid column it writes; the highest is 10, which the
    // 12-column model holds.
    for (const auto& [code, column] : cells) {
        // A new form for each code, owning its model and grid, so no cell written by an earlier
        // code remains.
        QWidget form;
        form.setObjectName("frm_Any");
        auto* model = new QStandardItemModel(2, 12, &form);
        auto* grid = new QTableView(&form);
        grid->setObjectName("grdDataGrid");
        grid->setModel(model);
        // The second line is current, in column 0. Code 1003 must therefore write P1 to row 1,
        // column 10, and leave row 0 blank.
        grid->setCurrentIndex(model->index(1, 0));
        EXPECT_TRUE(AllLookupCodes::table().apply(code, PickRow({"P1", "Job"}, {"PROJ ID", "PROJ Name"}, {"P1", "Job"}), &form)) << code;
        EXPECT_EQ(model->index(1, column).data().toString(), "P1") << code;
        EXPECT_EQ(model->index(0, column).data().toString(), "") << code;
    }
    // A code the table does not hold makes apply return false.
    QWidget nobody;
    EXPECT_FALSE(AllLookupCodes::table().apply(4242, PickRow({"X"}, {"X"}, {"X"}), &nobody));
}

// TEST_P only defines test patterns; they run once they are instantiated with parameters.
TORVIK_ON_EVERY_BACKEND(CustomerLookupsTest);

} // namespace
