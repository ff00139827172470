// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The company credit cards: the full variant's load and close (empty-table notice, box lengths from the
// columns, the checklist flag), the account name label, the masked card number, the calendar.
#include "SetupFixture.h"

#include "platform/ui/Menu_Calendar.h"
#include "platform/ui/TextLimit.h"
#include "setup/frm_LIST_Credit_Cards.h"
#include "support/CompanyRows.h"

#include <QCalendarWidget>
#include <QTimer>

namespace {

class CreditCardsTest : public SetupFormTest {
protected:
    // The lookups are static and would outlive the test that installs them. Left in place, they
    // would enable the buttons in the test that expects them off.
    void TearDown() override
    {
        frm_LIST_Credit_Cards::setAccountLookup({});
        frm_LIST_Credit_Cards::setCardLookup({});
        SetupFormTest::TearDown();
    }
    // Cardholder and card number are fixed and the expiration date stays null. The account need
    // not exist in the chart, and several tests rely on that by never adding it.
    void addCard(const QString& type, const QString& account)
    {
        db().exec("INSERT INTO [LIST Credit Cards] ([LIST CC Name], [LIST CC Cardholder], [LIST CC Card No], [LIST Account Number]) "
                  "VALUES (?, 'J. Doe', '****1111', ?)",
                  {type, account});
    }
    void addAccount(const QString& number, const QString& name) { CompanyRows::addAccount(db(), number, name); }
    // The script is set up before the window opens, since the empty-table notice is shown during
    // loading. The returned form is already in add mode.
    frm_LIST_Credit_Cards* openEmpty()
    {
        MessageScript script;
        script.expect("Credit Card is empty. Creating new Credit Card.", "Information", Messages::Icon::Information, Messages::Buttons::Ok);
        return open<frm_LIST_Credit_Cards>();
    }
    QString label(QWidget* f) { return UiDriver::textOf(f, "lblLabels(27)"); }
};

TEST_P(CreditCardsTest, AnEmptyListIsAnnouncedAndOpensAdding)
{
    // A lookup that does nothing is enough to count as installed. The card type button is then off
    // because of the add alone, and cancelling the add turns it on.
    frm_LIST_Credit_Cards::setCardLookup([](frm_LIST_Credit_Cards&) {});
    auto* f = openEmpty();
    EXPECT_EQ(f->windowTitle(), "Maintain Company Credit Cards");
    EXPECT_TRUE(f->isAdding());
    EXPECT_EQ(caption(f), "&Cancel");
    EXPECT_EQ(status(f), "Add record");
    EXPECT_FALSE(button(f, "cmdDelete")->isEnabled());
    EXPECT_FALSE(button(f, "btCCardType")->isEnabled());
    EXPECT_TRUE(button(f, "cmdDate")->isEnabled());
    click(f, "cmdAdd");
    EXPECT_TRUE(button(f, "btCCardType")->isEnabled());
}

TEST_P(CreditCardsTest, TheLookupButtonsStayOffUntilTheirPickListsAreInstalled)
{
    // With a card present the form is browsing, so add mode cannot be the reason that the two
    // buttons are disabled.
    addCard("Visa", "1000");
    auto* f = open<frm_LIST_Credit_Cards>();
    EXPECT_FALSE(button(f, "btCCardAcc")->isEnabled());
    EXPECT_FALSE(button(f, "btCCardType")->isEnabled());
    EXPECT_EQ(button(f, "btCCardAcc")->toolTip(), "Find and open account lookup form");
}

TEST_P(CreditCardsTest, BoxLengthsComeFromTheColumnSizes)
{
    addCard("Visa", "1000");
    auto* f = open<frm_LIST_Credit_Cards>();
    EXPECT_EQ(TextLimit::of(box(f, 4)), 30);
    EXPECT_EQ(TextLimit::of(box(f, 1)), 50);
    EXPECT_EQ(TextLimit::of(box(f, 2)), 25);
    EXPECT_EQ(TextLimit::of(box(f, 0)), 20);
    EXPECT_EQ(TextLimit::of(box(f, 3)), 0); // a date keeps the box's own limit
    const QStringList captions{"Credit Card Type", "Name on Credit Card", "Credit Card Number", "Expiration Date", "GL Account Number"};
    // The boxes are not numbered in reading order: the card type is index 4 and the account is
    // index 0. This array pairs each caption with its control's index.
    const int order[] = {4, 1, 2, 3, 0};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(UiDriver::textOf(f, QStringLiteral("lblLabels(%1)").arg(order[i])), captions[i]);
}

TEST_P(CreditCardsTest, EmptyBoxesAreStoredEmpty)
{
    auto* f = openEmpty();
    // A card type without an account is refused as an empty row. Once the account is filled in,
    // the same entry is accepted with its other boxes blank.
    type(f, 4, "Visa");
    {
        MessageScript script;
        script.expect("Cannot insert empty row / fill some data!!!", "WENDREL Team Information!");
        click(f, "cmdUpdate");
    }
    EXPECT_EQ(box(f, 1)->text(), "");
    type(f, 0, "1000");
    click(f, "cmdUpdate");
    QSqlQuery q = db().query("SELECT [LIST CC Name], [LIST CC Cardholder], [LIST CC Card No], [LIST CC Exp Date], [LIST Account Number] "
                             "FROM [LIST Credit Cards]");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "Visa");
    // A null also reads back as an empty string here, so the text columns may hold either. The
    // date is checked for null itself, having no empty form.
    EXPECT_EQ(q.value(1).toString(), "");
    EXPECT_EQ(q.value(2).toString(), "");
    EXPECT_TRUE(q.value(3).isNull());
    EXPECT_EQ(q.value(4).toString(), "1000");
    EXPECT_FALSE(f->isAdding());
}

