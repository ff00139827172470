// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's menu tree, toolbar, status bar and the dispatch of items.
#include "FrameFixture.h"
#include "support/MessageScript.h"

#include "TorvikVersion.h"
#include "frame/FrameGlobals.h"
#include "platform/db/DbError.h"
#include "platform/ui/MenuDispatch.h"

#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QSqlError>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

namespace {

// The whole tree as the user sees it: two blanks of indent per level, name, caption, then the shortcut or
// a check mark.
const char* const kExpectedTree[] = {
    "mnuFile | &File",
    "  mnuFileNew | New Company | Ctrl+N",
    "  mnuFileOpen | Open Company | Ctrl+O",
    "  mnuFileClose | Close Company",
    "  mnuFileBar3 | -",
    "  mnuFileExit | Exit",
    "mnuSetup | &Setup",
    "  mnuDataSYS_Setup_Checklist | Checklist",
    "  mnuSetupBar0 | -",
    "  mnuDataChartOfAccounts | Chart Of Accounts",
    "  mnuSetupBar1 | -",
    "  mnuDataSYS_Setup_Company | Company",
    "  mnuCustomers1 | Customers",
    "    mnuDataAR_Customer | Customers",
    "    mnuDataLIST_Customer_Types | Customer Types",
    "  mnuDataLIST_Shipping_Methods | Ship Methods",
    "  mnuPayment | Payment",
    "    mnuDataLIST_Payment_Methods | Payment Methods",
    "    mnuDataLIST_Payment_Terms | Payment Terms",
    "    mnuDatafrmLISTCreditCards | Credit Cards",
    "  mnuTax | Tax",
    "    mnuTaxAuthorities | Tax Authorities",
    "    mnuTaxGroup | Tax Group",
    "  mnuVendors | Vendors",
    "    mnuDataAP_Vendor | Vendors",
    "    mnuDataLIST_Vendor_Types | Vendor Types",
    "  mnuEmployeeT | Employee Types",
    "    mnuDataLIST_Employee_Types | Employee",
    "    mnuEmployeeSetup | Employee Setup",
    "    mnuPayrollType | Payroll Type",
    "  mnuInventory1 | Inventory",
    "    mnuDataSYS_Setup_Inventory | Inventory",
    "    mnuDataLIST_Item_Catagories | Item Categories",
    "    mnuInventoryItems | Items",
    "    mnuSetupItemTypes | Item Types",
    "  mnuProject1 | Projects",
    "    mnuDataLIST_Project_Types | Project Types",
    "    mnuProjects | Projects",
    "  mnuAccounting1 | Accounting",
    "    mnuDataSYS_Setup_GL | General Ledger",
    "    mnuDataSYS_Setup_Banks | Banks",
    "    mnuDataSYS_Setup_Periods | Periods",
    "  mnuDataSYS_Setup_Purchases | Purchasing",
    "  mnuDataSYS_Setup_Sales | Sales",
    "mnuSales | Sa&les",
    "  mnuSalesQuoteEntry | Quote Entry",
    "  mnuSalesOrderEntry | Order Entry",
    "  mnuSalesSalesEntry | Invoice",
    "  mnuSalesReturnEntry | Return",
    "  mnuSalesCreditMemo | Credit Memo",
    "  mnuSalesMemo | Sales Memo",
    "  mnuSalesCashReceipts | Cash Receipts",
    "  mnuSalesBatchPosting | Batch Posting",
    "mnuPurchasing | &Purchasing",
    "  mnuPurchasingPurchases | Purchase Order",
    "  mnuPurchasingReceiving | Receiving",
    "  mnuPurchasingVoucher | Voucher",
    "  mnuPurchasingCreditMemo | Credit Memo",
    "  mnuRMA | RMA",
    "  mnuPurchasingCashPayments | Cash Payments",
    "  mnuPurchasingPayManyVendors | Pay Many Vendors",
    "  mnuPurchasingBatchPosting | Batch Posting",
    "mnuInventory | &Inventory",
    "  mnuInventoryInventoryItems | Items",
    "  mnuInventoryInventoryAdjustment | Inventory Adjustment",
    "  mnuInventoryInventoryProduction | Inventory Production",
    "mnuAccounting | &Accounting",
    "  mnuAccountingChartOfAccounts | Chart of Accounts",
    "  mnuAccountingGLEntry | GL Entry",
    "  mnuAccountingBankTransactions | Bank Transactions",
    "  mnuAccountingBankReconsiliation | Bank Reconciliation",
    "mnuPayroll | Pa&yroll",
    "  mnuPayrollPayEmployees | Pay Employees",
    "  mnuPayrollViodChecks | Void Checks",
    "  mnuPayrollEmploeesSetup | Employees Setup",
    "  mnuPayrollPayrollSetup | Payroll Setup",
    "  mnuPayrollYearEnd | Year End",
    "  mnuPayrollTaxTableMaintenance | Tax Table Maintenance",
    "mnuReports | &Reports",
    "  mnuReportsAPReports | AP Reports",
    "    mnu1099Report | 1099 Report",
    "    mnuAgedPayablesDetail | Aged Payables Detail",
    "    mnuAgedPayablesSummary | Aged Payables Summary",
    "    mnuCheckRegister | Check Register",
    "    mnuPORegister | PO Register",
    "    mnuVendorListDetail | Vendor List Detail",
    "    mnuVendorListSummary | Vendor List Summary",
    "    mnuVendorPayments | Vendor Payments",
    "    mnuCashDisbursementJournal | Cash Disbursement Journal",
    "  mnuReportsARReports | AR Reports",
    "    mnuAgedReceivablesDetail | Aged Receivables Detail",
    "    mnuAgedReceivablesSummary | Aged Receivables Summary",
    "    mnuCustomerListDetail | Customer List Detail",
    "    mnuCustomerListSummary | Customer List Summary",
    "    mnuCustomerSales | Customer Sales",
    "    mnuInvoiceMarginByCustomer | Invoice Margin By Customer",
    "    mnuInvoiceRegister | Invoice Register",
    "    mnuQuoteRegister | Quote Register",
    "    mnuSalesTaxReport | Sales Tax Report",
    "    mnuSalespersonCommission | Salesperson Commission",
    "    mnuShipToList | Ship To List",
    "    mnuTaxAuthoritiesx | Tax Authorities",
    "    mnuTaxGroupsDetail | Tax Groups Detail",
    "    mnuTaxGroupsSummary | Tax Groups Summary",
    "    mnuOrderRegister | Order Register",
    "    mnuBackorders | Backorders",
    "    mnuCashReceiptsJournal | Cash Receipts Journal",
    "  mnuReportsGLReports | GL Reports",
    "    mnuGeneralJournalbyDateAcct | General Journal by Date/Acct",
    "    mnuGeneralJournalbyDateReference | General Journal by Date/Reference",
    "    mnuBankTransactions | Bank Transactions",
    "    mnuBankRegister | Bank Register",
    "    mnuChartOfAccounts | Chart Of Accounts",
    "    mnuDailyCashForecast | Daily Cash Forecast",
    "    mnuMonthlyCashForecast | Monthly Cash Forecast",
    "    mnuWeeklyCashForecast | Weekly Cash Forecast",
    "    mnuYearlyCashForecast | Yearly Cash Forecast",
    "    mnuTrialBalanceDetail | Trial Balance Detail",
    "    mnuTrialBalanceSummary | Trial Balance Summary",
    "  mnuReportsMAILReports | MAIL Reports",
    "    mnuCustomerAvery5160 | Customer Avery 5160",
    "    mnuCustomerAvery5161 | CustomerAvery5161",
    "    mnuCustomerAvery5162 | Customer Avery 5162",
    "    mnuVendorAvery5160 | Vendor Avery 5160",
    "    mnuVendorAvery5161 | Vendor Avery 5161",
    "    mnuVendorAvery5162 | Vendor Avery 5162",
    "  mnuReportsFINReports | FIN Reports",
    "    mnuBalanceSheet | Balance Sheet",
    "    mnuBalanceSheetwBudget | Balance Sheet w/ Budget",
    "    mnuBalanceSheetwPreviousYear | Balance Sheet w/ Previous Year",
    "    mnuIncomeStatement | Income Statement",
    "    mnuIncomeStatementwBudget | IncomeStatementwBudget",
    "    mnuIncomeStatementwPreviousYear | Income Statement w/ Previous Year",
    "  mnuReportsINVReports | INV Reports",
    "    mnuAssemblyReport | Assembly Report",
    "    mnuItemListDetail | Item List Detail",
    "    mnuItemListSummary | Item List Summary",
    "    mnuPhysicalInventoryList | Physical Inventory List",
    "    mnuPriceList | Price List",
    "    mnuPurchaseAdvice | Purchase Advice",
    "    mnuStockStatus | Stock Status",
    "    mnuTransactionHistory | Transaction History",
    "    mnuAssembliesinInventory | Assemblies in Inventory",
    "  mnuReportsPayrollReports | Payroll Reports",
    "    mnuFuta_Suta | Futa_Suta",
    "    mnuGLPostingbyCheckNo | GL Posting by Check No",
    "    mnuPayrollRegisterbyDate | Payroll Register by Date",
    "    mnuPayrollRegisterbyCheck | Payroll Register by Check",
    "  mnuProjectReports | Project Reports",
    "    mnuProfitandLossComparison | Profit and Loss Comparison",
    "    mnuProjectList | Project List",
    "  mnuReportsLists | Lists",
    "    mnuCompanyInfo | Company Info",
    "    mnuCreditCards | Credit Cards",
    "    mnuEmployeeListDetail | Employee List Detail",
    "    mnuEmployeeListSummary | Employee List Summary",
    "    mnuPaymentTerms | Payment Terms",
    "    mnuShippingMethods | Shipping Methods",
    "mnuTools | &Tools",
    "  mnuMonthEnd | &Month End",
    "  mnuViewStatusBar | Status Bar | checked",
    "  mnuViewToolbar | Tool Bar | checked",
    "mnuWindow | &Window",
    "  mnuCloseActive | Close Active Form",
    "  mnuCloseAll | Close All",
    "  mnuWindowBar0 | -",
    "  mnuWindowCascade | Cascade",
    "  mnuWindowTileHorizontal | Tile Horizontal",
    "  mnuWindowTileVertical | Tile Vertical",
    "  mnuWindowArrangeIcons | Arrange Icons",
    "mnuHelp | &Help",
    "  mnuBrowserDocs | On-Line Support",
    "  mnuHelpContents | Contents | F1",
    "  mnuHelpSearchForHelpOn | Search",
    "  mnuHelpBar0 | -",
    "  mnuHelpAbout | About",
};

// Writes one line per action of this menu in menu order, each parent before its children, so the
// list reads from top to bottom like kExpectedTree. The depth starts at 1, because treeOf writes
// the top menus' lines itself without an indent. An entry of a submenu comes at depth 2 and gets
// four blanks: "    mnuDataAR_Customer | Customers".
void walk(const QMenu* menu, int depth, QStringList& out)
{
    for (QAction* a : menu->actions()) {
        if (a->objectName().isEmpty())
            continue; // the window list, filled while the Window menu opens
        // A separator has no caption to compare, so a dash stands for it, as in "  mnuFileBar3 |
        // -". Its name is still checked.
        QString line = QString(depth * 2, QLatin1Char(' ')) + a->objectName() + " | "
                       + (a->isSeparator() ? QStringLiteral("-") : a->text());
        // toString gives the portable form of the keys unless told otherwise, so the text is
        // "Ctrl+N" whatever the platform or its language.
        if (!a->shortcut().isEmpty())
            line += " | " + a->shortcut().toString();
        // An entry that can be checked but isn't prints like a plain one, so the expected
        // "checked" marks also hold the two bars to being on at the start.
        if (a->isCheckable() && a->isChecked())
            line += " | checked";
        out << line;
        if (a->menu())
            walk(a->menu(), depth + 1, out);
    }
}

// Starts walk at each top menu. An action of the menu bar has to carry a menu, since walk reads
// the pointer straight away. Top menus get no shortcut or check mark in their line.
QStringList treeOf(Main_Menu& main)
{
    QStringList out;
    for (QAction* a : main.menuBar()->actions()) {
        out << a->objectName() + " | " + a->text();
        walk(a->menu(), 1, out);
    }
    return out;
}

// Enabled state of every named menu entry and toolbar button.
QMap<QString, bool> switches(Main_Menu& main)
{
    // A map keyed by name lets two snapshots be compared entry by entry or as a whole, without
    // regard to the order they were taken in.
    QMap<QString, bool> on;
    // The nodes are not filtered by kind, so a menu such as mnuSales has a switch of its own
    // beside those of its items. menuEntry has to know each node's name, as its result is used
    // unchecked.
    for (const MenuTree::Node& n : MenuTree::nodes())
        on.insert(QString::fromLatin1(n.name), main.menuEntry(QString::fromLatin1(n.name))->isEnabled());
    // The prefix keeps the buttons' keys apart from the menu's names in the one map.
    for (QAction* a : main.toolBar()->actions())
        on.insert("button " + a->objectName(), a->isEnabled());
    return on;
}

} // namespace

