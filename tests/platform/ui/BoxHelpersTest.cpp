// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/Primary_FunctionForms.h"
#include "platform/ui/EmptyListNote.h"
#include "support/MessageScript.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <gtest/gtest.h>

using Messages::Buttons;
using Messages::Icon;

// FormatCurrencyBox rewrites the box's own text and returns true once that text reads as an
// amount. Outer spaces, a dollar sign and well-placed commas are accepted, and text already in
// money form comes back unchanged, so a second run alters nothing. An empty box becomes $0.00.
TEST(BoxHelpersTest, FormatCurrencyBoxShowsNumbersAsMoney)
{
    struct Case {
        const char* typed;
        const char* shown;
    };
    // Zeros past the cents are not extra decimals: "1.0000" becomes $1.00, while "0.005" in the
    // next test is refused.
    const Case cases[] = {
        {"1234.5", "$1,234.50"}, {"$1,234.50", "$1,234.50"}, {"0", "$0.00"},      {" 12 ", "$12.00"},
        {".5", "$0.50"},         {"1,000", "$1,000.00"},     {"1.0000", "$1.00"}, {"", "$0.00"},
    };
    for (const Case& c : cases) {
        MessageScript none;
        QLineEdit box(QString::fromLatin1(c.typed));
        EXPECT_TRUE(Primary_Function::FormatCurrencyBox(&box)) << c.typed;
        EXPECT_EQ(box.text(), QString::fromLatin1(c.shown)) << c.typed;
    }
}

// Text that is no amount in whole cents, or a negative one, is refused as every number box refuses it
// and stays as typed: nothing is rounded away ("0.005" was shown $0.01) or replaced by $0.00.
TEST(BoxHelpersTest, FormatCurrencyBoxRefusesWhatIsNoAmountAndKeepsIt)
{
    const struct {
        const char* typed;
        const char* why;
    } cases[] = {
        {"abc", "is not a valid number."},
        {"1.2.3", "is not a valid number."},
        {"$abc", "is not a valid number."},
        {"12,34", "is not a valid number."},
        {"-5", "cannot be negative."},
        {"0.005", "has more decimals than an amount can hold (two)."},
        {"1234567.891", "has more decimals than an amount can hold (two)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        MessageScript messages;
        // The whole message is the typed text in brackets and then the reason, as in "The number
        // [-5] cannot be negative." It is scripted before the call that raises it.
        messages.expect(QStringLiteral("The number [%1] ").arg(QString::fromLatin1(c.typed)) + QString::fromLatin1(c.why),
                        QStringLiteral("Error"), Icon::Critical, Buttons::Ok);
        QLineEdit box(QString::fromLatin1(c.typed));
        EXPECT_FALSE(Primary_Function::FormatCurrencyBox(&box));
        EXPECT_EQ(box.text(), QString::fromLatin1(c.typed));
        messages.verify();
    }
}

// ValidateComboText returns true when it had to replace the text, not when the text was good. Text
// that matches an item gives false and stays; other text gives way to the first item.
TEST(BoxHelpersTest, ValidateComboTextKeepsTheTextOneOfTheItems)
{
    QComboBox combo;
    combo.setEditable(true);
    combo.addItems({QStringLiteral("Net 30"), QStringLiteral("COD")});

    combo.setEditText(QStringLiteral("COD"));
    EXPECT_FALSE(Primary_Function::ValidateComboText(&combo));
    EXPECT_EQ(combo.currentText(), "COD");

    // The comparison is exact: another letter case is no item.
    combo.setEditText(QStringLiteral("cod"));
    EXPECT_TRUE(Primary_Function::ValidateComboText(&combo));
    EXPECT_EQ(combo.currentText(), "Net 30");

    combo.setEditText(QStringLiteral("Net 3"));
    // The spy starts after setEditText, so it counts only the change ValidateComboText makes: code
    // listening to the box must hear of the replacement.
    QSignalSpy changed(&combo, &QComboBox::currentTextChanged);
    EXPECT_TRUE(Primary_Function::ValidateComboText(&combo));
    EXPECT_EQ(combo.currentText(), "Net 30");
    EXPECT_GE(changed.count(), 1);

    // With no items there is nothing to fall back on, so the text is emptied and the call still
    // reports a change.
    combo.clear();
    combo.setEditText(QStringLiteral("x"));
    EXPECT_TRUE(Primary_Function::ValidateComboText(&combo));
    EXPECT_EQ(combo.currentText(), "");

    QComboBox list; // a drop-down list with nothing chosen
    list.addItems({QStringLiteral("A"), QStringLiteral("B")});
    // Adding items to an empty combo box selects the first one, so the selection has to be taken
    // away again.
    list.setCurrentIndex(-1);
    EXPECT_TRUE(Primary_Function::ValidateComboText(&list));
    EXPECT_EQ(list.currentText(), "A");
    // The first call left an item chosen, so a second finds nothing to replace.
    EXPECT_FALSE(Primary_Function::ValidateComboText(&list));
}

TEST(BoxHelpersTest, AnEmptyListSaysSoAndGivesBackTheBoxsOwnTip)
{
    QComboBox box;
    box.setToolTip(QStringLiteral("Choose the terms"));
    // The box is already empty here, so the note must show at once, without waiting for a change
    // to the list.
    EmptyListNote::watch(&box, QStringLiteral("Add in Terms"), QStringLiteral("The list is empty: add terms first"));
    EXPECT_EQ(box.placeholderText(), QStringLiteral("Add in Terms"));
    EXPECT_EQ(box.toolTip(), QStringLiteral("The list is empty: add terms first"));
    box.addItem(QStringLiteral("Net 30"));
    EXPECT_TRUE(box.placeholderText().isEmpty());
    EXPECT_EQ(box.toolTip(), QStringLiteral("Choose the terms"));
    // A tip the window sets later is the one that comes back after the list is refilled.
    box.setToolTip(QStringLiteral("Update Payment Terms"));
    // One watch call covers later changes too: emptying the list again brings the note back.
    box.clear();
    EXPECT_EQ(box.toolTip(), QStringLiteral("The list is empty: add terms first"));
    box.addItem(QStringLiteral("Net 10"));
    EXPECT_EQ(box.toolTip(), QStringLiteral("Update Payment Terms"));
}
