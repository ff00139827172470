// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <QStringList>

#include <functional>
#include <span>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

// The plain controls of the setup and payroll windows, named as the program finds them.
namespace SetupControls {

QLineEdit* box(QWidget* parent, const QString& name);
// A push button that is never the default button (Enter belongs to the box being typed in).
QPushButton* button(QWidget* parent, const QString& name, const QString& caption);
QPushButton* button(QWidget* parent, const QString& name, const QString& caption, const QString& tip);
QCheckBox* check(QWidget* parent, const QString& name, const QString& caption);
// A label whose text is plain text: stored text it shows ("<b>" in a name) is never read as markup.
QLabel* label(QWidget* parent, const QString& name, const QString& caption);
QRadioButton* option(QWidget* parent, const QString& name, const QString& caption);
// A small picture button beside a box (an account pick list, a refresh of a list, a date).
QPushButton* pictureButton(QWidget* parent, const QString& name);
// A drop-down list whose value is chosen, never typed: every key but Backspace and Tab is refused. It
// starts with words and nothing chosen; a list made empty is filled later and is given a readable width.
QComboBox* choiceList(QWidget* parent, const QString& name, const QStringList& words = {});
// A caption and its box on one row of a grid (the caption the box's buddy, naming it in messages); the
// box is answered.
QLineEdit* labelledBox(QWidget* parent, QGridLayout* grid, int row, int column, const QString& caption, const QString& name);

// The account pick buttons beside a window's account boxes: each placed beside its box, and clicked
// with the code of the account it picks.
struct AccountButton {
    int box;
    const char* button;
    int code;
};
void accountButtons(QWidget* parent, std::span<const AccountButton> buttons, const std::function<void(int box, QWidget* button)>& place,
                    const std::function<void(int code)>& clicked);

// "<n + 1> to": the first day of the next aging period after a period ending on day n; nothing when
// the text is no whole number.
QString nextPeriodCaption(const QString& lastDayText, bool* ok);

// The finance-charge account box (the sales and the bank settings edit the one setting): the charges
// customers pay are credited to it as income, so an expense or cost account put there, typed or picked,
// is refused with a message naming it and the box goes back to what it held. Call check() after a pick.
class FinanceChargeBox {
public:
    static void watch(QLineEdit* box);
    static void check(QLineEdit* box);
};

} // namespace SetupControls
