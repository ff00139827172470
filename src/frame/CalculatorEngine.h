// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QLocale>
#include <QString>
#include <optional>

// The desk calculator's arithmetic: immediate, left to right, no precedence; every operator completes the
// operation pending before it. Typed numbers show a trailing decimal separator ("78."), results do not.
class CalculatorEngine {
public:
    enum class Outcome { Done, DivideByZero };

    explicit CalculatorEngine(const QLocale& locale = QLocale());

    void ResetCalculatorState();
    void Cancel();      // C
    void CancelEntry(); // CE: replaces only the number being typed
    void Digit(int d);
    void Decimal();
    void Percent();
    // o is one of "/", "+", "X", "-", "=".
    Outcome Operator(const QString& o);

    QString readout() const { return readout_; }

private:
    // A running operand is either the text it was taken from or a computed number; "" counts as 0.
    struct Operand {
        bool isNumber = false;
        double number = 0;
        QString text;
    };
    double valueOf(const QString& text) const;
    double valueOf(const Operand& op) const;
    QString textOf(double v) const;
    QString textOf(const Operand& op) const;

    QLocale locale_;
    QString sep_;
    QString readout_;
    Operand first_;
    Operand second_;
    bool decimalPointEntered_ = false;
    int operatorCount_ = 0;
    QString lastInputKind_;   // "NONE", "NUMS", "OPS", "NEG", "CE"
    QString pendingOperator_; // " ", "+", "-", "X", "/", "=", "%"
};
