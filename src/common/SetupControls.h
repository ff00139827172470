#pragma once
#include <QString>

#include <functional>
#include <span>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QWidget;

// The controls the settings windows add beside their bound boxes, named as the program finds them.
namespace SetupControls {

QCheckBox* check(QWidget* parent, const QString& name, const QString& caption);
QLabel* label(QWidget* parent, const QString& name, const QString& caption);
QRadioButton* option(QWidget* parent, const QString& name, const QString& caption);
// A small picture button (an account pick list, a refresh of a list).
QPushButton* pictureButton(QWidget* parent, const QString& name);
// A drop-down list whose value is chosen, never typed: every key but Backspace and Tab is refused.
QComboBox* choiceList(QWidget* parent, const QString& name);

// The account pick buttons beside a window's account boxes: each placed beside its box, and clicked
// with the code of the account it picks.
struct AccountButton {
    int box;
    const char* button;
    int code;
};
void accountButtons(QWidget* parent, std::span<const AccountButton> buttons,
                    const std::function<void(int box, QWidget* button)>& place, const std::function<void(int code)>& clicked);

// "<n + 1> to": the first day of the next aging period after a period ending on day n; nothing when
// the text is no whole number.
QString nextPeriodCaption(const QString& lastDayText, bool* ok);

} // namespace SetupControls
