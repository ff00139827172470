// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Every finder button of the sales document windows opens its finder on the documents of the window's
// own type, in the finder's order, and the choice moves the window to the chosen document.
#include "sales/frm_AR_Credit_Entry.h"
#include "sales/frm_AR_Order_Entry.h"
#include "sales/frm_AR_Quote_Entry.h"
#include "sales/frm_AR_Return_Entry.h"
#include "sales/frm_AR_Sales_Entry.h"
#include "sales/frm_AR_Sales_Memo_Entry.h"
#include "sales_orders/OrderFixture.h"
#include "support/MessageScript.h"
#include "support/PickListDriver.h"
#include "support/UiDriver.h"

#include <QPushButton>
#include <QTableView>
#include <functional>
#include <memory>

namespace {

// addPair splits the two documents of each type between two customers and two purchase orders, so
// a search for one customer or order number picks out a single document, and keeps their keys to
// check where the window moved.
class DocumentFindersTest : public OrderTest {
protected:
    void SetUp() override
    {
        OrderTest::SetUp();
        db().exec(QStringLiteral("INSERT INTO [AR Customer] ([AR CUST Customer ID], [AR CUST Name]) VALUES ('C2', 'Bolt')"));
    }
    void TearDown() override
    {
        // A failed ASSERT leaves the test with its window still open, so it is discarded here,
        // before the base fixture is torn down.
        UiDriver::discardWindow(form);
        OrderTest::TearDown();
    }

    // Two documents of a type: "<prefix>-2" of customer C1 with purchase order PO-A, "<prefix>-1" of
    // customer C2 with PO-B; the keys by number.
    void addPair(bool order, const QString& type, const QString& prefix)
    {
        // Number 2 goes in before number 1, so a list left in the order of insertion would show
        // "-2" first and fail the document finder's expected "-1", "-2".
        for (const auto& [n, customer, po] : {std::tuple{2, "C1", "PO-A"}, std::tuple{1, "C2", "PO-B"}}) {
            const QString number = prefix + QStringLiteral("-%1").arg(n);
            int key = 0;
            if (order) {
                // addOrder is given the purchase order but no customer, and addDocument below the
                // customer but no purchase order; an UPDATE fills in the other field in each
                // branch.
                key = addOrder(type, number, QString::fromLatin1(po));
                db().exec(QStringLiteral("UPDATE [AR Order] SET [AR ORDER Customer ID] = ? WHERE [AR ORDER Document #] = ?"),
                          {QString::fromLatin1(customer), key});
            } else {
                key = addDocument(type, number, false, QString::fromLatin1(customer));
                db().exec(QStringLiteral("UPDATE [AR Sales] SET [AR SALE PO ID] = ? WHERE [AR SALE Document #] = ?"),
                          {QString::fromLatin1(po), key});
            }
            keys[number] = key;
        }
    }

