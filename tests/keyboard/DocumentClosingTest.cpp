// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The document windows inside the main window, closed over what was typed and not stored by each way the
// program offers: the keys, the window's own Close, the close button of its title bar, Window > Close All,
// Close Company and Exit. Each asks the window's closing question once; Cancel keeps the window, what was
// typed and the company.
#include "ClosingWays.h"
#include "MenuTable.h"

#include "frame/Main_Menu.h"
#include "frame/MenuTree.h"
#include "platform/db/CompanyDb.h"
#include "platform/ui/FormState.h"
#include "platform/ui/Forms.h"
#include "platform/ui/MenuDispatch.h"
#include "platform/ui/SaveOnClose.h"
#include "sales_orders/OrderFixture.h"
#include "support/CompanyRows.h"
#include "support/GridTyping.h"
#include "support/MessageScript.h"
#include "support/UiDriver.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using ClosingWays::kWays;
using ClosingWays::Way;

class DocumentClosingKeysTest : public OrderTest {
protected:
    void SetUp() override
    {
        OrderTest::SetUp();
        ASSERT_TRUE(settings_.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings_.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings_.path());
        MenuTable::Install();
        main_ = std::make_unique<Main_Menu>();
        main_->setGeometry(20, 20, 1280, 900);
        main_->EnableCompanyMenus(true, true);
        ASSERT_TRUE(UiDriver::showActive(main_.get()));
    }
    void TearDown() override
    {
        gClosingAllForms = true;
        Forms::closeAll();
        gClosingAllForms = false;
        main_.reset();
        for (const MenuTree::Node& n : MenuTree::nodes())
            if (n.kind == MenuTree::Node::Item)
                MenuDispatch::remove(QString::fromLatin1(n.name));
        UiDriver::processDeferredDeletes();
        OrderTest::TearDown();
    }
    // Chooses a menu item; the form of the child window it made active.
    QWidget* choose(const char* item)
    {
        main_->choose(QString::fromLatin1(item));
        QApplication::processEvents();
        QMdiSubWindow* sub = main_->mdiArea()->activeSubWindow();
        return sub ? sub->widget() : nullptr;
    }
    // Chooses a menu item, what the window notes as it opens (an empty table, empty choice lists)
    // answered OK: it is not what the closing tests are about.
    QWidget* chooseQuietly(const char* item)
    {
        const Messages::Handler before = Messages::setHandler([](const Messages::Message&) { return Messages::Answer::Ok; });
        QWidget* form = choose(item);
        Messages::setHandler(before);
        return form;
    }
    static void expectSaveQuestion(MessageScript& script, Messages::Answer answer)
    {
        script.expect(SaveOnClose::kQuestion, Messages::programTitle(), Messages::Icon::Question, Messages::Buttons::YesNoCancel, answer);
    }
    int count(const char* sql) { return db().scalar(QString::fromLatin1(sql)).toInt(); }

    // Closes `form` by `way` with the closing question answered Cancel: the window, its typing and the
    // company stay, nothing is stored.
    void cancelKeeps(const Way& way, QWidget* form, const QString& caption, const char* box, const QString& typed, const char* storedSql)
    {
        const int before = count(storedSql);
        const QPointer<QWidget> alive(form);
        {
            MessageScript script;
            script.expect(SaveOnClose::kQuestion, caption, Messages::Icon::Question, Messages::Buttons::YesNoCancel,
                          Messages::Answer::Cancel);
            way.close(*main_, form);
        }
        UiDriver::processDeferredDeletes();
        ASSERT_TRUE(alive && alive->isVisible());
        EXPECT_TRUE(main_->isVisible());
        EXPECT_TRUE(CompanyDb::isOpen());
        EXPECT_EQ(UiDriver::textOf(form, QString::fromLatin1(box)), typed);
        EXPECT_EQ(count(storedSql), before);
    }

    QTemporaryDir settings_;
    std::unique_ptr<Main_Menu> main_;
};

