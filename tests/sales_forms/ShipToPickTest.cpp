// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "SalesFixture.h"
#include "lookups/AllLookup.h"
#include "platform/ui/RecordsetModel.h"
#include "sales/frm_AR_Order_Entry.h"
#include "sales/frm_AR_Quote_Entry.h"
#include "sales/frm_AR_Sales_Entry.h"
#include "sales/frm_AR_Sales_Memo_Entry.h"
#include "support/MessageScript.h"
#include "support/UiDriver.h"

#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

// The ship-to button of the four windows with ship-to boxes, with the real pick list behind it.
class ShipToPickTest : public SalesTest {
protected:
    // The window is discarded before the base fixture comes down, so it never outlives what
    // SalesTest set up. It also catches a window left open when an ASSERT ended the test early.
    void TearDown() override
    {
        UiDriver::discardWindow(form);
        SalesTest::TearDown();
    }

    // One row of the table of windows. `open` hides the form's class behind a plain function, so a
    // single loop can drive four unrelated types.
    struct Window {
        const char* emptyName;
        std::function<QWidget*(std::unique_ptr<QWidget>&)> open;
    };
    // F is fixed when the row is built, so the lambda needs no capture. The row keeps the pointer
    // `emptyName` and not a copy, which suits the string literals passed here.
    template <class F> static Window window(const char* emptyName)
    {
        return {emptyName, [](std::unique_ptr<QWidget>& holder) { return UiDriver::openWindow<F>(holder); }};
    }

    // Address 1 and the country are the same for every row; Address 2, state and postal code are
    // not inserted, so their boxes are expected empty after a pick.
    void addShipTo(const QString& customer, const QString& id, const QString& name, const QString& city)
    {
        db().exec(QStringLiteral("INSERT INTO [AR Ship To] ([AR SHIP ID], [AR SHIP Customer ID], [AR SHIP Name], [AR SHIP Address 1], "
                                 "[AR SHIP City], [AR SHIP Country]) VALUES (?, ?, ?, '9 Dock Rd', ?, 'Norway')"),
                  {id, customer, name, city});
    }
    // Reads boxes 0 to 7 in index order: ID, name, address 1, address 2, city, state, postal code,
    // country.
    QStringList shipBoxes()
    {
        QStringList out;
        for (int i = 0; i < 8; ++i)
            out << UiDriver::textOf(form.get(), QStringLiteral("txtFieldsShip(%1)").arg(i));
        return out;
    }
    // Clicks the ship-to button; `whileOpen` runs on the pick list it shows modally, which is closed
    // afterwards if still open. Answers the caption of the list that opened (empty: none).
    QString clickShipTo(const std::function<void(AllLookup&)>& whileOpen = {})
    {
        QString opened;
        // Queued before the click, because a modal list keeps the click from returning; the timer
        // then fires inside the list's own event loop.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            // With no modal window up, `opened` stays empty, which is the answer for "none".
            if (!dialog)
                return;
            opened = dialog->windowTitle();
            if (auto* lookup = qobject_cast<AllLookup*>(dialog); lookup && whileOpen)
                whileOpen(*lookup);
            // `whileOpen` may have closed the list by choosing a row. One still open has to be
            // rejected here, or the click below would never return.
            if (dialog->isVisible())
                dialog->reject();
        });
        UiDriver::click(form.get(), QStringLiteral("cmdLookupShip"));
        // If the click opened nothing modal, the timer may still be waiting. It runs here, while
        // the locals it holds by reference still exist.
        QCoreApplication::processEvents();
        return opened;
    }

    std::unique_ptr<QWidget> form;
};

