// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "PurchasingFixture.h"
#include "purchasing/frm_AP_Credit_Entry.h"
#include "purchasing/frm_AP_Purchase_Entry.h"
#include "purchasing/frm_AP_RMA_Entry.h"
#include "purchasing/frm_AP_Receiving_Entry.h"
#include "purchasing/frm_AP_Voucher_Entry.h"
#include "support/GridTyping.h"
#include "support/MainWindowArea.h"
#include "support/MessageScript.h"
#include "support/PickListDriver.h"
#include "support/RealMessageBoxes.h"
#include "support/UiDriver.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

QString typedDay(int offset = 0)
{
    return QDate::currentDate().addDays(offset).toString(QStringLiteral("MM/dd/yyyy"));
}

} // namespace

// A new purchase document typed as the user does: the vendor's pick, the header's lists, the lines
// typed into the grid with the keyboard.
class PurchaseTypingTest : public PurchaseFormTest {
protected:
    QTableView* view() { return form->grid(); }
    template <class F> void openNew(const QString& emptyMessage)
    {
        MessageScript script;
        script.expect(emptyMessage, QStringLiteral("Information"));
        UiDriver::openWindow<F>(form);
        script.verify();
        ASSERT_EQ(form->state(), DocumentForm::State::Adding);
    }
    void openVoucher() { openNew<frm_AP_Voucher_Entry>(QStringLiteral("Voucher Entry is empty. Creating new Voucher Entry.")); }
    void clickCell(int row, int column) { GridTyping::clickCell(view(), row, column); }
    // Types into the current cell and leaves it with the key.
    void typeKeys(const QString& text, Qt::Key leave = Qt::Key_Tab) { GridTyping::typeKeys(view(), text, leave); }
    int newRow() { return lines()->rowCount() - 1; }
    QStringList storedLines()
    {
        QStringList out;
        for (const QSqlRecord& r :
             db().rows(QStringLiteral("SELECT [AP POD Posting Account], [AP POD Description], [AP POD Item Total] "
                                      "FROM [AP Purchase Detail] WHERE [AP POD Document No] = ? ORDER BY [AP POD ID]"),
                       {form->currentKey()}))
            out << r.value(0).toString() + QLatin1Char('|') + r.value(1).toString() + QLatin1Char('|')
                       + Money::fromVariant(r.value(2)).toNumberString(2);
        return out;
    }
    QString combo(const char* name) { return form->combo(QString::fromLatin1(name))->currentText(); }
};