// Adds to the fixture a record of what was dispatched. The window is built by the first call of
// main(), so entries set before that call are already in the table when the window is made, and
// entries set after it have to reach a window that exists.
class MainWindowTest : public FrameFixture {
protected:
    // Gives every item and button a harmless entry, so that only the company switch decides.
    void enterEverything()
    {
        // The name is captured by copy, because the entry runs long after the loop variable is
        // gone. The entry also holds this test object; TearDown removes the entries before the
        // object is destroyed.
        for (const QString& name : dispatchNames())
            MenuDispatch::set(name, MenuAction::frame([this, name] { ran << name; }));
    }
    // Names in the order their entries ran. Each test gets a fresh fixture object, so the list
    // starts empty.
    QStringList ran;
};

// Turns the live menus into text and compares it line by line with kExpectedTree, so a wrong name,
// level, shortcut, separator or position shows up as a differing line.
TEST_F(MainWindowTest, MenuTreeHasEveryEntryInOrderWithCaptionsShortcutsAndSeparators)
{
    QStringList expected;
    for (const char* line : kExpectedTree)
        expected << QString::fromUtf8(line);
    const QStringList actual = treeOf(main());
    // Expected rather than asserted: when the counts differ the loop below still runs and names
    // the first entry that is out of place.
    EXPECT_EQ(actual.size(), expected.size());
    // The entries' captions are the system's; each entry's access key is the program's own (it is
    // checked where the access keys are).
    auto caption = [](QString line) { return line.startsWith(QLatin1Char(' ')) ? line.remove(QLatin1Char('&')) : line; };
    // Stops at the first difference, since one missing entry shifts all the lines after it. The
    // shorter length bounds the loop. Only indented lines lose their "&": "  mnuMonthEnd | &Month
    // End" is compared as "Month End", while "mnuTools | &Tools" is compared with its access key.
    for (int i = 0; i < std::min(actual.size(), expected.size()); ++i)
        ASSERT_EQ(caption(actual[i]).toStdString(), caption(expected[i]).toStdString()) << "entry " << i;

    // One name and one version: the project's, as CMake sets them.
    EXPECT_EQ(main().windowTitle(), QStringLiteral("Torvik ") + QLatin1String(kTorvikVersion));
    EXPECT_EQ(main().menuBar()->actions().size(), 11);
    // Counts the entries that can be run, leaving out menus and separators. The File menu, for
    // example, has five entries in the tree, one of them a separator, and so adds 4 to the 143.
    int items = 0;
    for (const MenuTree::Node& n : MenuTree::nodes())
        items += n.kind == MenuTree::Node::Item;
    EXPECT_EQ(items, 143);
}

