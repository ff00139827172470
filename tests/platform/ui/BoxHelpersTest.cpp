#include "common/Primary_FunctionForms.h"
#include "platform/ui/EmptyListNote.h"
#include "support/MessageScript.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <gtest/gtest.h>

using Messages::Buttons;
using Messages::Icon;

TEST(BoxHelpersTest, FormatCurrencyBoxShowsNumbersAsMoney)
{
    struct Case {
        const char* typed;
        const char* shown;
    };
    const Case cases[] = {
        {"1234.5", "$1,234.50"},   {"$1,234.50", "$1,234.50"}, {"0", "$0.00"},
        {" 12 ", "$12.00"},        {"1234567.891", "$1,234,567.89"}, {"0.005", "$0.01"},
        {"1.0049", "$1.00"},      {".5", "$0.50"},           {"1,000", "$1,000.00"},
    };
    for (const Case& c : cases) {
        MessageScript none;
        QLineEdit box(QString::fromLatin1(c.typed));
        Primary_Function::FormatCurrencyBox(&box);
        EXPECT_EQ(box.text(), QString::fromLatin1(c.shown)) << c.typed;
    }
}

TEST(BoxHelpersTest, FormatCurrencyBoxRefusesWhatIsNoPositiveNumber)
{
    for (const char* typed : {"", "abc", "-5", "($5.00)", "1.2.3", "$", "$abc"}) {
        MessageScript messages;
        messages.expect(QStringLiteral("Please enter a number"), QStringLiteral("Error"), Icon::Information, Buttons::Ok);
        QLineEdit box(QString::fromLatin1(typed));
        Primary_Function::FormatCurrencyBox(&box);
        EXPECT_EQ(box.text(), "$0.00") << typed;
    }
}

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
    QSignalSpy changed(&combo, &QComboBox::currentTextChanged);
    EXPECT_TRUE(Primary_Function::ValidateComboText(&combo));
    EXPECT_EQ(combo.currentText(), "Net 30");
    EXPECT_GE(changed.count(), 1);

    combo.clear();
    combo.setEditText(QStringLiteral("x"));
    EXPECT_TRUE(Primary_Function::ValidateComboText(&combo));
    EXPECT_EQ(combo.currentText(), "");

    QComboBox list; // a drop-down list with nothing chosen
    list.addItems({QStringLiteral("A"), QStringLiteral("B")});
    list.setCurrentIndex(-1);
    EXPECT_TRUE(Primary_Function::ValidateComboText(&list));
    EXPECT_EQ(list.currentText(), "A");
    EXPECT_FALSE(Primary_Function::ValidateComboText(&list));
}

TEST(BoxHelpersTest, AnEmptyListSaysSoAndGivesBackTheBoxsOwnTip)
{
    QComboBox box;
    box.setToolTip(QStringLiteral("Choose the terms"));
    EmptyListNote::watch(&box, QStringLiteral("Add in Terms"), QStringLiteral("The list is empty: add terms first"));
    EXPECT_EQ(box.placeholderText(), QStringLiteral("Add in Terms"));
    EXPECT_EQ(box.toolTip(), QStringLiteral("The list is empty: add terms first"));
    box.addItem(QStringLiteral("Net 30"));
    EXPECT_TRUE(box.placeholderText().isEmpty());
    EXPECT_EQ(box.toolTip(), QStringLiteral("Choose the terms"));
    // A tip the window sets later is the one that comes back after the list is refilled.
    box.setToolTip(QStringLiteral("Update Payment Terms"));
    box.clear();
    EXPECT_EQ(box.toolTip(), QStringLiteral("The list is empty: add terms first"));
    box.addItem(QStringLiteral("Net 10"));
    EXPECT_EQ(box.toolTip(), QStringLiteral("Update Payment Terms"));
}
