// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Closing a document window over what was typed and not stored: it asks "Save changes?" once, under its
// caption, whichever way it is closed; Cancel keeps the window and the typing, No drops it, Yes stores it
// through the window's own checks. A new document begun and left untouched goes without a word.
#include "OrderFixture.h"
#include "platform/ui/FormState.h"
#include "platform/ui/SaveOnClose.h"
#include "sales/frm_AR_Quote_Entry.h"
#include "sales/frm_AR_Sales_Entry.h"
#include "support/MessageScript.h"
#include "support/UiDriver.h"

#include <QPointer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {

QString closingDateText(int days)
{
    return QDate::currentDate().addDays(days).toString(QStringLiteral("MM/dd/yyyy"));
}

// The ways a test closes a window without the program's frame around it.
enum class Way { Close, Esc, ClosingAll };

const char* wayName(Way w)
{
    switch (w) {
    case Way::Close: return "close";
    case Way::Esc: return "Esc";
    case Way::ClosingAll: return "all windows at once";
    }
    return "";
}

} // namespace

class DocumentClosingTest : public OrderTest {
protected:
    void TearDown() override
    {
        UiDriver::discardWindow(form);
        OrderTest::TearDown();
    }
    int quotes() { return db().scalar(QStringLiteral("SELECT COUNT(*) FROM [AR Order] WHERE [AR ORDER Document Type] = 'Quote'")).toInt(); }
    QString text(const char* name) { return UiDriver::textOf(form.get(), QString::fromLatin1(name)); }

    // Quote Entry on a new quote, its customer picked: the pick list fills the header.
    void openNewQuote(bool pickCustomer = true)
    {
        {
            MessageScript script;
            script.expect(QStringLiteral("Quote Entry is empty. Creating new Quote Entry."), QStringLiteral("Information"));
            UiDriver::openWindow<frm_AR_Quote_Entry>(form);
        }
        ASSERT_EQ(form->state(), DocumentForm::State::Adding);
        if (pickCustomer) {
            MessageScript none;
            UiDriver::click(form->button(QStringLiteral("cmdLookupAdd")));
            ASSERT_EQ(text("txtFieldsCust(0)"), QStringLiteral("C1"));
        }
    }
    // Invoice on a stored invoice whose purchase order number is typed over.
    int openEditedInvoice()
    {
        const int doc = addDocument(QStringLiteral("Invoice"), QStringLiteral("S1"));
        db().exec(QStringLiteral("UPDATE [AR Sales] SET [AR SALE PO ID] = 'PO-1', [AR SALE Ship Date] = ?, [AR SALE Due Date] = ?, "
                                 "[AR SALE Payment Terms] = 'Net 10', [AR SALE Shipping Method] = 'UPS' WHERE [AR SALE Document #] = ?"),
                  {QDate::currentDate(), QDate::currentDate(), doc});
        {
            MessageScript none;
            UiDriver::openWindow<frm_AR_Sales_Entry>(form);
        }
        EXPECT_EQ(form->state(), DocumentForm::State::Browsing);
        EXPECT_FALSE(form->holdsUnsavedWork());
        UiDriver::setText(form.get(), QStringLiteral("txtFields(14)"), QStringLiteral("PO-TYPED"));
        return doc;
    }
    QString storedPo(int doc) { return headerValue(doc, QStringLiteral("AR SALE PO ID")).toString(); }

    // Closes the window by `way`, the closing question (if any) answered `answer`; whether it closed.
    bool closeBy(Way way, const QString& caption, std::optional<Messages::Answer> answer)
    {
        const QPointer<QWidget> alive(form.get());
        {
            MessageScript script;
            if (answer)
                script.expect(SaveOnClose::kQuestion, caption, Messages::Icon::Question, Messages::Buttons::YesNoCancel, *answer);
            switch (way) {
            case Way::Close: form->close(); break;
            case Way::Esc: UiDriver::press(form.get(), QStringLiteral("txtFieldsCust(1)"), Qt::Key_Escape); break;
            case Way::ClosingAll:
                gClosingAllForms = true;
                form->close();
                gClosingAllForms = false;
                break;
            }
        }
        return !(alive && form->isVisible());
    }

    std::unique_ptr<DocumentForm> form;
};

