#pragma once
#include <functional>

class QLabel;
class QObject;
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

private:
    RecordForm* form_;
    int firstBox_;
    QLabel* labels_[3] = {};
};