    std::unique_ptr<DocumentForm> form;
    QHash<QString, int> keys;
};

struct Window {
    const char* name;
    std::function<DocumentForm*()> make;
    bool order;
    const char* type;
    const char* prefix;
};

struct Finder {
    const char* button;
    const char* caption;
    const char* column0;     // caption of the first grid column
    const char* numberField; // the listed documents' number column
    QStringList listed;      // in the list's order; empty: compared without order
    const char* find;        // typed into the find box; empty: the chosen document's number
    // Held as a suffix: "-2" with the prefix "INV" stands for INV-2.
    const char* chosen;      // the document the window then shows
};

TEST_P(DocumentFindersTest, EveryFinderListsTheWindowsOwnDocumentsAndMovesToTheChoice)
{
    const Window windows[] = {
        {"frm_AR_Sales_Entry", [] { return new frm_AR_Sales_Entry(); }, false, "Invoice", "INV"},
        {"frm_AR_Credit_Entry", [] { return new frm_AR_Credit_Entry(); }, false, "Credit Memo", "CM"},
        {"frm_AR_Return_Entry", [] { return new frm_AR_Return_Entry(); }, false, "Return", "RET"},
        {"frm_AR_Sales_Memo_Entry", [] { return new frm_AR_Sales_Memo_Entry(); }, false, "Sales Memo", "SM"},
        {"frm_AR_Quote_Entry", [] { return new frm_AR_Quote_Entry(); }, true, "Quote", "Q"},
        {"frm_AR_Order_Entry", [] { return new frm_AR_Order_Entry(); }, true, "Order", "ORD"},
    };
    // All twelve documents, eight in AR Sales and four in AR Order, are stored before a window
    // opens, so a finder that did not filter by type would list more than its expected two.
    for (const Window& w : windows)
        addPair(w.order, QString::fromLatin1(w.type), QString::fromLatin1(w.prefix));

    for (const Window& w : windows) {
        SCOPED_TRACE(w.name);
        const QString p = QString::fromLatin1(w.prefix);
        const char* numberField = w.order ? "AR ORDER Ext Document #" : "AR SALE Ext Document #";
        // The choices run "-1", "-2", "-1" on one open window, so the second and third finders
        // each have to move it off the document chosen before.
        QList<Finder> finders = {
            {"cmdLookupCust", "Customers", "Customer ID", numberField, {}, "C2", "-1"},
            {w.order && QByteArray(w.type) == "Quote" ? "cmdLookupOrderDocument" : "cmdLookupOrderDoc",
             "Find Order Document",
             "Order Document",
             numberField,
             {p + "-1", p + "-2"},
             "",
             "-2"},
        };
        // PO-A is on "-2" and PO-B on "-1", so this list runs opposite to the document finder's.
        // The quote window is tried with the first two finders only.
        if (QByteArray(w.type) != "Quote")
            finders << Finder{
                "cmdLookupPurchaseOrder", "Find Purchase Order", "Purchase Order", numberField, {p + "-2", p + "-1"}, "PO-B", "-1"};

        form.reset(w.make());
        // The unique_ptr owns the window, so closing it must not delete it as well.
        form->setAttribute(Qt::WA_DeleteOnClose, false);
        form->resize(1280, 800);
        form->show();
        for (const Finder& f : finders) {
            SCOPED_TRACE(f.button);
            QPushButton* b = form->button(QString::fromLatin1(f.button));
            ASSERT_NE(b, nullptr);
            ASSERT_TRUE(b->isVisible());
            const QString chosen = p + QString::fromLatin1(f.chosen);
            // The first character of an empty string is zero, so the document finder searches for
            // the chosen number itself, such as INV-2.
            const QString find = *f.find ? QString::fromLatin1(f.find) : chosen;
            bool opened = false;
            // The handler captures locals by reference, so it has to run before this pass of the
            // loop ends. A failed ASSERT inside it returns from the handler alone, and the test
            // goes on after the click.
            PickListDriver::whenOpens([&](PickList& list) {
                opened = true;
                EXPECT_EQ(list.windowTitle(), QString::fromLatin1(f.caption));
                Recordset* rs = list.list();
                ASSERT_NE(rs, nullptr);
                const int number = rs->fieldIndex(QString::fromLatin1(f.numberField));
                ASSERT_GE(number, 0);
                QStringList shown;
                for (int r = 0; r < rs->recordCount(); ++r)
                    shown << rs->valueAt(r, number).toString();
                if (f.listed.isEmpty()) {
                    // Sorting drops the order from the comparison, but both documents must still
                    // be listed and no other.
                    shown.sort();
                    EXPECT_EQ(shown, (QStringList{p + "-1", p + "-2"}));
                } else {
                    EXPECT_EQ(shown, f.listed);
                }
                QTableView* shownGrid = nullptr;
                for (QTableView* g : list.findChildren<QTableView*>())
                    if (g->isVisible())
                        shownGrid = g;
                ASSERT_NE(shownGrid, nullptr);
                EXPECT_EQ(shownGrid->model()->headerData(0, Qt::Horizontal).toString(), QString::fromLatin1(f.column0));
                PickListDriver::findAndSelect(list, find);
            });
            UiDriver::click(b);
            // The checks on the list sit in the handler, so a button that opened nothing would
            // skip them; the flag turns that into a failure.
            EXPECT_TRUE(opened);
            EXPECT_EQ(form->currentKey().toInt(), keys.value(chosen)) << chosen.toStdString();
        }
        form->close();
        form.reset();
    }
}

TORVIK_ON_EVERY_BACKEND(DocumentFindersTest);

} // namespace
