// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The desk calculator, driven by its buttons.
#include "support/MessageScript.h"
#include "support/UiDriver.h"

#include "frame/Menu_Calculator.h"

#include <QPushButton>

namespace {

// Runs key sequences through the desk calculator and compares what its readout then shows. Most of
// the tests build the window, turn each typed key into the object name of a button and click that
// button, so a sequence passes through the same buttons a user presses. The overflow and locale
// tests call the engine directly instead, which lets them enter hundreds of digits and choose the
// decimal separator. A key outside the table is taken as a digit, so "7" becomes "Number(7)"; a
// mistyped key gives a name no button has, and the press fails on it.
QString buttonOf(const QString& key)
{
    static const QMap<QString, QString> names = {
        {".", "Decimal"},     {"%", "Percent"},     {"C", "Cancel"},      {"CE", "CancelEntry"}, {"/", "Operator(0)"},
        {"+", "Operator(1)"}, {"X", "Operator(2)"}, {"-", "Operator(3)"}, {"=", "Operator(4)"},
    };
    return names.value(key, "Number(" + key + ")");
}

// Presses the keys of a sequence written with blanks between them ("5 + 3 CE 4 =").
void press(Menu_Calculator& calc, const QString& keys)
{
    // Empty parts are skipped, so the empty sequence clicks nothing and its case reads the initial
    // "0.".
    for (const QString& key : keys.split(' ', Qt::SkipEmptyParts)) {
        auto* b = calc.findChild<QPushButton*>(buttonOf(key));
        // A failed ASSERT leaves this helper but not the test that called it, which still goes on
        // to compare the readout.
        ASSERT_TRUE(b) << key.toStdString();
        b->click();
    }
}

} // namespace

TEST(CalculatorTest, ComputesLeftToRightAsTheKeysAreTyped)
{
    struct Case {
        const char* keys;
        const char* readout;
        bool divideByZero = false;
    };
    // Operators have no precedence: 2 + 3 X 4 makes 5 first and then 20, not 14. A percentage
    // after an operand is taken of that operand, so 50 + 10 % shows 5. Typed digits keep a
    // trailing point ("78."), computed results do not.
    const Case cases[] = {
        {"", "0."},
        {"=", "0."},
        {"2 + 3 X 4 =", "20"},
        {"8 / 0 =", "8.", true},
        {"5 0 + 1 0 % =", "5"},
        {"1 0 % =", "0.1"},
        {"5 + 3 CE 4 =", "9"},
        {"- 5 + 2 =", "-3"},
        {"5 + - 3 =", "2"},
        {"2 + X 3 =", "6"},
        {"2 + 3 = =", "5"},
        {"2 + 3 = 7 =", "7"},
        {"2 + 3 = - 1 =", "4"},
        {"7 8", "78."},
        {"0 0 7", "007."},
        {"1 . 5 . 2", "1.52"},
        {". 5 + 1 =", "1.5"},
        {"- . 5 =", "-0.5"},
        {"1 / 3 X 3 =", "1"},
        {"9 X 9 C", "0."},
        {"9 X 9 C 1 + 1 =", "2"},
        // A lone minus sign taken as an operand counts as zero.
        {"5 + - = 3 =", "-3"},
        // A second % before an operand is complete still leaves a computable sum.
        {"5 0 + 1 0 % % =", "0.05"},
    };
    for (const Case& c : cases) {
        // A new calculator for each case keeps a pending operator from reaching the next one.
        Menu_Calculator calc;
        MessageScript script;
        if (c.divideByZero)
            script.expect("Can't divide by zero", "Calculator", Messages::Icon::Warning, Messages::Buttons::Ok);
        press(calc, QString::fromLatin1(c.keys));
        EXPECT_EQ(calc.readout().toStdString(), c.readout) << c.keys;
        script.verify();
    }
}

TEST(CalculatorTest, AfterDivisionByZeroTheRunningResultGoesOn)
{
    Menu_Calculator calc;
    MessageScript script;
    script.expect("Can't divide by zero", "Calculator", Messages::Icon::Warning, Messages::Buttons::Ok);
    // The failed division leaves 8 as the running result, so + 2 makes 10.
    press(calc, "8 / 0 + 2 =");
    EXPECT_EQ(calc.readout(), "10");
}

TEST(CalculatorTest, TheWindowHasItsCaptionAndNineteenButtons)
{
    Menu_Calculator calc;
    EXPECT_EQ(calc.windowTitle(), "Calculator");
    // Ten digits plus the nine keys in the table of buttonOf.
    EXPECT_EQ(calc.findChildren<QPushButton*>().size(), 19);
    EXPECT_EQ(calc.findChild<QPushButton*>("Operator(2)")->text(), "X");
    EXPECT_EQ(calc.findChild<QPushButton*>("CancelEntry")->text(), "CE");
    calc.show();
    const QSize before = calc.size();
    calc.resize(before * 2);
    EXPECT_EQ(calc.size(), before) << "fixed size";
}

TEST(CalculatorTest, OverflowShowsAnErrorAndTheCalculatorGoesOn)
{
    CalculatorEngine engine(QLocale::c());
    // Three hundred nines stay just under 10^300, which a double still holds.
    for (int i = 0; i < 300; ++i)
        engine.Digit(9);
    // 10^300 squared leaves the range of a double.
    engine.Operator("X");
    for (int i = 0; i < 300; ++i)
        engine.Digit(9);
    engine.Operator("=");
    EXPECT_EQ(engine.readout(), "Error");
    // No Cancel is pressed: the next digit alone must start afresh after the error.
    engine.Digit(4);
    engine.Operator("+");
    engine.Digit(1);
    engine.Operator("=");
    EXPECT_EQ(engine.readout(), "5");
}

TEST(CalculatorTest, UsesTheLocalesDecimalSeparator)
{
    CalculatorEngine engine{QLocale(QLocale::German, QLocale::Germany)};
    EXPECT_EQ(engine.readout(), "0,");
    engine.Digit(1);
    engine.Decimal();
    engine.Digit(5);
    engine.Operator("X");
    engine.Digit(2);
    engine.Operator("=");
    // 1,5 times 2 is 3 only if the typed comma is read back as the decimal separator.
    EXPECT_EQ(engine.readout(), "3");
    engine.Digit(1);
    engine.Operator("/");
    engine.Digit(4);
    engine.Operator("=");
    EXPECT_EQ(engine.readout(), "0,25");
}