TEST_P(CreditCardsTest, OnlyTheLastFourDigitsOfTheNumberAreStored)
{
    auto* f = openEmpty();
    type(f, 4, "Visa");
    // The keys are typed one by one so that the box can reject the letters a and b as they arrive,
    // while the dashes pass.
    UiDriver::typeInto(box(f, 2), "4111-11ab11-1111-1234");
    EXPECT_EQ(box(f, 2)->text(), "4111-1111-1111-1234"); // letters are not typed
    type(f, 0, "1000");
    click(f, "cmdUpdate");
    EXPECT_EQ(column("SELECT [LIST CC Card No] FROM [LIST Credit Cards]"), QStringList{"****-****-****-1234"});
    EXPECT_EQ(box(f, 2)->text(), "****-****-****-1234");
    // A number changed on a row and saved by a move is masked as well.
    click(f, "cmdAdd");
    type(f, 4, "Amex");
    // Masking goes by digits and keeps the punctuation. Of these 15 digits the first 11 become
    // stars, so the last group, 10005, turns into *0005.
    type(f, 2, "(3782) 822463 10005");
    type(f, 0, "1000");
    // Moving to the first record saves the pending card without a click on Update, so the masking
    // has to happen on this path too.
    click(f, "cmdFirst");
    EXPECT_EQ(column("SELECT [LIST CC Card No] FROM [LIST Credit Cards] ORDER BY [LIST CC ID]"),
              (QStringList{"****-****-****-1234", "(****) ****** *0005"}));
}

TEST_P(CreditCardsTest, TheAccountNameShowsOnceTheWholeNumberIsTyped)
{
    addAccount("1000", "Cash in Bank");
    addAccount("1000A", "Petty Cash");
    addCard("Visa", "1000");
    auto* f = open<frm_LIST_Credit_Cards>();
    EXPECT_EQ(label(f), "Cash in Bank");
    type(f, 0, "");
    // The name appears for a full match only: "1", "10" and "100" give a single space, "1000"
    // gives the name, and "1000a" gives the space again because 1000A differs in letter case.
    const std::pair<const char*, const char*> typed[] = {{"1", " "}, {"0", " "}, {"0", " "}, {"0", "Cash in Bank"}, {"a", " "}};
    for (const auto& [key, name] : typed) {
        UiDriver::typeInto(box(f, 0), key);
        EXPECT_EQ(label(f), name) << box(f, 0)->text().toStdString();
    }
    EXPECT_EQ(f->Get_NameGL("1000A"), "Petty Cash");
    // The leading space is not trimmed, so this number matches no account.
    EXPECT_EQ(f->Get_NameGL(" 1000"), " ");
}

TEST_P(CreditCardsTest, AnEmptyChartLeavesTheNameEmpty)
{
    addCard("Visa", "1000");
    auto* f = open<frm_LIST_Credit_Cards>();
    // With no accounts at all the label is an empty string, not the single space that stands for
    // an unmatched number.
    EXPECT_EQ(label(f), "");
}

