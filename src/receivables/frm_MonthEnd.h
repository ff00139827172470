// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "receivables/engine/MonthEnd.h"

#include <QWidget>
#include <functional>

class QPushButton;

// Month End Procedures: assess finance charges, print customer statements, close the month (mark the
// settled documents and payment records cleared; the periods window locks a month).
// The first two steps open the windows that do them; those windows are installed by the area that owns
// them (a step without one is disabled).
class frm_MonthEnd : public QWidget {
    Q_OBJECT
public:
    explicit frm_MonthEnd(QWidget* parent = nullptr);

    // Where a month is locked against postings, as the main menu names it.
    static inline const QString kPeriodsMenuPath = QStringLiteral("Setup > Accounting > Periods");

    using Step = std::function<void(QWidget* monthEnd)>;
    static void setFinanceChargeStep(Step step);
    static void setStatementsStep(Step step);

    void Command1_Click();
    void Command2_Click();
    void Command4_Click();
    void MonthEndSales();
    void MonthEndPurchases();

private:
    QPushButton* Command1_ = nullptr;
    QPushButton* Command2_ = nullptr;
    QPushButton* Command4_ = nullptr;
    QString failure_;                        // the first failing step of the close under way
    MonthEnd::StepResult sales_, purchases_; // what each side of the close under way marked
};