// A new quote with its customer picked, closed each way: asked once, and Cancel keeps it; then No drops
// it and no quote is stored.
TEST_P(DocumentClosingKeysTest, EveryWayOfClosingAsksOverANewQuoteTypedInto)
{
    const char* quotes = "SELECT COUNT(*) FROM [AR Order] WHERE [AR ORDER Document Type] = 'Quote'";
    for (const Way& way : kWays) {
        if (!way.whileAdding)
            continue;
        SCOPED_TRACE(way.name);
        QWidget* form = nullptr;
        {
            MessageScript script;
            script.expect(QStringLiteral("Quote Entry is empty. Creating new Quote Entry."), QStringLiteral("Information"));
            form = choose("mnuSalesQuoteEntry");
        }
        ASSERT_TRUE(form);
        {
            MessageScript none;
            UiDriver::click(form, QStringLiteral("cmdLookupAdd"));
        }
        UiDriver::child<QWidget>(form, QStringLiteral("txtFieldsCust(1)"))->setFocus();
        cancelKeeps(way, form, QStringLiteral("Quote Entry"), "txtFieldsCust(0)", QStringLiteral("C1"), quotes);
        {
            MessageScript script;
            script.expect(SaveOnClose::kQuestion, QStringLiteral("Quote Entry"), Messages::Answer::No);
            main_->choose(QStringLiteral("mnuCloseAll"));
        }
        UiDriver::processDeferredDeletes();
        EXPECT_TRUE(main_->mdiArea()->subWindowList().isEmpty());
        EXPECT_EQ(count(quotes), 0);
    }
}

// A stored invoice typed over, closed each way: asked once, Cancel keeps the typing unstored.
TEST_P(DocumentClosingKeysTest, EveryWayOfClosingAsksOverAnEditedInvoice)
{
    addDocument(QStringLiteral("Invoice"), QStringLiteral("S1"));
    const char* typed = "SELECT COUNT(*) FROM [AR Sales] WHERE [AR SALE PO ID] = 'PO-TYPED'";
    for (const Way& way : kWays) {
        SCOPED_TRACE(way.name);
        QWidget* form = nullptr;
        {
            MessageScript none;
            form = choose("mnuSalesSalesEntry");
        }
        ASSERT_TRUE(form);
        UiDriver::setText(form, QStringLiteral("txtFields(14)"), QStringLiteral("PO-TYPED"));
        UiDriver::child<QWidget>(form, QStringLiteral("txtFields(14)"))->setFocus();
        cancelKeeps(way, form, QStringLiteral("Invoice"), "txtFields(14)", QStringLiteral("PO-TYPED"), typed);
        gClosingAllForms = true;
        Forms::closeAll();
        gClosingAllForms = false;
        UiDriver::processDeferredDeletes();
    }
    EXPECT_EQ(count(typed), 0);
}

// A stored GL entry whose new line is being typed (the account's cell editor still open), closed each
// way that leaves the company open: the line is written as leaving it would write it, so the window
// closes without a question and the line typed is stored, once.
TEST_P(DocumentClosingKeysTest, EveryWayOfClosingStoresALineBeingTyped)
{
    CompanyRows::addAccount(db(), QStringLiteral("600000"), QStringLiteral("Rent"));
    const int entry = db().insertReturning(QStringLiteral("INSERT INTO [GL Transaction] ([GL TRANS Document #], [GL TRANS Type], "
                                                          "[GL TRANS Date], [GL TRANS Reference], [GL TRANS Description]) "
                                                          "VALUES ('GL 1', 'System', ?, 'ann', 'Rent') RETURNING [GL TRANS Number]"),
                                           {QDate::currentDate()})
                          .toInt();
    const std::string lines = "SELECT COUNT(*) FROM [GL Transaction Detail] WHERE [GL TRANSD Account] = '600000' AND [GL TRANSD Number] = "
                              + std::to_string(entry);
    int stored = 0;
    for (const Way& way : kWays) {
        // Esc in a cell editor takes back what was typed into it, as in any grid; the ways that close the
        // company or the program end what this test goes on with.
        if (way.name == std::string_view("Esc") || std::string_view(way.name).starts_with("File >"))
            continue;
        SCOPED_TRACE(way.name);
        QWidget* form = nullptr;
        {
            MessageScript none;
            form = choose("mnuAccountingGLEntry");
        }
        ASSERT_TRUE(form);
        auto* view = UiDriver::child<QTableView>(form, QStringLiteral("grdDataGrid"));
        ASSERT_TRUE(view);
        {
            MessageScript none;
            GridTyping::clickCell(view, view->model()->rowCount() - 1, 0);
            // The first key opens the cell's editor, which takes the rest.
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("6"));
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("00000"));
        }
        QWidget* editor = QApplication::focusWidget();
        ASSERT_TRUE(editor && editor != view && view->isAncestorOf(editor));
        {
            MessageScript none;
            way.close(*main_, form);
        }
        UiDriver::processDeferredDeletes();
        EXPECT_TRUE(main_->mdiArea()->subWindowList().isEmpty());
        EXPECT_EQ(count(lines.c_str()), ++stored);
    }
}

