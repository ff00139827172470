#include "platform/ui/KeyFilters.h"
#include "common/Primary_FunctionForms.h"
#include "support/UiDriver.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <gtest/gtest.h>

TEST(KeyFiltersTest, FilterKeyAsciiPassesOnlyTheAllowedCharacters)
{
    struct Case {
        int key;
        const char* allowed;
        bool passes;
    };
    const Case cases[] = {
        {'5', "0123456789.", true},
        {'.', "0123456789.", true},
        {'a', "0123456789.", false},
        {'-', "0123456789.", false},
        {13, "0123456789.", false}, // Enter
        {8, "0123456789.", true},   // Backspace
        {9, "0123456789.", true},   // Tab
        {8, "", true},
        {'0', "", false},
        {0, "0123456789.", false},
        {'a', "ABC", true}, // letters in either case
        {'B', "abc", true},
        {'d', "abc", false},
        {' ', "0123456789./() -", true},
        {'(', "0123456789-)(/.", true},
        {'+', "0123456789./() -", false},
        {'$', "$.1234567890", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Primary_Function::FilterKeyAscii(c.key, QString::fromLatin1(c.allowed)), c.passes)
            << "key " << c.key << " in \"" << c.allowed << "\"";
}

TEST(KeyFiltersTest, IsIgnoredGridErrorKnowsThreeCodes)
{
    for (int code : {6153, 7007, 7011})
        EXPECT_TRUE(Primary_Function::IsIgnoredGridError(code)) << code;
    for (int code : {6152, 7008, 0, -1})
        EXPECT_FALSE(Primary_Function::IsIgnoredGridError(code)) << code;
}

TEST(KeyFiltersTest, ABoxTakesOnlyItsCharacters)
{
    QLineEdit box;
    KeyFilters::install(&box, KeyFilters::amount());
    UiDriver::typeInto(&box, QStringLiteral("12a.-5x"));
    EXPECT_EQ(box.text(), "12.5");

    // Keys that move, delete or finish pass.
    UiDriver::press(&box, Qt::Key_Backspace);
    EXPECT_EQ(box.text(), "12.");
    UiDriver::press(&box, Qt::Key_Home);
    UiDriver::press(&box, Qt::Key_Delete);
    EXPECT_EQ(box.text(), "2.");
    QSignalSpy returned(&box, &QLineEdit::returnPressed);
    UiDriver::press(&box, Qt::Key_Return);
    EXPECT_EQ(returned.count(), 1);
    // Non-ASCII characters are refused like any other.
    UiDriver::typeInto(&box, QStringLiteral("\u00e97"));
    EXPECT_EQ(box.text(), "72.");
}

TEST(KeyFiltersTest, LettersPassInEitherCaseAndPastesAreChecked)
{
    QLineEdit box;
    KeyFilters::install(&box, QStringLiteral("abc"));
    UiDriver::typeInto(&box, QStringLiteral("aBcD"));
    EXPECT_EQ(box.text(), "aBc");

    QApplication::clipboard()->setText(QStringLiteral("cab"));
    UiDriver::press(&box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box.text(), "aBccab");
    QApplication::clipboard()->setText(QStringLiteral("bad!"));
    UiDriver::press(&box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box.text(), "aBccab");

    // Installing again changes the set rather than stacking filters.
    KeyFilters::Filter* f = KeyFilters::install(&box, KeyFilters::wholeNumber());
    EXPECT_EQ(KeyFilters::filterOf(&box), f);
    UiDriver::typeInto(&box, QStringLiteral("a1."));
    EXPECT_EQ(box.text(), "aBccab1");
    KeyFilters::remove(&box);
    UiDriver::typeInto(&box, QStringLiteral("z"));
    EXPECT_EQ(box.text(), "aBccab1z");
}

TEST(KeyFiltersTest, AnEditableComboBoxIsFilteredInItsLineEdit)
{
    QComboBox combo;
    combo.setEditable(true);
    KeyFilters::install(&combo, KeyFilters::phone());
    UiDriver::typeInto(&combo, QStringLiteral("(555) 12x3-4"));
    EXPECT_EQ(combo.currentText(), "(555) 123-4");
}
