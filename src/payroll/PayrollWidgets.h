#pragma once
#include "payroll/PayrollRegister.h"
#include "platform/ui/Messages.h"

#include <QDate>
#include <QString>
#include <functional>
#include <optional>
#include <utility>

class DbError;
class QCheckBox;
class QComboBox;
class QRadioButton;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// The plain controls of the payroll windows, named as the program finds them.
namespace PayrollWidgets {

QLineEdit* box(QWidget* parent, const QString& name);
// A push button that is never the default button (Enter belongs to the box being typed in).
QPushButton* button(QWidget* parent, const QString& name, const QString& caption);
QLabel* label(QWidget* parent, const QString& name, const QString& caption);
QCheckBox* check(QWidget* parent, const QString& name, const QString& caption);
QRadioButton* option(QWidget* parent, const QString& name, const QString& caption);
// A small picture button beside a box (a pick list, a date).
QPushButton* pictureButton(QWidget* parent, const QString& name);
// A list box whose value is picked, never typed: every key but Backspace and Tab is refused.
QComboBox* wordList(QWidget* parent, const QString& name, const QStringList& words);
// A caption and its box on one row of a grid; the box is answered.
QLineEdit* labelledBox(QWidget* parent, QGridLayout* grid, int row, int column, const QString& caption, const QString& name);
// A database failure told the way these windows tell one: its text, no title of its own.
void showError(const DbError& e);
void showError(const std::exception& e);

// Shows what a pay run or a manual check had to say, in order.
void tell(const QList<PayrollRegister::Message>& messages);
// The pay period typed in its two boxes; none, after the message (with the icon given), when a date is
// missing or is no date.
std::optional<std::pair<QDate, QDate>> payPeriod(const QString& start, const QString& end, Messages::Icon icon);

// Runs the action whenever the control loses the keyboard focus (its lost-focus work).
void onLeave(QWidget* control, std::function<void()> action);
// Leaving a list box whose text is none of its entries: the first entry goes in, with "There is no
// such selection". True when the text was replaced.
bool checkComboText(QComboBox* combo);

} // namespace PayrollWidgets