// Close All over an untouched new quote and an invoice only looked at asks nothing and stores nothing.
TEST_P(DocumentClosingKeysTest, CloseAllOverNothingTypedAsksNothing)
{
    addDocument(QStringLiteral("Invoice"), QStringLiteral("S1"));
    {
        MessageScript script;
        script.expect(QStringLiteral("Quote Entry is empty. Creating new Quote Entry."), QStringLiteral("Information"));
        ASSERT_TRUE(choose("mnuSalesQuoteEntry"));
        ASSERT_TRUE(choose("mnuSalesSalesEntry"));
    }
    {
        MessageScript none;
        main_->choose(QStringLiteral("mnuCloseAll"));
    }
    UiDriver::processDeferredDeletes();
    EXPECT_TRUE(main_->mdiArea()->subWindowList().isEmpty());
    EXPECT_EQ(count("SELECT COUNT(*) FROM [AR Order]"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM [AR Sales]"), 1);
}

// Close All over two windows with typed work asks the active one first; a Cancel there stops it: the
// other window is not asked and both stay as typed.
TEST_P(DocumentClosingKeysTest, CloseAllStopsAtTheFirstCancel)
{
    addDocument(QStringLiteral("Invoice"), QStringLiteral("S1"));
    QWidget* quote = nullptr;
    QWidget* invoice = nullptr;
    {
        MessageScript script;
        script.expect(QStringLiteral("Quote Entry is empty. Creating new Quote Entry."), QStringLiteral("Information"));
        quote = choose("mnuSalesQuoteEntry");
        ASSERT_TRUE(quote);
        UiDriver::click(quote, QStringLiteral("cmdLookupAdd"));
        invoice = choose("mnuSalesSalesEntry");
        ASSERT_TRUE(invoice);
        UiDriver::setText(invoice, QStringLiteral("txtFields(14)"), QStringLiteral("PO-TYPED"));
    }
    {
        MessageScript script;
        script.expect(SaveOnClose::kQuestion, QStringLiteral("Invoice"), Messages::Answer::Cancel);
        main_->choose(QStringLiteral("mnuCloseAll"));
    }
    UiDriver::processDeferredDeletes();
    EXPECT_EQ(main_->mdiArea()->subWindowList().size(), 2);
    EXPECT_EQ(UiDriver::textOf(quote, QStringLiteral("txtFieldsCust(0)")), QStringLiteral("C1"));
    EXPECT_EQ(UiDriver::textOf(invoice, QStringLiteral("txtFields(14)")), QStringLiteral("PO-TYPED"));
    // Asked again, each window in turn: No drops the invoice's typing, then the quote.
    {
        MessageScript script;
        script.expect(SaveOnClose::kQuestion, QStringLiteral("Invoice"), Messages::Answer::No);
        script.expect(SaveOnClose::kQuestion, QStringLiteral("Quote Entry"), Messages::Answer::No);
        main_->choose(QStringLiteral("mnuCloseAll"));
    }
    UiDriver::processDeferredDeletes();
    EXPECT_TRUE(main_->mdiArea()->subWindowList().isEmpty());
    EXPECT_EQ(count("SELECT COUNT(*) FROM [AR Order]"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM [AR Sales] WHERE [AR SALE PO ID] = 'PO-TYPED'"), 0);
}

TORVIK_ON_EVERY_BACKEND(DocumentClosingKeysTest);

// A record window with a new record typed that its own save refuses, closed each way: asked once, Cancel
// keeps the window and what was typed; Yes meets the window's own check (the record is refused and the
// window stays); No drops it. Nothing is stored by any way.
TEST_P(DocumentClosingKeysTest, EveryWayOfClosingARecordWindowStoresOnlyThroughItsOwnCheck)
{
    CompanyRows::addAccount(db(), QStringLiteral("6000"), QStringLiteral("Bank fees"));
    struct Window {
        const char* item;
        std::function<void(QWidget*)> type; // a new record, typed short of what its save requires
        const char* box;
        const char* typed;
        const char* storedSql;
        const char* refusal; // what Yes to the closing question meets
        const char* refusalTitle;
    };
    const auto add = [](QWidget* form) {
        if (UiDriver::textOf(form, QStringLiteral("cmdAdd")) == QLatin1String("&Add"))
            UiDriver::click(form, QStringLiteral("cmdAdd"));
    };
    const Window windows[] = {
        {"mnuAccountingBankTransactions",
         [&](QWidget* f) {
             add(f);
             UiDriver::click(UiDriver::child<QWidget>(f, QStringLiteral("optSelect(0)")));
             UiDriver::setText(f, QStringLiteral("txtFields(2)"), QStringLiteral("25"));
             UiDriver::setText(f, QStringLiteral("txtFields(12)"), QStringLiteral("6000"));
             UiDriver::setText(f, QStringLiteral("txtFields(5)"), QStringLiteral("Typed fee"));
         },
         "txtFields(5)", "Typed fee", "SELECT COUNT(*) FROM [BANK Transaction]", "There is an empty data in Bank Account", "Empty Data"},
        {"mnuDataAR_Customer",
         [&](QWidget* f) {
             add(f);
             UiDriver::setText(f, QStringLiteral("txtFields(1)"), QStringLiteral("Typed Name"));
         },
         "txtFields(1)", "Typed Name", "SELECT COUNT(*) FROM [AR Customer] WHERE [AR CUST Name] = 'Typed Name'",
         "Cannot insert empty row / fill Customer ID!!!", "Wendrel Team Information!"},
        {"mnuDataAP_Vendor",
         [&](QWidget* f) {
             add(f);
             UiDriver::setText(f, QStringLiteral("txtFields(2)"), QStringLiteral("Typed Vendor"));
         },
         "txtFields(2)", "Typed Vendor", "SELECT COUNT(*) FROM [AP Vendor] WHERE [AP VEN Name] = 'Typed Vendor'",
         "Cannot insert empty row / fill Vendor ID!!!", "Wendrel Team Information!"},
        {"mnuDataLIST_Payment_Terms",
         [&](QWidget* f) {
             add(f);
             UiDriver::setText(f, QStringLiteral("txtFields(5)"), QStringLiteral("45"));
         },
         "txtFields(5)", "45", "SELECT COUNT(*) FROM [LIST Payment Terms] WHERE [LIST PAY Net Days] = 45",
         "Cannot insert empty row / fill some data!!!", "WENDREL Team Information!"},
        {"mnuTaxAuthorities",
         [&](QWidget* f) {
             add(f);
             UiDriver::setText(f, QStringLiteral("txtFields(1)"), QStringLiteral("Typed Tax"));
         },
         "txtFields(1)", "Typed Tax", "SELECT COUNT(*) FROM [SYS Tax] WHERE [SYS TAX Description] = 'Typed Tax'",
         "Please enter number into percent textbox", "Validation Error"},
        {"mnuInventoryItems",
         [&](QWidget* f) {
             add(f);
             UiDriver::setText(f, QStringLiteral("txtFields(1)"), QStringLiteral("Typed Item"));
         },
         "txtFields(1)", "Typed Item", "SELECT COUNT(*) FROM [INV Items] WHERE [INV ITEM Description] = 'Typed Item'",
         "Item ID: must be filled. Please try again before Update.", "Information"},
        {"mnuProjects",
         [&](QWidget* f) {
             add(f);
             UiDriver::setText(f, QStringLiteral("txtFields(1)"), QStringLiteral("Typed Project"));
         },
         "txtFields(1)", "Typed Project", "SELECT COUNT(*) FROM [PROJ Projects] WHERE [PROJ Name] = 'Typed Project'",
         "Project ID must be filled. Please try again before Update.", "Information"},
    };
    for (const Window& w : windows) {
        SCOPED_TRACE(w.item);
        const int before = count(w.storedSql);
        for (const Way& way : kWays) {
            SCOPED_TRACE(way.name);
            QWidget* form = chooseQuietly(w.item);
            ASSERT_TRUE(form);
            {
                MessageScript none;
                w.type(form);
            }
            auto* box = UiDriver::child<QWidget>(form, QString::fromLatin1(w.box));
            ASSERT_TRUE(box);
            box->setFocus();
            auto* close = UiDriver::child<QWidget>(form, QStringLiteral("cmdClose"));
            if (!way.whileAdding && !(close && close->isVisible())) {
                // The window hides its Close while a record is added.
                gClosingAllForms = true;
                Forms::closeAll();
                gClosingAllForms = false;
                UiDriver::processDeferredDeletes();
                continue;
            }
            const QPointer<QWidget> alive(form);
            {
                MessageScript script;
                expectSaveQuestion(script, Messages::Answer::Cancel);
                way.close(*main_, form);
            }
            UiDriver::processDeferredDeletes();
            ASSERT_TRUE(alive && alive->isVisible());
            EXPECT_TRUE(CompanyDb::isOpen());
            EXPECT_EQ(UiDriver::textOf(form, QString::fromLatin1(w.box)), QString::fromLatin1(w.typed));
            EXPECT_EQ(count(w.storedSql), before);
            {
                MessageScript script;
                expectSaveQuestion(script, Messages::Answer::Yes);
                script.expect(QString::fromLatin1(w.refusal), QString::fromLatin1(w.refusalTitle));
                way.close(*main_, form);
            }
            UiDriver::processDeferredDeletes();
            ASSERT_TRUE(alive && alive->isVisible());
            EXPECT_EQ(count(w.storedSql), before);
            {
                MessageScript script;
                expectSaveQuestion(script, Messages::Answer::No);
                main_->choose(QStringLiteral("mnuCloseAll"));
            }
            UiDriver::processDeferredDeletes();
            EXPECT_TRUE(main_->mdiArea()->subWindowList().isEmpty());
            EXPECT_EQ(count(w.storedSql), before);
        }
    }
}

// A setup window with an edit typed that its own Update (or Save) refuses, closed each way: asked once,
// Cancel keeps the window and what was typed; Yes meets the window's own check (refused, the window
// stays); No drops it. Nothing is stored by any way.
TEST_P(DocumentClosingKeysTest, EveryWayOfClosingASetupWindowStoresOnlyThroughItsOwnCheck)
{
    CompanyRows::addAccount(db(), QStringLiteral("1010"), QStringLiteral("Checking"), QStringLiteral("Cash"));
    db().exec(QStringLiteral(
        "INSERT INTO [BANK Accounts] ([BANK ACCT ID], [BANK ACCT Name], [BANK ACCT Number]) VALUES ('1010', 'Checking', '0')"));
    struct Window {
        const char* item;
        std::function<void(QWidget*)> type; // an edit its own save refuses
        const char* focus;                  // where the focus is as the window closes
        const char* box;
        const char* typed;
        const char* storedSql;
        const char* refusal; // what Yes to the closing question meets
        const char* refusalTitle = "Error";
    };
    const Window windows[] = {
        {"mnuDataSYS_Setup_GL",
         [](QWidget* f) {
             UiDriver::setText(f, QStringLiteral("txtfields(4)"), QStringLiteral("Typed form"));
             UiDriver::setText(f, QStringLiteral("txtfields(6)"), QStringLiteral("13/45/2024"));
         },
         "txtfields(4)", "txtfields(6)", "13/45/2024", "SELECT COUNT(*) FROM [SYS Company] WHERE [SYS COM PO Form] = 'Typed form'",
         "The date [13/45/2024] in \"Fiscal Start Date\" is not a valid date. Nothing was saved."},
        {"mnuDataSYS_Setup_Periods",
         [](QWidget* f) { UiDriver::setText(f, QStringLiteral("txtPeriods(30)"), QStringLiteral("02/31/2024")); }, "txtPeriods(31)",
         "txtPeriods(30)", "02/31/2024", "SELECT COUNT(*) FROM [SYS Company] WHERE [SYS COM P1 Date] IS NULL",
         "Not saved: Period 1 Date must be a date (MM/dd/yyyy)."},
        {"mnuDataChartOfAccounts",
         [](QWidget* f) {
             // A new account under a number the chart holds already.
             UiDriver::click(f, QStringLiteral("cmdAdd"));
             UiDriver::setText(f, QStringLiteral("txtCOA(0)"), QStringLiteral("1010"));
             UiDriver::setText(f, QStringLiteral("txtCOA(1)"), QStringLiteral("Typed account"));
         },
         "txtCOA(1)", "txtCOA(1)", "Typed account",
         "SELECT COUNT(*) FROM [GL Chart Of Accounts] WHERE [GL COA Account Name] = 'Typed account'",
         "Account with that No already exists, enter different No!", "Information!"},
        {"mnuDataSYS_Setup_Banks",
         [](QWidget* f) {
             UiDriver::setText(f, QStringLiteral("txtFields(4)"), QStringLiteral("6000"));
             UiDriver::setText(f, QStringLiteral("txtFields(7)"), QStringLiteral("0x2y"));
         },
         "txtFields(4)", "txtFields(7)", "0x2y", "SELECT COUNT(*) FROM [SYS Company] WHERE [SYS COM Bank Service Charges Acct] = '6000'",
         "The number [0x2y] in \"Bank Minimum Balance\" is not a valid number. Nothing was saved."},
        {"mnuDataSYS_Setup_Banks",
         [](QWidget* f) {
             UiDriver::setText(f, QStringLiteral("txtBank(11)"), QStringLiteral("Ms Typed"));
             UiDriver::setText(f, QStringLiteral("txtBank(12)"), QStringLiteral("10a1"));
         },
         "txtBank(11)", "txtBank(12)", "10a1", "SELECT COUNT(*) FROM [BANK Accounts] WHERE [BANK ACCT Officer] = 'Ms Typed'",
         "The number [10a1] in \"Next Check No\" is not a valid number. Nothing was saved."},
    };
    for (const Window& w : windows) {
        SCOPED_TRACE(w.box);
        const int before = count(w.storedSql);
        for (const Way& way : kWays) {
            SCOPED_TRACE(way.name);
            QWidget* form = chooseQuietly(w.item);
            ASSERT_TRUE(form);
            {
                MessageScript none;
                w.type(form);
            }
            // Not in a box holding what it cannot take: leaving that box by a click says so on its own.
            auto* focus = UiDriver::child<QWidget>(form, QString::fromLatin1(w.focus));
            ASSERT_TRUE(focus);
            focus->setFocus();
            auto* close = UiDriver::child<QWidget>(form, QStringLiteral("cmdClose"));
            if (!way.whileAdding && !(close && close->isVisible())) {
                gClosingAllForms = true;
                Forms::closeAll();
                gClosingAllForms = false;
                UiDriver::processDeferredDeletes();
                continue;
            }
            const QPointer<QWidget> alive(form);
            {
                SCOPED_TRACE("Cancel");
                MessageScript script;
                expectSaveQuestion(script, Messages::Answer::Cancel);
                way.close(*main_, form);
            }
            UiDriver::processDeferredDeletes();
            ASSERT_TRUE(alive && alive->isVisible());
            EXPECT_TRUE(CompanyDb::isOpen());
            EXPECT_EQ(UiDriver::textOf(form, QString::fromLatin1(w.box)), QString::fromLatin1(w.typed));
            EXPECT_EQ(count(w.storedSql), before);
            {
                SCOPED_TRACE("Yes");
                MessageScript script;
                expectSaveQuestion(script, Messages::Answer::Yes);
                script.expect(QString::fromLatin1(w.refusal), QString::fromLatin1(w.refusalTitle));
                way.close(*main_, form);
            }
            UiDriver::processDeferredDeletes();
            ASSERT_TRUE(alive && alive->isVisible());
            EXPECT_EQ(count(w.storedSql), before);
            {
                SCOPED_TRACE("No");
                MessageScript script;
                expectSaveQuestion(script, Messages::Answer::No);
                main_->choose(QStringLiteral("mnuCloseAll"));
            }
            UiDriver::processDeferredDeletes();
            EXPECT_TRUE(main_->mdiArea()->subWindowList().isEmpty());
            EXPECT_EQ(count(w.storedSql), before);
        }
    }
}