// Entering the grid saves the new voucher; the account, description and amount typed next are its first
// line. A typed account the chart lacks is refused with a message and leaves no line; blanks around a
// typed account are dropped.
TEST_P(PurchaseTypingTest, AVouchersTypedLinesAreKeptAndTheirAccountsCheckedAgainstTheChart)
{
    openVoucher();
    UiDriver::click(button("cmdLookupAdd"));
    chooseListsAndBank();
    clickCell(newRow(), 0);
    ASSERT_EQ(form->state(), DocumentForm::State::Browsing) << "entering the grid saves the voucher";

    struct Case {
        QString account;
        QString refusal; // empty: taken
        QStringList stored;
    };
    const QList<Case> cases = {
        {QStringLiteral("9999"), QStringLiteral("Account \"9999\" is not in the chart of accounts."), {}},
        {QStringLiteral("Freight"), QStringLiteral("Account \"Freight\" is not in the chart of accounts."), {}},
        {QStringLiteral("5100 "), QString(), {QStringLiteral("5100|Freight in|25.00")}},
        {QStringLiteral("5200"), QString(), {QStringLiteral("5100|Freight in|25.00"), QStringLiteral("5200|Pallets|4.10")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.account.toStdString());
        clickCell(newRow(), 0);
        MessageScript script;
        if (!c.refusal.isEmpty())
            script.expect(c.refusal, QStringLiteral("Error"), Messages::Icon::Critical, Messages::Buttons::Ok);
        typeKeys(c.account);
        if (c.refusal.isEmpty()) {
            typeKeys(c.stored.last().section(QLatin1Char('|'), 1, 1));
            typeKeys(c.stored.last().section(QLatin1Char('|'), 2, 2), Qt::Key_Return);
        }
        script.verify();
        EXPECT_EQ(storedLines(), c.stored);
    }
    EXPECT_EQ(text("txtFields(24)"), QStringLiteral("$29.10"));

    // A stored line's account typed over with one the chart lacks keeps its account.
    {
        MessageScript script;
        script.expect(QStringLiteral("Account \"77\" is not in the chart of accounts."), QStringLiteral("Error"), Messages::Icon::Critical,
                      Messages::Buttons::Ok);
        clickCell(0, 0);
        typeKeys(QStringLiteral("77"));
    }
    EXPECT_EQ(storedLines().value(0), QStringLiteral("5100|Freight in|25.00"));
}

// A receiving's and a return's line account is typed or picked and checked against the chart as a bill's
// is: one the chart lacks, or a heading, is refused with a message and the line keeps its account; blanks
// around a typed one are dropped, and an emptied one is kept empty (the line posts to its item's account).
// An order's line account takes no typing; its pick is checked the same.
TEST_P(PurchaseTypingTest, ItemLineAccountsTypedOrPickedAreCheckedAgainstTheChart)
{
    CompanyRows::addAccount(db(), QStringLiteral("1000"), QStringLiteral("Assets"), QStringLiteral("Report Title"));
    const QString heading = QStringLiteral("Account \"1000\" is a heading (Report Title) and takes no postings.");
    struct Window {
        const char* name;
        QString type;
        std::function<void()> open;
        int account; // the account column
        bool typed;
    };
    const QList<Window> windows = {
        {"receiving", QStringLiteral("Receiving"), [this] { UiDriver::openWindow<frm_AP_Receiving_Entry>(form); }, 9, true},
        {"return", QStringLiteral("RMA"), [this] { UiDriver::openWindow<frm_AP_RMA_Entry>(form); }, 9, true},
        {"order", QStringLiteral("PO"), [this] { UiDriver::openWindow<frm_AP_Purchase_Entry>(form); }, 6, false},
    };
    for (const Window& w : windows) {
        SCOPED_TRACE(w.name);
        db().exec(QStringLiteral("DELETE FROM [AP Purchase Detail]"));
        db().exec(QStringLiteral("DELETE FROM [AP Purchase]"));
        const int key = addDocument(w.type, QStringLiteral("T-1"), {{QStringLiteral("A"), 2, usd(5)}});
        w.open();
        ASSERT_TRUE(form->moveToKey(key));
        auto stored = [this, key] {
            return db()
                .scalar(QStringLiteral("SELECT [AP POD Posting Account] FROM [AP Purchase Detail] WHERE [AP POD Document No] = ?"), {key})
                .toString();
        };
        QString kept = QStringLiteral("1300");
        if (w.typed) {
            struct Typed {
                QString account, refusal, stored;
            };
            const QList<Typed> cases = {
                {QStringLiteral("9999"), QStringLiteral("Account \"9999\" is not in the chart of accounts."), QStringLiteral("1300")},
                {QStringLiteral("1000"), heading, QStringLiteral("1300")},
                {QStringLiteral(" "), QString(), QString()},
                {QStringLiteral("5100 "), QString(), QStringLiteral("5100")},
            };
            for (const Typed& c : cases) {
                SCOPED_TRACE(c.account.toStdString());
                MessageScript script;
                if (!c.refusal.isEmpty())
                    script.expect(c.refusal, QStringLiteral("Error"), Messages::Icon::Critical, Messages::Buttons::Ok);
                clickCell(0, w.account);
                typeKeys(c.account);
                script.verify();
                EXPECT_EQ(stored(), c.stored);
                EXPECT_EQ(lines()->index(0, w.account).data().toString(), c.stored);
            }
            kept = QStringLiteral("5100");
        } else {
            EXPECT_FALSE(GridTyping::opensEditor(view(), 0, w.account, QStringLiteral("9")));
        }
        // Picked from the chart's list: a heading is refused, an account is taken.
        for (const auto& [account, refusal] : {std::pair{QStringLiteral("1000"), heading}, std::pair{QStringLiteral("5200"), QString()}}) {
            SCOPED_TRACE(account.toStdString());
            MessageScript script;
            if (!refusal.isEmpty())
                script.expect(refusal, QStringLiteral("Error"), Messages::Icon::Critical, Messages::Buttons::Ok);
            // The window is brought up first: its events run before the pick list's.
            GridTyping::activate(view());
            PickListDriver::whenOpens([account](PickList& list) { PickListDriver::findAndSelect(list, account); });
            GridTyping::clickCellButton(view(), 0, w.account);
            script.verify();
            if (refusal.isEmpty())
                kept = account;
            EXPECT_EQ(stored(), kept);
        }
        form->close();
        form.reset();
    }
}

// The order's totals follow its lines as they are typed: each cell left shows the lines' total at once,
// not the one before the last change.
TEST_P(PurchaseTypingTest, AnOrdersTotalsFollowEachCellLeft)
{
    const int key = addDocument(QStringLiteral("PO"), QStringLiteral("T-1"), {{QStringLiteral("A"), 2, usd(5)}});
    UiDriver::openWindow<frm_AP_Purchase_Entry>(form);
    ASSERT_TRUE(form->moveToKey(key));
    ASSERT_EQ(text("txtFields(30)"), QStringLiteral("$10.00"));
    // Each cell left by Tab, by Enter, or by a click on another cell.
    const struct {
        int column;
        const char* typed;
        const char* total;
        Qt::Key leave; // Qt::Key_unknown: a click on the line's description
    } edits[] = {{2, "3", "$15.00", Qt::Key_Tab},
                 {4, "7", "$21.00", Qt::Key_Return},
                 {2, "10", "$70.00", Qt::Key_unknown},
                 {4, "1.25", "$12.50", Qt::Key_unknown}};
    for (const auto& e : edits) {
        SCOPED_TRACE(e.typed);
        MessageScript quiet;
        clickCell(0, e.column);
        if (e.leave == Qt::Key_unknown) {
            QString rest = QString::fromLatin1(e.typed);
            if (QApplication::focusWidget() == view()) {
                QTest::keyClicks(view(), rest.left(1));
                rest = rest.mid(1);
            }
            QTest::keyClicks(QApplication::focusWidget(), rest);
            clickCell(0, 1);
        } else {
            typeKeys(QString::fromLatin1(e.typed), e.leave);
        }
        EXPECT_EQ(lines()->index(0, 5).data().toString(), QString::fromLatin1(e.total)) << "the line's total";
        EXPECT_EQ(text("txtFields(24)"), QString::fromLatin1(e.total)) << "Sub Total";
        EXPECT_EQ(text("txtFields(30)"), QString::fromLatin1(e.total)) << "Total";
    }
    // A line picked into the new row (its item cell's button), its quantity and cost typed.
    product = item(QStringLiteral("B"), usd(2));
    MessageScript quiet;
    clickCell(newRow(), 0);
    lines()->pressButton(lines()->index(newRow(), 0));
    ASSERT_EQ(lines()->index(1, 0).data().toString(), QStringLiteral("B"));
    const struct {
        int column;
        const char* typed;
        const char* total;
    } picked[] = {{2, "4", "$20.50"}, {4, "3", "$24.50"}};
    for (const auto& e : picked) {
        SCOPED_TRACE(e.typed);
        clickCell(1, e.column);
        typeKeys(QString::fromLatin1(e.typed));
        EXPECT_EQ(text("txtFields(30)"), QString::fromLatin1(e.total)) << "Total";
    }
}

// An Item ID typed into an order's line loads the item as its list does (description, unit, cost,
// account); the same ID typed again keeps the quantity typed; an ID of no item is refused naming the cell
// and leaves no line.
TEST_P(PurchaseTypingTest, AnItemIdTypedIntoALineLoadsTheItemOrIsRefused)
{
    const int key = addDocument(QStringLiteral("PO"), QStringLiteral("T-2"), {{QStringLiteral("A"), 2, usd(5)}});
    UiDriver::openWindow<frm_AP_Purchase_Entry>(form);
    ASSERT_TRUE(form->moveToKey(key));
    {
        MessageScript quiet;
        clickCell(newRow(), 0);
        typeKeys(QStringLiteral("b"));
    }
    ASSERT_EQ(lines()->rowCount(), 3) << "a line of its own, and the new row";
    EXPECT_EQ(lines()->index(1, 0).data().toString(), QStringLiteral("B"));
    EXPECT_EQ(lines()->index(1, 1).data().toString(), QStringLiteral("Item B"));
    EXPECT_EQ(lines()->index(1, 4).data().toString(), QStringLiteral("$2.50"));
    EXPECT_EQ(lines()->index(1, 6).data().toString(), QStringLiteral("1300"));
    {
        MessageScript quiet;
        clickCell(1, 2);
        typeKeys(QStringLiteral("4"));
        clickCell(1, 0);
        typeKeys(QStringLiteral("B"));
    }
    EXPECT_EQ(lines()->index(1, 2).data().toString(), QStringLiteral("4"));
    EXPECT_EQ(text("txtFields(30)"), QStringLiteral("$20.00"));
    {
        MessageScript script;
        script.expect(QStringLiteral("There is no item \"NOPE\" in the item list. Type the ID of an item of the list in Item ID, or "
                                     "choose one with the button of its cell."),
                      QStringLiteral("Error"));
        clickCell(newRow(), 0);
        typeKeys(QStringLiteral("NOPE"));
    }
    EXPECT_EQ(lines()->rowCount(), 3);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM [AP Purchase Detail] WHERE [AP POD Document No] = ?"), {key}).toInt(), 2);
}

// Choosing the vendor fills the lists it leaves empty: the vendor's Default Terms (the due date following
// them), the company's purchase ship via and payment method; a list the user chose keeps his choice,
// and a second vendor replaces only what the first one filled.
TEST_P(PurchaseTypingTest, ChoosingAVendorFillsTheEmptyListsFromItsRecordAndTheCompanysDefaults)
{
    db().exec(QStringLiteral("INSERT INTO [LIST Payment Terms] ([LIST PAY Description], [LIST PAY Net Days]) VALUES ('Net 45', 45)"));
    db().exec(QStringLiteral("INSERT INTO [LIST Payment Methods] ([LIST PAY Method]) VALUES ('Cash')"));
    db().exec(QStringLiteral("UPDATE [AP Vendor] SET [AP VEN Default Terms] = 'Net 10'"));
    CompanyRows::setCompany(db(), QStringLiteral("SYS COM Purchase Payment Terms"), QStringLiteral("Net 45"));
    CompanyRows::setCompany(db(), QStringLiteral("SYS COM Purchase Shipping Method"), QStringLiteral("Truck"));
    CompanyRows::setCompany(db(), QStringLiteral("SYS COM Purchase Payment Methods"), QStringLiteral("Cash"));

    struct Window {
        const char* name;
        std::function<void()> open;
        bool paymentMethod;
    };
    const QList<Window> windows = {
        {"order", [this] { openNew<frm_AP_Purchase_Entry>(QStringLiteral("Purchase Entry is empty. Creating new Purchase Entry.")); },
         false},
        {"receiving",
         [this] { openNew<frm_AP_Receiving_Entry>(QStringLiteral("Receiving Entry is empty. Creating new Receiving Entry.")); }, true},
        {"voucher", [this] { openVoucher(); }, true},
        {"return", [this] { openNew<frm_AP_RMA_Entry>(QStringLiteral("RMA Entry is empty. Creating new RMA Entry.")); }, true},
    };
    for (const Window& w : windows) {
        SCOPED_TRACE(w.name);
        w.open();
        if (HasFatalFailure())
            return;
        // The user's own ship via stays.
        ASSERT_TRUE(UiDriver::selectCombo(form.get(), QStringLiteral("cbPurchase(2)"), QStringLiteral("UPS")));
        UiDriver::click(button("cmdLookupAdd"));
        EXPECT_EQ(combo("cbPurchase(5)"), QStringLiteral("Net 10"));
        EXPECT_EQ(combo("cbPurchase(2)"), QStringLiteral("UPS"));
        if (w.paymentMethod) {
            EXPECT_EQ(combo("cbPurchase(3)"), QStringLiteral("Cash"));
        }
        EXPECT_EQ(text("txtFields(14)"), typedDay(10));

        // A vendor without terms: the company's terms replace the first vendor's, and the due date follows.
        db().exec(QStringLiteral("UPDATE [AP Vendor] SET [AP VEN Default Terms] = NULL"));
        UiDriver::click(button("cmdLookupAdd"));
        EXPECT_EQ(combo("cbPurchase(5)"), QStringLiteral("Net 45"));
        EXPECT_EQ(text("txtFields(14)"), typedDay(45));
        db().exec(QStringLiteral("UPDATE [AP Vendor] SET [AP VEN Default Terms] = 'Net 10'"));

        // Terms the user chose, and a due date he typed, stay through another choice of the vendor.
        ASSERT_TRUE(UiDriver::selectCombo(form.get(), QStringLiteral("cbPurchase(5)"), QStringLiteral("Net 45")));
        setText("txtFields(14)", typedDay(3));
        UiDriver::click(button("cmdLookupAdd"));
        EXPECT_EQ(combo("cbPurchase(5)"), QStringLiteral("Net 45"));
        EXPECT_EQ(text("txtFields(14)"), typedDay(3));

        // Saved, the document keeps what was filled.
        ASSERT_TRUE(UiDriver::selectCombo(form.get(), QStringLiteral("cbPurchase(244)"), QStringLiteral("E7 : Ann")));
        setText("txtFields(4)", typedDay(1));
        if (w.paymentMethod && form->box(QStringLiteral("txtFields(35)")))
            setText("txtFields(35)", QStringLiteral("1010"));
        {
            MessageScript quiet;
            UiDriver::click(button("cmdAdd"));
        }
        ASSERT_EQ(form->state(), DocumentForm::State::Browsing);
        const QSqlRecord stored = shown();
        EXPECT_EQ(stored.value(QStringLiteral("AP PO Payment Terms")).toString(), QStringLiteral("Net 45"));
        EXPECT_EQ(stored.value(QStringLiteral("AP PO Ship Method")).toString(), QStringLiteral("UPS"));
        if (w.paymentMethod) {
            EXPECT_EQ(stored.value(QStringLiteral("AP PO Payment Method")).toString(), QStringLiteral("Cash"));
        }
        form->close();
        form.reset();
        db().exec(QStringLiteral("DELETE FROM [AP Purchase]"));
    }
}

// A Vendor ID typed into a new order, receiving or voucher loads its vendor (name, address, terms) as the
// list's choice does, whether the box is left by Tab or the document saved from it; an ID of no vendor
// is refused naming the box.
TEST_P(PurchaseTypingTest, AVendorIdTypedLoadsTheVendorEvenWhenSavedFromItsBox)
{
    db().exec(QStringLiteral("UPDATE [AP Vendor] SET [AP VEN Default Terms] = 'Net 10', [AP VEN Address 1] = '5 Dock Rd'"));
    struct Window {
        const char* name;
        std::function<void()> open;
    };
    const QList<Window> windows = {
        {"order", [this] { openNew<frm_AP_Purchase_Entry>(QStringLiteral("Purchase Entry is empty. Creating new Purchase Entry.")); }},
        {"receiving",
         [this] { openNew<frm_AP_Receiving_Entry>(QStringLiteral("Receiving Entry is empty. Creating new Receiving Entry.")); }},
        {"voucher", [this] { openVoucher(); }},
    };
    for (const Window& w : windows) {
        for (const bool tabbed : {true, false}) {
            SCOPED_TRACE(std::string(w.name) + (tabbed ? " left by Tab" : " saved from the box"));
            w.open();
            if (HasFatalFailure())
                return;
            ASSERT_TRUE(UiDriver::showActive(form.get()));
            // No message: nothing is refused here.
            MessageScript none;
            QLineEdit* vendor = form->box(QStringLiteral("txtFieldsVendor(0)"));
            vendor->setFocus(Qt::OtherFocusReason);
            ASSERT_EQ(QApplication::focusWidget(), vendor);
            QTest::keyClicks(vendor, QStringLiteral("v1"));
            if (tabbed) {
                QTest::keyClick(vendor, Qt::Key_Tab);
                EXPECT_EQ(text("txtFieldsVendor(0)"), QStringLiteral("V1"));
                EXPECT_EQ(text("txtFieldsVendor(1)"), QStringLiteral("Supplies Co"));
                EXPECT_EQ(text("txtFieldsVendor(2)"), QStringLiteral("5 Dock Rd"));
                EXPECT_EQ(combo("cbPurchase(5)"), QStringLiteral("Net 10"));
                none.expect(QStringLiteral("Save changes?"), form->windowTitle(), Messages::Answer::No);
            } else {
                ASSERT_TRUE(UiDriver::selectCombo(form.get(), QStringLiteral("cbPurchase(244)"), QStringLiteral("E7 : Ann")));
                // The lists a save needs are chosen; the vendor's terms then do not replace the user's.
                ASSERT_TRUE(UiDriver::selectCombo(form.get(), QStringLiteral("cbPurchase(2)"), QStringLiteral("UPS")));
                ASSERT_TRUE(UiDriver::selectCombo(form.get(), QStringLiteral("cbPurchase(5)"), QStringLiteral("Net 10")));
                if (form->combo(QStringLiteral("cbPurchase(3)")) && form->combo(QStringLiteral("cbPurchase(3)"))->isVisible()) {
                    ASSERT_TRUE(UiDriver::selectCombo(form.get(), QStringLiteral("cbPurchase(3)"), QStringLiteral("Company Check")));
                }
                setText("txtFields(4)", typedDay(1));
                if (form->box(QStringLiteral("txtFields(35)")))
                    setText("txtFields(35)", QStringLiteral("1010"));
                vendor->setFocus(Qt::OtherFocusReason);
                ASSERT_EQ(QApplication::focusWidget(), vendor);
                // Alt+S presses Save with the focus still in the box.
                button("cmdAdd")->click();
                ASSERT_EQ(form->state(), DocumentForm::State::Browsing);
                const QSqlRecord stored = shown();
                EXPECT_EQ(stored.value(QStringLiteral("AP PO Vendor ID")).toString(), QStringLiteral("V1"));
                EXPECT_EQ(stored.value(QStringLiteral("AP PO Vendor Name")).toString(), QStringLiteral("Supplies Co"));
                EXPECT_EQ(stored.value(QStringLiteral("AP PO Address 1")).toString(), QStringLiteral("5 Dock Rd"));
                EXPECT_EQ(stored.value(QStringLiteral("AP PO Payment Terms")).toString(), QStringLiteral("Net 10"));
            }
            form->close();
            form.reset();
            db().exec(QStringLiteral("DELETE FROM [AP Purchase Detail]"));
            db().exec(QStringLiteral("DELETE FROM [AP Purchase]"));
        }
    }
}

// A Vendor ID typed over a saved document's, and a button pressed straight from its box (its key, Enter,
// a click that leaves the focus there): the vendor is taken before the button acts, its name shown (and
// stored by Update); an ID of no vendor is refused naming the box, and the button does nothing. Every
// document kind, every button that works on the document.
TEST_P(PurchaseTypingTest, AVendorIdTypedOnASavedDocumentIsTakenBeforeAnyButtonActs)
{
    db().exec(QStringLiteral("INSERT INTO [AP Vendor] ([AP VEN ID], [AP VEN Name]) VALUES ('V2', 'Tools Inc')"));
    struct Kind {
        const char* type;
        std::function<void()> open;
        QStringList buttons;
    };
    const QList<Kind> kinds = {
        {"PO", [this] { UiDriver::openWindow<frm_AP_Purchase_Entry>(form); }, {"cmdUpdate", "cmdCalculation", "cmdConvert"}},
        {"Receiving", [this] { UiDriver::openWindow<frm_AP_Receiving_Entry>(form); }, {"cmdUpdate", "cmdCalculation", "cmdPost"}},
        {"Voucher", [this] { UiDriver::openWindow<frm_AP_Voucher_Entry>(form); }, {"cmdUpdate", "cmdCalculation", "cmdPost"}},
        {"Credit Memo", [this] { UiDriver::openWindow<frm_AP_Credit_Entry>(form); }, {"cmdUpdate", "cmdCalculation", "cmdPost"}},
        {"RMA", [this] { UiDriver::openWindow<frm_AP_RMA_Entry>(form); }, {"cmdUpdate", "cmdCalculation"}},
    };
    int n = 0;
    for (const Kind& k : kinds) {
        for (const QString& name : k.buttons) {
            for (const bool known : {true, false}) {
                SCOPED_TRACE(std::string(k.type) + " " + name.toStdString() + (known ? " V2" : " NOPE"));
                const int key = addDocument(QString::fromLatin1(k.type), QStringLiteral("K-%1").arg(++n),
                                            {{QStringLiteral("A"), 1, usd(5)}});
                k.open();
                ASSERT_TRUE(form->moveToKey(key));
                ASSERT_TRUE(UiDriver::showActive(form.get()));
                QPushButton* b = form->button(name);
                ASSERT_TRUE(b) << name.toStdString();
                ASSERT_TRUE(b->isVisible() && b->isEnabled()) << name.toStdString();
                QLineEdit* vendor = form->box(QStringLiteral("txtFieldsVendor(0)"));
                vendor->setFocus(Qt::OtherFocusReason);
                ASSERT_EQ(QApplication::focusWidget(), vendor);
                vendor->selectAll();
                QTest::keyClicks(vendor, known ? QStringLiteral("v2") : QStringLiteral("NOPE"));
                QStringList said;
                const Messages::Handler before = Messages::setHandler([&said](const Messages::Message& m) {
                    said << m.text;
                    return Messages::unchangedAnswer(m.buttons);
                });
                b->click();
                Messages::setHandler(before);
                if (known) {
                    EXPECT_EQ(text("txtFieldsVendor(0)"), QStringLiteral("V2"));
                    EXPECT_EQ(text("txtFieldsVendor(1)"), QStringLiteral("Tools Inc"));
                    if (name == QLatin1String("cmdUpdate")) {
                        EXPECT_EQ(db().scalar(QStringLiteral("SELECT [AP PO Vendor Name] FROM [AP Purchase] WHERE [AP PO Document No] = ?"),
                                              {key})
                                      .toString(),
                                  QStringLiteral("Tools Inc"));
                    }
                } else {
                    ASSERT_FALSE(said.isEmpty());
                    EXPECT_TRUE(said.first().startsWith(QStringLiteral("There is no vendor \"NOPE\""))) << said.join('|').toStdString();
                    EXPECT_TRUE(said.first().contains(QStringLiteral("Vendor ID"))) << said.first().toStdString();
                    // The button did nothing: nothing more was said, and the document is as stored.
                    EXPECT_EQ(said.size(), 1) << said.join('|').toStdString();
                    EXPECT_EQ(QApplication::focusWidget(), vendor);
                    EXPECT_EQ(text("txtFieldsVendor(0)"), QStringLiteral("V1"));
                }
                // Update stores the vendor taken (Post and Convert store the document first too); a refused
                // one leaves the stored vendor.
                if (!known || name == QLatin1String("cmdUpdate")) {
                    EXPECT_EQ(db().scalar(QStringLiteral("SELECT [AP PO Vendor ID] FROM [AP Purchase] WHERE [AP PO Document No] = ?"),
                                          {key})
                                  .toString(),
                              known ? QStringLiteral("V2") : QStringLiteral("V1"));
                }
                QApplication::processEvents();
                UiDriver::discardWindow(form);
            }
        }
    }
}

// Every empty required box is named in one message, at the save and at the post; a freight bill needs
// no requested date and nobody who ordered it, to be saved or posted.
TEST_P(PurchaseTypingTest, EveryEmptyRequiredBoxIsNamedInOneMessageAndAFreightBillNeedsNoOrderer)
{
    openVoucher();
    UiDriver::click(button("cmdLookupAdd"));
    setText("txtFields(7)", QString());
    {
        MessageScript script;
        script.expect(QStringLiteral("There is an empty data in Ship Via, Payment Terms, Payment Method and Date"),
                      QStringLiteral("Empty Data"));
        UiDriver::click(button("cmdAdd"));
    }
    ASSERT_EQ(form->state(), DocumentForm::State::Adding);
    // One box left: its own message, as before.
    ASSERT_TRUE(UiDriver::selectCombo(form.get(), QStringLiteral("cbPurchase(2)"), QStringLiteral("Truck")));
    ASSERT_TRUE(UiDriver::selectCombo(form.get(), QStringLiteral("cbPurchase(5)"), QStringLiteral("Net 10")));
    ASSERT_TRUE(UiDriver::selectCombo(form.get(), QStringLiteral("cbPurchase(3)"), QStringLiteral("Company Check")));
    {
        MessageScript script;
        script.expect(QStringLiteral("There is an empty data in Date: "), QStringLiteral("Empty Data"));
        UiDriver::click(button("cmdAdd"));
    }
    setText("txtFields(7)", typedDay());
    {
        MessageScript quiet; // neither Req. Date nor Ordered By is asked for
        UiDriver::click(button("cmdAdd"));
    }
    ASSERT_EQ(form->state(), DocumentForm::State::Browsing);
    EXPECT_EQ(text("txtFields(4)"), QString());
    EXPECT_EQ(text("cbPurchase(244)"), QString());
    clickCell(newRow(), 0);
    typeKeys(QStringLiteral("5100"));
    typeKeys(QStringLiteral("Freight bill"));
    typeKeys(QStringLiteral("80"), Qt::Key_Return);

    // Paid: the check's boxes and the bank account, all named at once.
    setText("txtFields(36)", QStringLiteral("80"));
    UiDriver::leave(form.get(), QStringLiteral("txtFields(36)"));
    {
        MessageScript script;
        script.expect(QStringLiteral("You forgot to enter Check Date, Check Number and Bank Account"), QStringLiteral("Error Posting"),
                      Messages::Icon::Critical, Messages::Buttons::Ok);
        UiDriver::click(button("cmdPost"));
    }
    EXPECT_EQ(shown().value(QStringLiteral("AP PO Posted YN")).toInt(), 0);
    setText("txtFields(36)", QStringLiteral("0"));
    UiDriver::leave(form.get(), QStringLiteral("txtFields(36)"));
    {
        MessageScript script;
        script.expect(QStringLiteral("Transaction Posted."), QString());
        UiDriver::click(button("cmdPost"));
    }
    EXPECT_EQ(shown().value(QStringLiteral("AP PO Posted YN")).toInt(), 1);
    EXPECT_TRUE(CompanyRows::ledgerLines(db()).contains(QStringLiteral("5100 D80.00 C0.00")));
}

// The voucher's refusal on the way into the lines, met in a real message box in the main window, when
// the first box it names cannot take the focus (a list greyed for want of entries): said once, and the
// focus stays in the first named box that can take it, out of the lines.
TEST_P(PurchaseTypingTest, ARefusalNamingAGreyedBoxFirstIsSaidOnceAndTheFocusStaysOutOfTheLines)
{
    MainWindowArea main;
    ASSERT_TRUE(main.shown());
    const std::shared_ptr<void> formFirst(nullptr, [this](void*) { form.reset(); });
    {
        MessageScript script;
        script.expect(QStringLiteral("Voucher Entry is empty. Creating new Voucher Entry."), QStringLiteral("Information"));
        form = std::make_unique<frm_AP_Voucher_Entry>();
        main.area()->addSubWindow(form.get())->showMaximized();
        QCoreApplication::processEvents();
    }
    UiDriver::click(button("cmdLookupAdd"));
    form->combo(QStringLiteral("cbPurchase(2)"))->setEnabled(false);
    {
        RealMessageBoxes boxes;
        clickCell(newRow(), 0);
        boxes.settle();
        EXPECT_EQ(boxes.shown().size(), 1) << boxes.shown().join(QLatin1Char('|')).toStdString();
    }
    ASSERT_TRUE(QApplication::focusWidget());
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("cbPurchase(5)"));
    EXPECT_EQ(form->state(), DocumentForm::State::Adding);
}

TORVIK_ON_EVERY_BACKEND(PurchaseTypingTest);