TEST_P(ShipToPickTest, TheGenericLookupListsTheCustomersShipTosOrSaysThereAreNone)
{
    const Window windows[] = {window<frm_AR_Quote_Entry>("Quote Entry"), window<frm_AR_Order_Entry>("Order Entry"),
                              window<frm_AR_Sales_Entry>("Sales Entry"), window<frm_AR_Sales_Memo_Entry>("Sales Memo")};
    for (const Window& w : windows) {
        SCOPED_TRACE(w.emptyName);
        // The four windows share one database within the test, so the previous round's WAREHOUSE
        // and DOCK must go before "no ship-to" can be tested again.
        db().exec(QStringLiteral("DELETE FROM [AR Ship To]"));
        MessageScript script;
        const QString name = QString::fromLatin1(w.emptyName);
        script.expect(name + QStringLiteral(" is empty. Creating new ") + name + QStringLiteral("."), QStringLiteral("Information"));
        w.open(form);
        script.verify();
        UiDriver::click(form.get(), QStringLiteral("cmdLookupAdd"));
        // Picking the customer has already filled the ship-to boxes, with C1 as the ID. This copy
        // is what the boxes must still hold after the refused lookup.
        const QStringList picked = shipBoxes();
        ASSERT_EQ(picked.value(0), QStringLiteral("C1"));

        // No ship-to of the customer: said in the lookup's words, and no empty list opens.
        addShipTo(QStringLiteral("OTHER"), QStringLiteral("ELSEWHERE"), QStringLiteral("Not theirs"), QStringLiteral("Bergen"));
        script.expect(QStringLiteral("No data to publish."), QStringLiteral("I'm sorry"), Messages::Icon::Information,
                      Messages::Buttons::Ok);
        EXPECT_EQ(clickShipTo(), QString());
        script.verify();
        EXPECT_EQ(shipBoxes(), picked);

        // The customer's ship-tos, by ID; the one found by typing is taken into the ship-to boxes.
        addShipTo(QStringLiteral("C1"), QStringLiteral("WAREHOUSE"), QStringLiteral("Main warehouse"), QStringLiteral("Oslo"));
        // Stored after WAREHOUSE but expected before it, which shows that the list is sorted by ID
        // and not by entry.
        addShipTo(QStringLiteral("C1"), QStringLiteral("DOCK"), QStringLiteral("South dock"), QStringLiteral("Tromso"));
        QStringList ids, captions;
        const QString caption = clickShipTo([&](AllLookup& list) {
            auto* grid = list.findChild<QTableView*>(QStringLiteral("grdAllLookup"));
            for (int r = 0; r < grid->model()->rowCount(); ++r)
                ids << grid->model()->index(r, 0).data().toString();
            for (int c = 0; c < grid->model()->columnCount(); ++c)
                if (!grid->isColumnHidden(c))
                    captions << grid->model()->headerData(c, Qt::Horizontal).toString();
            // DOCK is the first row, so a select that ignored the typed text would take the wrong
            // one; "W" fits WAREHOUSE alone.
            UiDriver::typeInto(&list, QStringLiteral("Text1"), QStringLiteral("W"), UiDriver::Typing::Replace);
            UiDriver::click(&list, QStringLiteral("CmdSelect"));
        });
        script.verify();
        EXPECT_EQ(caption, QStringLiteral("Lookup - Shipping Address"));
        EXPECT_EQ(ids, (QStringList{QStringLiteral("DOCK"), QStringLiteral("WAREHOUSE")}));
        EXPECT_EQ(captions, (QStringList{QStringLiteral("Shipping ID"), QStringLiteral("Place Name"), QStringLiteral("Address 1"),
                                         QStringLiteral("Address 2"), QStringLiteral("City"), QStringLiteral("State"),
                                         QStringLiteral("Postal"), QStringLiteral("Country")}));
        EXPECT_EQ(shipBoxes(), (QStringList{QStringLiteral("WAREHOUSE"), QStringLiteral("Main warehouse"), QStringLiteral("9 Dock Rd"),
                                            QString(), QStringLiteral("Oslo"), QString(), QString(), QStringLiteral("Norway")}));
        // `form` is handed to the next window's `open`, so this window is dropped first.
        UiDriver::discardWindow(form);
    }
}

TORVIK_ON_EVERY_BACKEND(ShipToPickTest);