// A new quote with its customer picked: each way asks once; Cancel keeps the window and the customer,
// and nothing is stored.
TEST_P(DocumentClosingTest, ANewQuoteTypedIntoIsAskedAboutAndCancelKeepsIt)
{
    for (const Way way : {Way::Close, Way::Esc}) {
        SCOPED_TRACE(wayName(way));
        openNewQuote();
        EXPECT_TRUE(form->holdsUnsavedWork());
        EXPECT_FALSE(closeBy(way, QStringLiteral("Quote Entry"), Messages::Answer::Cancel));
        EXPECT_EQ(form->state(), DocumentForm::State::Adding);
        EXPECT_EQ(text("txtFieldsCust(0)"), QStringLiteral("C1"));
        EXPECT_EQ(text("txtFieldsCust(1)"), QStringLiteral("Acme"));
        EXPECT_EQ(quotes(), 0);
        // No drops it: the window goes and no quote is stored.
        EXPECT_TRUE(closeBy(way, QStringLiteral("Quote Entry"), Messages::Answer::No));
        EXPECT_EQ(quotes(), 0);
        form.reset();
    }
}

// Yes stores the new quote through the checks of its Save: a refusal names the empty box and keeps the
// window adding with what was typed; once the box is filled, Yes stores it and the window goes.
TEST_P(DocumentClosingTest, YesOverANewQuoteSavesItThroughItsChecks)
{
    openNewQuote();
    {
        MessageScript script;
        script.expect(SaveOnClose::kQuestion, QStringLiteral("Quote Entry"), Messages::Answer::Yes);
        script.expect(QStringLiteral("There is an empty data in Ship Date: "), QStringLiteral("Empty Data"));
        EXPECT_FALSE(form->close());
    }
    EXPECT_EQ(form->state(), DocumentForm::State::Adding);
    EXPECT_EQ(quotes(), 0);
    form->setText(QStringLiteral("txtFields(0)"), closingDateText(3));
    EXPECT_TRUE(closeBy(Way::Close, QStringLiteral("Quote Entry"), Messages::Answer::Yes));
    EXPECT_EQ(quotes(), 1);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT [AR ORDER Customer ID] FROM [AR Order]")).toString(), QStringLiteral("C1"));
}

// A new quote begun and left untouched holds nothing to ask about: closing says nothing and stores
// nothing, and Esc while it is being added leaves the window as it is.
TEST_P(DocumentClosingTest, AnUntouchedNewQuoteClosesWithoutAWord)
{
    openNewQuote(false);
    EXPECT_FALSE(form->holdsUnsavedWork());
    {
        MessageScript none;
        UiDriver::press(form.get(), QStringLiteral("txtFieldsCust(1)"), Qt::Key_Escape);
    }
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->state(), DocumentForm::State::Adding);
    EXPECT_TRUE(closeBy(Way::Close, QStringLiteral("Quote Entry"), std::nullopt));
    EXPECT_EQ(quotes(), 0);
}

// A stored invoice whose box was typed over: each way asks; Cancel keeps the typing unstored, No drops
// it, Yes stores it. Closing all windows at once (for a tool) drops it without a question.
TEST_P(DocumentClosingTest, AnEditedInvoiceIsAskedAboutByEveryWayOfClosing)
{
    struct Case {
        Way way;
        std::optional<Messages::Answer> answer; // none: no question
        bool closes;
        const char* stored;
    };
    const Case cases[] = {
        {Way::Close, Messages::Answer::Cancel, false, "PO-1"}, {Way::Esc, Messages::Answer::Cancel, false, "PO-1"},
        {Way::Esc, Messages::Answer::No, true, "PO-1"},        {Way::Close, Messages::Answer::Yes, true, "PO-TYPED"},
        {Way::ClosingAll, std::nullopt, true, "PO-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(wayName(c.way));
        db().exec(QStringLiteral("DELETE FROM [AR Sales]"));
        const int doc = openEditedInvoice();
        ASSERT_TRUE(form->holdsUnsavedWork());
        EXPECT_EQ(closeBy(c.way, QStringLiteral("Invoice"), c.answer), c.closes);
        EXPECT_EQ(storedPo(doc), QString::fromLatin1(c.stored));
        if (!c.closes) {
            EXPECT_EQ(text("txtFields(14)"), QStringLiteral("PO-TYPED"));
        }
        UiDriver::discardWindow(form);
    }
}

// An invoice only looked at, moved through and closed asks nothing.
TEST_P(DocumentClosingTest, AnInvoiceOnlyLookedAtClosesWithoutAWord)
{
    addDocument(QStringLiteral("Invoice"), QStringLiteral("S1"));
    addDocument(QStringLiteral("Invoice"), QStringLiteral("S2"));
    MessageScript none;
    UiDriver::openWindow<frm_AR_Sales_Entry>(form);
    UiDriver::click(form->button(QStringLiteral("cmdNext")));
    UiDriver::click(form->button(QStringLiteral("cmdFirst")));
    EXPECT_FALSE(form->holdsUnsavedWork());
    EXPECT_TRUE(form->close());
}

TORVIK_ON_EVERY_BACKEND(DocumentClosingTest);