TEST_F(MainWindowTest, ToolbarHasNineButtonsWithKeysAndTooltips)
{
    const QStringList keys = {"New", "Open", "Checklist", "Calendar", "Calculator", "Contacts", "InventoryList", "stop", "Screen"};
    const QStringList tips = {
        "Create New Working Database", "Open Working Database", "Show Checklist",   "Show Calendar", "Show Calculator", "Show Contact",
        "Show Inventory List",         "Stop Connection",       "Screen Resolution"};
    // Without an entry a button's tooltip gets an addition, as in "Show Contact (not available
    // yet)", and the plain texts would not match.
    enterEverything();
    QToolBar* bar = main().findChild<QToolBar*>("tbToolBar");
    ASSERT_TRUE(bar);
    QStringList actualKeys, actualTips;
    // The actions come in the order they stand on the bar, so the two lists check the order of the
    // buttons too. The object name is the key that toolButton and toolbarClick take.
    for (QAction* a : bar->actions()) {
        actualKeys << a->objectName();
        actualTips << a->toolTip();
    }
    EXPECT_EQ(actualKeys, keys);
    EXPECT_EQ(actualTips, tips);
}

// Takes a snapshot of all switches without and with a company and compares the two. Items inside a
// company menu are not expected to change: mnuSales is switched, mnuSalesSalesEntry below it keeps
// its own state. Month End and Close Company are switched singly, because their menus, Tools and
// File, stay usable without a company.
TEST_F(MainWindowTest, EnableCompanyMenusSwitchesExactlyTheCompanyItemsAndButtons)
{
    // An item without an entry would be off in both snapshots, and a company switch on it would go
    // unnoticed.
    enterEverything();
    main().EnableCompanyMenus(false, false);
    const auto off = switches(main());
    main().EnableCompanyMenus(true, true);
    const auto on = switches(main());

    QStringList changed;
    // Both snapshots are built from the same nodes and buttons, so each key of one is in the other
    // and the default of value() plays no part.
    for (auto it = on.cbegin(); it != on.cend(); ++it)
        if (it.value() != off.value(it.key()))
            changed << it.key();
    QStringList expected = {"mnuSetup",         "mnuSales",        "mnuPurchasing", "mnuInventory", "mnuAccounting",
                            "mnuPayroll",       "mnuReports",      "mnuMonthEnd",   "mnuFileClose", "button InventoryList",
                            "button Checklist", "button Contacts", "button stop"};
    // The expected names are listed in reading order and the found ones come in key order, so both
    // are sorted before they are compared.
    changed.sort();
    expected.sort();
    EXPECT_EQ(changed, expected);
    // The comparison above shows that these switches differ; this shows the direction, on with a
    // company and off without one.
    for (const QString& name : expected)
        EXPECT_TRUE(on.value(name)) << name.toStdString();

    // Without a company only New, Open, Calendar, Calculator and Screen react on the toolbar.
    main().EnableCompanyMenus(false, false);
    QStringList buttonsOn;
    for (QAction* a : main().toolBar()->actions())
        if (a->isEnabled())
            buttonsOn << a->objectName();
    EXPECT_EQ(buttonsOn, (QStringList{"New", "Open", "Calendar", "Calculator", "Screen"}));
    // Switching on and off again has to end in the very state it started from, menus included.
    EXPECT_EQ(switches(main()), off);
}

