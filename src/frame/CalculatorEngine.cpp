// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/CalculatorEngine.h"

#include <algorithm>
#include <cmath>

// Works a pocket calculator key by key, evaluating from left to right without precedence: 8 + 2 X
// 3 = gives 30. Digit and Decimal build the readout as text, and Operator turns it into operands
// and carries out the operation that was waiting. lastInputKind_ tells whether a key continues a
// number or starts one, and operatorCount_ tells how many operands are ready. Group separators are
// left out, so the decimal separator is the only mark the readout handling has to find.
CalculatorEngine::CalculatorEngine(const QLocale& locale) : locale_(locale)
{
    locale_.setNumberOptions(QLocale::OmitGroupSeparator);
    sep_ = locale_.decimalPoint();
    ResetCalculatorState();
}

void CalculatorEngine::ResetCalculatorState()
{
    decimalPointEntered_ = false;
    operatorCount_ = 0;
    lastInputKind_ = QStringLiteral("NONE");
    pendingOperator_ = QStringLiteral(" ");
    readout_ = QStringLiteral("0") + sep_;
}

// Clears the operands as well, which ResetCalculatorState leaves alone.
void CalculatorEngine::Cancel()
{
    readout_ = QStringLiteral("0") + sep_;
    first_ = Operand{true, 0, {}};
    second_ = Operand{true, 0, {}};
    ResetCalculatorState();
}

// Drops the number being typed but keeps the first operand and the waiting operator: 5 + 3 CE 4 =
// gives 9.
void CalculatorEngine::CancelEntry()
{
    readout_ = QStringLiteral("0") + sep_;
    decimalPointEntered_ = false;
    lastInputKind_ = QStringLiteral("CE");
}

// The readout ends in the separator until decimals begin, so whole digits go in before it: 1 and 2
// give "1." and then "12.". After Decimal, digits go at the end. A waiting minus sign is put back
// in front of the first digit.
void CalculatorEngine::Digit(int d)
{
    const QString digit = QString::number(d);
    if (lastInputKind_ != QLatin1String("NUMS")) {
        readout_ = sep_;
        decimalPointEntered_ = false;
    }
    if (decimalPointEntered_) {
        readout_ += digit;
    } else {
        const qsizetype at = readout_.indexOf(sep_);
        readout_ = (at < 0 ? readout_ : readout_.left(at)) + digit + sep_;
    }
    if (lastInputKind_ == QLatin1String("NEG"))
        readout_.prepend(QLatin1Char('-'));
    lastInputKind_ = QStringLiteral("NUMS");
}

void CalculatorEngine::Decimal()
{
    if (lastInputKind_ == QLatin1String("NEG"))
        readout_ = QStringLiteral("-0") + sep_;
    else if (lastInputKind_ != QLatin1String("NUMS"))
        readout_ = QStringLiteral("0") + sep_;
    decimalPointEntered_ = true;
    lastInputKind_ = QStringLiteral("NUMS");
}

// Makes the readout a hundredth and the waiting operation a multiplication. For 200 X 10 % = the
// readout becomes 0.1 and the count 2, so the next operator gives 20.
void CalculatorEngine::Percent()
{
    readout_ = textOf(valueOf(readout_) / 100.0);
    lastInputKind_ = QStringLiteral("OPS");
    pendingOperator_ = QStringLiteral("%");
    decimalPointEntered_ = true;
    // A second % before an operand is complete would otherwise leave no operation that can complete.
    operatorCount_ = std::min(operatorCount_ + 1, 2);
}

CalculatorEngine::Outcome CalculatorEngine::Operator(const QString& o)
{
    Outcome outcome = Outcome::Done;
    const QString readoutBeforeClick = readout_;
    // Only a typed number counts as a new operand. A second operator pressed straight after the
    // first therefore replaces it.
    if (lastInputKind_ == QLatin1String("NUMS"))
        ++operatorCount_;

    if (operatorCount_ == 0) {
        if (o == QLatin1String("-") && lastInputKind_ != QLatin1String("NEG")) {
            readout_.prepend(QLatin1Char('-'));
            lastInputKind_ = QStringLiteral("NEG");
        }
    } else if (operatorCount_ == 1) {
        first_ = Operand{false, 0, readout_};
        // A minus after another operator is the sign of the next number: 5 X - 3 = gives -15.
        // After "=" it is a subtraction from the result.
        if (o == QLatin1String("-") && lastInputKind_ != QLatin1String("NUMS") && pendingOperator_ != QLatin1String("=")) {
            readout_ = QStringLiteral("-");
            lastInputKind_ = QStringLiteral("NEG");
        }
    } else if (operatorCount_ == 2) {
        second_ = Operand{false, 0, readoutBeforeClick};
        const double a = valueOf(first_);
        const double b = valueOf(second_);
        std::optional<double> result;
        if (pendingOperator_ == QLatin1String("+"))
            result = a + b;
        else if (pendingOperator_ == QLatin1String("-"))
            result = a - b;
        else if (pendingOperator_ == QLatin1String("X") || pendingOperator_ == QLatin1String("%"))
            result = a * b;
        else if (pendingOperator_ == QLatin1String("/")) {
            // Leaves result empty, so the first operand survives and is shown again: 8 / 0 = shows
            // 8 and reports DivideByZero.
            if (b == 0)
                outcome = Outcome::DivideByZero;
            else
                result = a / b;
        } else if (pendingOperator_ == QLatin1String("="))
            result = b;
        if (result)
            first_ = Operand{true, *result, {}};
        readout_ = textOf(first_);
        operatorCount_ = 1;
        if (result && !std::isfinite(*result)) {
            // Out of range: say so in the display and start afresh.
            first_ = Operand{true, 0, {}};
            second_ = Operand{true, 0, {}};
            ResetCalculatorState();
            // Must come after the reset, which sets the readout to zero.
            readout_ = QStringLiteral("Error");
            return outcome;
        }
    }

    if (lastInputKind_ != QLatin1String("NEG")) {
        lastInputKind_ = QStringLiteral("OPS");
        pendingOperator_ = o;
    }
    return outcome;
}

// Takes off a trailing separator, so "12." reads as 12. Text that is no number, such as "Error",
// counts as 0.
double CalculatorEngine::valueOf(const QString& text) const
{
    QString t = text.trimmed();
    if (t.endsWith(sep_))
        t.chop(sep_.size());
    if (t.isEmpty() || t == QLatin1String("-"))
        return 0; // an empty display or a lone sign counts as zero
    bool ok = false;
    const double v = locale_.toDouble(t, &ok);
    return ok ? v : 0;
}

// A calculated operand keeps its full precision and is not read back from its rounded text.
double CalculatorEngine::valueOf(const Operand& op) const
{
    return op.isNumber ? op.number : valueOf(op.text);
}

QString CalculatorEngine::textOf(double v) const
{
    if (v == 0)
        v = 0; // no "-0"
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 shows as 0.3.
    return locale_.toString(v, 'g', 15);
}

QString CalculatorEngine::textOf(const Operand& op) const
{
    return op.isNumber ? textOf(op.number) : op.text;
}
