// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "payroll/PayrollWidgets.h"

#include "payroll/engine/PayrollNotice.h"

#include "platform/db/DbError.h"
#include "platform/ui/Messages.h"

#include "common/Primary_FunctionForms.h"
#include "platform/ui/KeyFilters.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>

namespace PayrollWidgets {

namespace {

// Runs an action when its control loses the focus. It is a child of the control and so is deleted
// with it. The filter returns false in every case, so the control still handles the event itself,
// after the action has run.
class LeaveWatcher : public QObject {
public:
    LeaveWatcher(QWidget* control, std::function<void()> action) : QObject(control), action_(std::move(action))
    {
        control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The action may open a message box, which can take the focus and bring another FocusOut;
        // running_ keeps that from starting the action again inside itself.
        if (event->type() != QEvent::FocusOut || running_)
            return false;
        // A pop-up list or another window taking the focus for a moment is no leaving.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
            return false;
        running_ = true;
        action_();
        running_ = false;
        return false;
    }

private:
    std::function<void()> action_;
    bool running_ = false;
};

// The property on the list box through which EntryWatcher hands the text to checkComboText. On a
// box that is not watched it reads as an invalid value.
const char* const kTextOnEntry = "torvikTextOnEntry";

// Notes a list box's text when the user enters it (not when its own list or another window gives the
// focus back).
class EntryWatcher : public QObject {
public:
    EntryWatcher(QWidget* watched, QComboBox* combo) : QObject(watched), combo_(combo) { watched->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::FocusIn)
            return false;
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // When the focus merely comes back from the pop-up list or another window, the earlier
        // note stays, so the text is still compared with the one from the real entry.
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            combo_->setProperty(kTextOnEntry, combo_->currentText());
        return false;
    }

private:
    QComboBox* combo_;
};

} // namespace

// An editable box gets two watchers, each with its own copy of the action and its own running_
// flag. The line edit is looked up now, so a box has to be made editable before this call.
void onLeave(QWidget* control, std::function<void()> action)
{
    // An editable list box gets its focus events in its line edit or itself, by the way it was left.
    if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->lineEdit())
        new LeaveWatcher(combo->lineEdit(), action);
    new LeaveWatcher(control, std::move(action));
}

// Meant to be called once for each box, as every call adds further watchers. They belong to the
// box or its line edit, so the pointer captured below does not outlive it.
void watchChoice(QComboBox* combo)
{
    new EntryWatcher(combo, combo);
    onLeave(combo, [combo] { checkComboText(combo); });
}

// The order of the tests matters. The text noted on entry is compared before the entries are
// checked, because the check may replace the text: a stored word that is no longer in the list
// survives a visit that changes nothing, while a newly typed unknown word is replaced and
// reported.
bool checkComboText(QComboBox* combo)
{
    if (!Primary_Function::ComboLeft(combo))
        return false;
    if (const QVariant entered = combo->property(kTextOnEntry); entered.isValid() && entered.toString() == combo->currentText())
        return false;
    if (!Primary_Function::ValidateComboText(combo))
        return false;
    Primary_Function::NoSuchSelection(combo);
    return true;
}

void tell(const QList<PayrollRegister::Message>& messages)
{
    for (const PayrollRegister::Message& m : messages) {
        if (m.text.trimmed().isEmpty())
            continue;
        // Every icon other than Information is shown as a warning.
        Messages::Icon icon = Messages::Icon::Warning;
        if (m.icon == PayrollRegister::Message::Icon::Information)
            icon = Messages::Icon::Information;
        Messages::show(m.text, {}, icon);
    }
}

bool periodInOrder(const QDate& start, const QDate& end)
{
    // A period of a single day passes, since only an end before the start is refused.
    if (!start.isValid() || !end.isValid() || !(end < start))
        return true;
    Messages::show(QStringLiteral("Period Beginning Date cannot be later than Pay Period Ending Date"), {}, Messages::Icon::Warning);
    return false;
}

// The tests run from missing to unreadable to out of order and stop at the first failure, so the
// user gets one message at a time. The icon given serves only the two messages about a missing
// date; the later ones have their own.
std::optional<std::pair<QDate, QDate>> payPeriod(const QString& start, const QString& end, Messages::Icon icon)
{
    if (start.trimmed().isEmpty()) {
        Messages::show(QStringLiteral("Enter a pay period starting date."), {}, icon);
        return std::nullopt;
    }
    if (end.trimmed().isEmpty()) {
        Messages::show(QStringLiteral("Enter a pay period ending date."), {}, icon);
        return std::nullopt;
    }
    // A day that does not exist, such as 02/30/2026, gives an invalid date here and is caught by
    // the next test.
    const QDate first = QDate::fromString(start.trimmed(), QStringLiteral("MM/dd/yyyy"));
    const QDate last = QDate::fromString(end.trimmed(), QStringLiteral("MM/dd/yyyy"));
    if (!first.isValid() || !last.isValid()) {
        Messages::show(QStringLiteral("The pay period dates must be given as MM/dd/yyyy."), {}, Messages::Icon::Information);
        return std::nullopt;
    }
    if (!periodInOrder(first, last))
        return std::nullopt;
    return std::make_pair(first, last);
}

void showError(const DbError& e)
{
    Messages::show(PayrollNotices::FailureText(e.text()), {}, Messages::Icon::None);
}

void showError(const std::exception& e)
{
    // Overloads are chosen by the declared type, so a DbError caught as std::exception arrives
    // here. The cast sends it to the overload that reads text(); other exceptions give what(),
    // taken as text in the local encoding.
    if (const auto* db = dynamic_cast<const DbError*>(&e))
        showError(*db);
    else
        Messages::show(PayrollNotices::FailureText(QString::fromLocal8Bit(e.what())), {}, Messages::Icon::None);
}

} // namespace PayrollWidgets