TEST_F(MainWindowTest, AnItemWithoutAnEntryIsDisabledUntilItsEntryIsAdded)
{
    // With the company on, a missing entry is the one reason left for the invoice item to be off.
    main().EnableCompanyMenus(true, true);
    QAction* invoice = main().menuEntry("mnuSalesSalesEntry");
    EXPECT_FALSE(invoice->isEnabled());
    EXPECT_EQ(invoice->toolTip(), "Not available yet");
    // The menu does not follow its items: it stays open to the user while an item in it has
    // nothing to run.
    EXPECT_TRUE(main().menuEntry("mnuSales")->isEnabled());

    // No refresh is called after this. Setting an entry has to reach the existing window's action
    // by itself, both its switch and its tooltip.
    MenuDispatch::set("mnuSalesSalesEntry", MenuAction::frame([this] { ran << "invoice"; }));
    EXPECT_TRUE(invoice->isEnabled());
    EXPECT_NE(invoice->toolTip(), "Not available yet");
    invoice->trigger();
    EXPECT_EQ(ran, QStringList{"invoice"});

    // Month End needs both its entry and a company.
    MenuDispatch::set("mnuMonthEnd", MenuAction::frame([] {}));
    // Checked in both states of the company with the entry in place throughout, so the change
    // below comes from the company alone.
    EXPECT_TRUE(main().menuEntry("mnuMonthEnd")->isEnabled());
    main().EnableCompanyMenus(false, false);
    EXPECT_FALSE(main().menuEntry("mnuMonthEnd")->isEnabled());
    EXPECT_FALSE(main().menuEntry("mnuSales")->isEnabled());

    // A toolbar button that opens nothing yet says so beside its own tooltip.
    main().EnableCompanyMenus(true, true);
    // Nothing in this test sets an entry for Contacts. A menu item's tooltip is replaced by the
    // reason, while a button keeps its own text and gets the reason after it in brackets.
    EXPECT_FALSE(main().toolButton("Contacts")->isEnabled());
    EXPECT_EQ(main().toolButton("Contacts")->toolTip(), "Show Contact (not available yet)");
}