TEST_P(CreditCardsTest, AnInstalledAccountLookupFillsTheAccountBox)
{
    addAccount("2100", "Card Payable");
    addCard("Visa", "1000");
    // The lookup writes to the account box and nothing else; the label follows by itself because
    // it reacts to the changed text.
    frm_LIST_Credit_Cards::setAccountLookup(
        [](frm_LIST_Credit_Cards& form) { static_cast<QLineEdit*>(form.txtFields(0))->setText("2100"); });
    auto* f = open<frm_LIST_Credit_Cards>();
    ASSERT_TRUE(click(f, "btCCardAcc"));
    EXPECT_EQ(box(f, 0)->text(), "2100");
    EXPECT_EQ(label(f), "Card Payable");
}

TEST_P(CreditCardsTest, TheCalendarWritesThePickedDay)
{
    addCard("Visa", "1000");
    auto* f = open<frm_LIST_Credit_Cards>();
    // The timer is queued before the click because it fires when events are processed while the
    // calendar is up. The picked day is checked directly after the click, so queuing it later
    // would be too late.
    QTimer::singleShot(0, [] {
        Menu_Calendar* cal = Menu_Calendar::instance();
        cal->calendar()->setSelectedDate(QDate(2027, 3, 5));
        cal->Calendar1_Click();
    });
    click(f, "cmdDate");
    // The box shows the month first, so March 5 reads 03/05; reading the stored value back as a
    // date shows that day and month were not swapped.
    EXPECT_EQ(box(f, 3)->text(), "03/05/2027");
    click(f, "cmdUpdate");
    EXPECT_EQ(DbValue::toDate(db().scalar("SELECT [LIST CC Exp Date] FROM [LIST Credit Cards]")), QDate(2027, 3, 5));
}

TEST_P(CreditCardsTest, DeleteAsksFirst)
{
    addCard("Visa", "1000");
    addCard("Amex", "1000");
    auto* f = open<frm_LIST_Credit_Cards>();
    const QString question = "Are you sure that you want delete current record ?";
    {
        MessageScript script;
        script.expect(question, "", Messages::Icon::None, Messages::Buttons::YesNo, Messages::Answer::No);
        click(f, "cmdDelete");
    }
    EXPECT_EQ(column("SELECT [LIST CC Name] FROM [LIST Credit Cards] ORDER BY [LIST CC ID]"), (QStringList{"Visa", "Amex"}));
    {
        // The form stands on the first card, so Yes removes Visa and leaves Amex.
        MessageScript script;
        script.expect(question, "", Messages::Answer::Yes);
        click(f, "cmdDelete");
    }
    EXPECT_EQ(column("SELECT [LIST CC Name] FROM [LIST Credit Cards]"), QStringList{"Amex"});
}

TEST_P(CreditCardsTest, ClosingRecordsWhetherThereAreCards)
{
    setSetupFlag("Credit Cards Used", false);
    addCard("Visa", "1000");
    // closeForm() uses the window's close box, and here that is enough to record the flag, unlike
    // in the shipping and category windows.
    closeForm(open<frm_LIST_Credit_Cards>());
    EXPECT_EQ(setupFlag("Credit Cards Used"), true);
}

TEST_P(CreditCardsTest, ClosingAfterDeletingEveryCardRecordsNone)
{
    setSetupFlag("Credit Cards Used", true);
    addCard("Visa", "1000");
    auto* f = open<frm_LIST_Credit_Cards>();
    {
        MessageScript script;
        script.expect("Are you sure that you want delete current record ?", "", Messages::Answer::Yes);
        click(f, "cmdDelete");
    }
    // The window's close box records it too; an unsaved new card does not count.
    click(f, "cmdAdd");
    // Typing an account makes the new card a pending entry, so closing asks about it. The answer
    // No discards it, and the flag then reflects the empty table.
    type(f, 0, "1000");
    {
        MessageScript script;
        script.expect("Save changes?", "", Messages::Answer::No);
        closeForm(f);
    }
    EXPECT_EQ(setupFlag("Credit Cards Used"), false);
    EXPECT_TRUE(column("SELECT [LIST CC Name] FROM [LIST Credit Cards]").isEmpty());
}

} // namespace

TORVIK_ON_EVERY_BACKEND(CreditCardsTest);
