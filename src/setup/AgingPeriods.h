// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <functional>

class QLabel;
class QObject;
class QString;
class RecordForm;
class QWidget;

// The three aging periods of a settings window: beside each period's box, the first day it covers
// ("0 to", "31 to", "61 to"); leaving the box of period 1 or 2 shows the day after it in the next one.
class AgingPeriods {
public:
    // The periods' boxes are firstBox, firstBox + 1 and firstBox + 2; place puts a label beside a box.
    AgingPeriods(RecordForm* form, int firstBox, const std::function<void(int box, QWidget* widget)>& place);

    QLabel* label(int index) const; // lblPeriod(0..2)
    void focusLeft(QObject* watched);
    // The first of the three period boxes left empty, or -1: the aged balances are built only from all three.
    int firstEmpty() const;

    // After Update, which stores the settings as far as they are filled in: the box named by caption is
    // still empty, so it is named at once (not first where it is needed) and the focus goes into it.
    static QString mustBeFilled(const QString& caption); // "<caption> data must be filled"
    static void nameEmptyAfterUpdate(QWidget* form, const QString& caption, QWidget* box);

private:
    RecordForm* form_;
    int firstBox_;
    QLabel* labels_[3] = {};
};