TEST_F(MainWindowTest, ADisabledItemSaysWhyInItsStatusTip)
{
    main().show();
    main().EnableCompanyMenus(true, true);
    QAction* invoice = main().menuEntry("mnuSalesSalesEntry");
    ASSERT_FALSE(invoice->isEnabled());
    // The general reason, used as long as nobody has given a particular one.
    EXPECT_EQ(invoice->statusTip(), "Not available yet");
    // An area that keeps its entry off says why; the reason goes once the entry can run.
    MenuDispatch::setUnavailableReason("mnuSalesSalesEntry", "Waiting for the invoice window");
    // The particular reason takes the place of the general one in both tips at once, again without
    // a refresh.
    EXPECT_EQ(invoice->statusTip(), "Waiting for the invoice window");
    EXPECT_EQ(invoice->toolTip(), "Waiting for the invoice window");
    MenuDispatch::set("mnuSalesSalesEntry", MenuAction::frame([] {}));
    EXPECT_TRUE(invoice->isEnabled());
    // The reason is still stored at this point; it is not shown because the entry can now run.
    EXPECT_EQ(invoice->statusTip(), "");
    // TearDown removes the entries but makes no call about reasons, so the test takes back the one
    // it gave.
    MenuDispatch::setUnavailableReason("mnuSalesSalesEntry", {});

    // Without a company: the company menus and Month End say what they wait for.
    MenuDispatch::set("mnuMonthEnd", MenuAction::frame([] {}));
    // Month End has just been given its entry, so the missing company is what its tip must name,
    // not the general "Not available yet".
    main().EnableCompanyMenus(false, false);
    EXPECT_EQ(main().menuEntry("mnuMonthEnd")->statusTip(), "Open or create a company first (File menu)");
    EXPECT_EQ(main().menuEntry("mnuSales")->statusTip(), "Open or create a company first (File menu)");

    // Pointing at a disabled entry of an open menu shows its reason in the status bar.
    QMenu* tools = main().findChild<QMenu*>(QStringLiteral("mnuTools"));
    ASSERT_TRUE(tools);
    // popup returns at once, where exec would wait for the user and hold up the test. The menu has
    // to be open for the entry's place in it to be known.
    tools->popup(QPoint(10, 10));
    const QRect at = tools->actionGeometry(main().menuEntry("mnuMonthEnd"));
    // A made-up mouse move over the middle of the entry. The event wants the point twice, in the
    // menu's own coordinates, which actionGeometry uses, and in the screen's.
    QMouseEvent move(QEvent::MouseMove, QPointF(at.center()), tools->mapToGlobal(QPointF(at.center())), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    // sendEvent delivers before it returns, so the status bar can be read on the next line without
    // running the event loop.
    QCoreApplication::sendEvent(tools, &move);
    EXPECT_EQ(main().statusBar()->currentMessage(), "Open or create a company first (File menu)");
    // Closes the menu again, so that no popup is left open when the window is taken down.
    tools->hide();
}

// The test sets no entries and turns the company off, so whatever makes these commands available
// has to come with the window itself.
TEST_F(MainWindowTest, FrameCommandsAreAlwaysAvailable)
{
    main().EnableCompanyMenus(false, false);
    for (const char* name : {"mnuFileExit", "mnuViewStatusBar", "mnuViewToolbar", "mnuCloseActive", "mnuCloseAll", "mnuWindowCascade",
                             "mnuWindowTileHorizontal", "mnuWindowTileVertical", "mnuWindowArrangeIcons", "mnuBrowserDocs",
                             "mnuHelpContents", "mnuHelpSearchForHelpOn", "mnuHelpAbout"})
        EXPECT_TRUE(main().menuEntry(name)->isEnabled()) << name;
    for (const char* key : {"Calendar", "Calculator", "Screen"})
        EXPECT_TRUE(main().toolButton(key)->isEnabled()) << key;
}

// Presses each button and reads from the record which entry it led to. New, Open, Checklist and
// stop share the entries of menu items, stop running mnuFileClose; the other five run under their
// own key, which is why dispatchNames adds those five to the menu's items.
TEST_F(MainWindowTest, ToolbarButtonsRunTheirItems)
{
    // The entries go in before the window is built, so the window must leave alone the ones it
    // finds there.
    enterEverything();
    main().EnableCompanyMenus(true, true);
    for (const char* key : {"New", "Open", "Checklist", "Calendar", "Calculator", "Contacts", "InventoryList", "stop", "Screen"})
        main().toolButton(key)->trigger();
    EXPECT_EQ(ran, (QStringList{"mnuFileNew", "mnuFileOpen", "mnuDataSYS_Setup_Checklist", "Calendar", "Calculator", "Contacts",
                                "InventoryList", "mnuFileClose", "Screen"}));
    ran.clear();
    // Calls the handler directly, as no button has this key. An unknown key has to run nothing at
    // all.
    main().toolbarClick("STOP"); // keys compare exactly
    EXPECT_TRUE(ran.isEmpty());
}

TEST_F(MainWindowTest, PlainReportsNeedTheLauncherAndTheirTemplate)
{
    // The runner below keeps a reference to this list, so it must not be run once the test body
    // has ended. TearDown takes the runner out.
    QStringList launched;
    main().EnableCompanyMenus(true, true);
    QAction* report = main().menuEntry("mnu1099Report");
    EXPECT_FALSE(report->isEnabled());

    // No entry is set for this report: a plain one needs just the runner and its template file.
    // The runner alone is not enough, as the next check shows.
    MenuDispatch::setReportRunner([&](const QString& t) { launched << t; });
    EXPECT_FALSE(report->isEnabled()) << "no template yet";

    ASSERT_TRUE(installTemplate("1099_report.htm"));
    // A new file on disk changes nothing in the dispatch table, so the window has to be told to
    // look for the templates again.
    main().refreshMenuAvailability();
    ASSERT_TRUE(report->isEnabled());
    // Run twice to show that the entry is still usable after the first time.
    report->trigger();
    report->trigger();
    EXPECT_EQ(launched, (QStringList{"1099_report.htm", "1099_report.htm"}));
}

TEST_F(MainWindowTest, AFailingBuilderDoesNotStopItsReport)
{
    QStringList launched;
    MenuDispatch::setReportRunner([&](const QString& t) { launched << t; });
    ASSERT_TRUE(installTemplate("aged_payable_detail.htm"));
    // The builder runs before the report and prepares its data. An ordinary exception from it is
    // shown as an error, and the report is launched all the same.
    MenuDispatch::set("mnuAgedPayablesDetail",
                      MenuAction::report("aged_payable_detail.htm", [] { throw std::runtime_error("work table is gone"); }));
    main().EnableCompanyMenus(true, true);

    // The script has to stand before the trigger, because the message comes up while trigger is
    // still running.
    MessageScript script;
    script.expect("work table is gone", "Error");
    main().menuEntry("mnuAgedPayablesDetail")->trigger();
    EXPECT_EQ(launched, QStringList{"aged_payable_detail.htm"});
}

// A builder that cannot reach the company (the server stopped): said once in a report's words, and the
// report, which would only meet the same, is not run.
TEST_F(MainWindowTest, ABuilderThatCannotReachTheCompanyStopsItsReportAndSaysSoOnce)
{
    QStringList launched;
    MenuDispatch::setReportRunner([&](const QString& t) { launched << t; });
    ASSERT_TRUE(installTemplate("aged_payable_detail.htm"));
    const QString unreachable = QStringLiteral("The server db1:5432 cannot be reached. Nothing was saved; what you typed is still "
                                               "here. Check that the server is running and the network is connected, then try again.");
    // The kind ConnectionLost is what sets this failure apart from the ordinary exception in the
    // test above, where the report still runs.
    MenuDispatch::set("mnuAgedPayablesDetail", MenuAction::report("aged_payable_detail.htm", [unreachable] {
                          throw DbError::withDetail(DbError::Kind::ConnectionLost, unreachable, "could not connect to server");
                      }));
    main().EnableCompanyMenus(true, true);

    MessageScript script;
    // The text is reworded for a report: "The report cannot be made." comes first, and the
    // sentence about nothing being saved and the typing still being there is dropped, since a
    // report has neither. The detail "could not connect to server" is not shown.
    script.expect("The report cannot be made. The server db1:5432 cannot be reached. Check that the server is running and the "
                  "network is connected, then try again.",
                  "Error");
    main().menuEntry("mnuAgedPayablesDetail")->trigger();
    EXPECT_EQ(launched, QStringList{});
}

// Runs the entry through MenuDispatch alone; main() is never called, so no window is built. Of
// what the error was made from, the reporter may receive neither the driver's text nor the SELECT
// statement.
TEST_F(MainWindowTest, AFailedStatementIsReportedByTheDatabasesTextAlone)
{
    QString reported;
    // Catches the report in place of a message to the user. TearDown puts an empty reporter back.
    MenuDispatch::setErrorReporter([&](const QString&, const QString& text) { reported = text; });
    MenuDispatch::set("mnuAgedPayablesDetail", MenuAction::frame([] {
                          throw DbError::fromStatement(QSqlError("driver", "no such table: Aging", QSqlError::StatementError),
                                                       "SELECT * FROM [Aging]");
                      }));
    MenuDispatch::run("mnuAgedPayablesDetail");
    EXPECT_EQ(reported, "no such table: Aging");
}

TEST_F(MainWindowTest, StatusPanelsAndTheirWidths)
{
    main().show();
    // The panels are numbered from 1. The first two stay empty until the company and login texts
    // are set, while the other two have their text from the start.
    EXPECT_TRUE(main().panelText(1).isEmpty());
    EXPECT_TRUE(main().panelText(2).isEmpty());
    EXPECT_FALSE(main().panelText(3).isEmpty()) << "today's date";
    EXPECT_FALSE(main().panelText(4).isEmpty()) << "the time";
    main().SetCompanyStatus("Company database acme on (local) server");
    main().SetLoginStatus("Logged as sa");
    QStatusBar* bar = main().findChild<QStatusBar*>("sbStatusBar");
    ASSERT_TRUE(bar);
    // Looks the labels up by object name, to show that the text reached the status bar itself and
    // not just what panelText returns.
    EXPECT_EQ(bar->findChild<QLabel*>("Panels(1)")->text(), "Company database acme on (local) server");
    EXPECT_EQ(bar->findChild<QLabel*>("Panels(2)")->text(), "Logged as sa");

    main().resize(600, 400);
    // Lets the resize and the layout that follows it take effect before the widths are read.
    QCoreApplication::processEvents();
    // 1440 twips are 96 pixels; the first two share the rest less 150 twips each.
    EXPECT_EQ(bar->findChild<QLabel*>("Panels(3)")->width(), 96);
    EXPECT_EQ(bar->findChild<QLabel*>("Panels(4)")->width(), 96);
    // At 600 pixels: 600 - 192 for the two fixed panels leaves 408, half of that is 204, and less
    // 10 pixels (150 twips) it is 194. The limit is checked and not the width, as a label may be
    // narrower than its maximum.
    EXPECT_EQ(bar->findChild<QLabel*>("Panels(1)")->maximumWidth(), (600 - 192) / 2 - 10);
    EXPECT_EQ(bar->findChild<QLabel*>("Panels(2)")->maximumWidth(), (600 - 192) / 2 - 10);

    // Maximized, the panels follow the wider window.
    main().showMaximized();
    QCoreApplication::processEvents();
    // If maximizing did not widen the window, the next check would prove nothing about following
    // it.
    ASSERT_GT(main().width(), 600);
    EXPECT_EQ(bar->findChild<QLabel*>("Panels(1)")->maximumWidth(), (main().width() - 192) / 2 - 10);
    main().showNormal();
    main().resize(800, 500);
    QCoreApplication::processEvents();
    // Back at a fixed size the limit must shrink again: (800 - 192) / 2 - 10 = 294.
    EXPECT_EQ(bar->findChild<QLabel*>("Panels(1)")->maximumWidth(), (800 - 192) / 2 - 10);
}

TEST_F(MainWindowTest, StatusBarAndToolBarItemsToggleTheirBars)
{
    // A child of a hidden window never counts as visible, so without this the isVisible checks
    // could not come out true.
    main().show();
    QAction* status = main().menuEntry("mnuViewStatusBar");
    QAction* tools = main().menuEntry("mnuViewToolbar");
    EXPECT_TRUE(status->isChecked());
    EXPECT_TRUE(tools->isChecked());
    // Triggering flips the check mark, and the bar has to follow it. Each bar is switched off and
    // on again, so both directions are covered.
    status->trigger();
    EXPECT_FALSE(status->isChecked());
    EXPECT_FALSE(main().statusBar()->isVisible());
    status->trigger();
    EXPECT_TRUE(main().statusBar()->isVisible());
    tools->trigger();
    EXPECT_FALSE(main().toolBar()->isVisible());
    tools->trigger();
    EXPECT_TRUE(main().toolBar()->isVisible());
}

TEST_F(MainWindowTest, WindowMenuListsTheChildWindowsAndArrangesThem)
{
    main().show();
    main().resize(800, 600);
    auto* a = new QWidget;
    a->setWindowTitle("First");
    auto* b = new QWidget;
    b->setWindowTitle("Second");
    main().ShowChild(a);
    main().ShowChild(b);
    // The window shown last is the active one, so choosing the first from the list below is a real
    // change.
    EXPECT_EQ(main().ActiveForm(), b);

    QMenu* window = main().findChild<QMenu*>("mnuWindow");
    ASSERT_TRUE(window);
    // The list is filled when the menu is about to open. Sending the signal by hand does that
    // without a popup on the screen.
    emit window->aboutToShow();
    QStringList listed;
    // The window list's actions have no object name, which is also how walk tells them from the
    // fixed entries. Separators are left out here because one may be nameless too.
    for (QAction* act : window->actions())
        if (act->objectName().isEmpty() && !act->isSeparator())
            listed << act->text();
    EXPECT_EQ(listed, (QStringList{"&1 First", "&2 Second"}));
    for (QAction* act : window->actions())
        if (act->text() == "&1 First")
            act->trigger();
    EXPECT_EQ(main().ActiveForm(), a);

    main().menuEntry("mnuWindowTileHorizontal")->trigger();
    const QRect space = main().mdiArea()->viewport()->rect();
    // The list comes in order of creation unless told otherwise, so subs[0] is "First" even though
    // it has just been activated.
    const auto subs = main().mdiArea()->subWindowList();
    // Asserted, because the checks below index the list.
    ASSERT_EQ(subs.size(), 2);
    // Horizontal tiling puts the windows one above the other, each as wide as the area. For the
    // second, just the top edge is checked, so with an odd height the spare pixel may go to either
    // side.
    EXPECT_EQ(subs[0]->geometry(), QRect(0, 0, space.width(), space.height() / 2));
    EXPECT_EQ(subs[1]->geometry().top(), space.height() / 2);
    main().menuEntry("mnuWindowTileVertical")->trigger();
    // Vertical tiling puts them side by side at full height, starting from the geometry the
    // horizontal tiling left.
    EXPECT_EQ(subs[0]->geometry(), QRect(0, 0, space.width() / 2, space.height()));
    EXPECT_EQ(subs[1]->geometry().left(), space.width() / 2);
}

TEST_F(MainWindowTest, ItsLoadSetsTheGlobalsAndTheHelpFile)
{
    // Called for its effect: the first call builds the window, which sets the globals.
    main();
    EXPECT_EQ(gMainForm, &main());
    // The cast gives the address of the FrameHooks part of the window, which need not be that of
    // the window as a whole.
    EXPECT_EQ(gFrameHooks, static_cast<FrameHooks*>(&main()));
    EXPECT_TRUE(gHelpFile.endsWith("/help/Wendrel.htm")) << gHelpFile.toStdString();
    // Destroys the window early, while the test can still look. The globals must be null
    // afterwards and not point at a window that is gone; the reset in TearDown then has nothing
    // left to do.
    main_.reset();
    EXPECT_EQ(gMainForm, nullptr);
    EXPECT_EQ(gFrameHooks, nullptr);
}
