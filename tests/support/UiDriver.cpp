// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/UiDriver.h"
#include "support/MessageScript.h"

#include "platform/ui/EventOrigin.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTest>
#include <QTextEdit>

namespace UiDriver {

namespace {

// Drives a window's controls with synthesised Qt events and records what goes wrong as GoogleTest
// failures. The overloads that take a root and an objectName look the control up here, where a
// miss is already recorded, and pass the widget to the overload that does the work. Keys for a box
// go to the widget keyTarget() picks. setText(), selectCombo() and leave() act on the widget
// without key or mouse events, so they call EventOrigin::userActed() first. The two refusal checks
// are built from typeInto(), press() and click(), with a MessageScript alive around the step that
// should raise the message.
QWidget* named(QWidget* root, const QString& objectName)
{
    return child<QWidget>(root, objectName);
}

// The widget that takes the keys of a box.
QWidget* keyTarget(QWidget* box)
{
    // A combo box that is not editable has no line edit; it takes the keys itself, like any other
    // widget.
    if (auto* combo = qobject_cast<QComboBox*>(box); combo && combo->lineEdit())
        return combo->lineEdit();
    return box;
}

// Sends runs of printable ASCII in one call and every other character as its own press and
// release: "Zoë1" goes as "Zo", "ë", "1".
void sendText(QWidget* target, const QString& text)
{
    QString ascii;
    auto flush = [&] {
        if (!ascii.isEmpty())
            QTest::keyClicks(target, ascii);
        ascii.clear();
    };
    for (const QChar c : text) {
        // Control characters fall outside the range too, so a tab in the text arrives as an
        // unknown key carrying that character, not as a press of the Tab key.
        if (c.unicode() >= 0x20 && c.unicode() < 0x7f) {
            ascii += c;
            continue;
        }
        // What was collected so far has to go first, or the characters would arrive out of order.
        flush();
        // QTest::keyClicks handles ASCII only: other characters go as key events carrying their text.
        QTest::sendKeyEvent(QTest::Press, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    // The last run has no other character after it to send it off.
    flush();
}

} // namespace

bool click(QWidget* control)
{
    if (!control) {
        ADD_FAILURE() << "No control to click";
        return false;
    }
    // isVisible() is also false when a parent is hidden, as for a control on a tab page that is
    // not showing. No failure is recorded here, so a test can check that a click is impossible.
    if (!control->isEnabled() || !control->isVisible())
        return false;
    QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, control->rect().center());
    return true;
}

// Rebuilds the description of the title bar that the style works from, asks the style where the
// close button lies in it, and sends the pointer move and the click to the child window at that
// spot.
bool clickTitleBarClose(QWidget* form)
{
    QMdiSubWindow* sub = form ? qobject_cast<QMdiSubWindow*>(form->parentWidget()) : nullptr;
    if (!sub) {
        ADD_FAILURE() << "No child window holds the form to close by its title bar";
        return false;
    }
    // The title bar is what lies above the form; the style places the buttons in it.
    QStyleOptionTitleBar option;
    option.initFrom(sub);
    // The form's geometry is relative to the child window, so its top is the height of the strip
    // above it: a form at y = 24 leaves a bar 24 pixels high.
    option.rect = QRect(0, 0, sub->width(), form->geometry().top());
    option.subControls = QStyle::SC_All;
    option.titleBarFlags = sub->windowFlags();
    // The style may place or draw the buttons by state, so the window state is joined with the
    // active flag when this is the area's active child.
    option.titleBarState = int(sub->windowState())
                           | (sub->mdiArea() && sub->mdiArea()->activeSubWindow() == sub ? int(QStyle::State_Active) : 0);
    option.text = sub->windowTitle();
    const QRect button = sub->style()->subControlRect(QStyle::CC_TitleBar, &option, QStyle::SC_TitleBarCloseButton, sub);
    // A click outside the bar would land on something else, so a button the style does not place
    // inside it counts as missing.
    if (button.isEmpty() || !option.rect.contains(button)) {
        ADD_FAILURE() << "The title bar of \"" << sub->windowTitle().toStdString() << "\" shows no close button";
        return false;
    }
    // The child window learns which button is under the pointer as it moves there (sent as such: the
    // test's cursor may be on that spot already, left there by an earlier window).
    QMouseEvent move(QEvent::MouseMove, button.center(), sub->mapToGlobal(button.center()), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(sub, &move);
    QTest::mouseClick(sub, Qt::LeftButton, Qt::NoModifier, button.center());
    return true;
}

bool click(QWidget* root, const QString& objectName)
{
    QWidget* w = named(root, objectName);
    return w ? click(w) : false;
}

bool typeInto(QWidget* box, const QString& text, Typing mode)
{
    if (!box) {
        ADD_FAILURE() << "No box to type into";
        return false;
    }
    QWidget* target = keyTarget(box);
    // A line edit reached by the Tab key selects its whole text, which the first key would
    // replace. This reason leaves the selection alone, so Append inserts at the cursor, wherever
    // that stands.
    target->setFocus(Qt::OtherFocusReason);
    // The old text goes when the first key replaces the selection. With an empty text no key
    // follows, and the old text stays.
    if (mode == Typing::Replace) {
        if (auto* e = qobject_cast<QLineEdit*>(target))
            e->selectAll();
        else if (auto* p = qobject_cast<QPlainTextEdit*>(target))
            p->selectAll();
        else if (auto* t = qobject_cast<QTextEdit*>(target))
            t->selectAll();
    }
    sendText(target, text);
    return true;
}

bool typeInto(QWidget* root, const QString& objectName, const QString& text, Typing mode)
{
    QWidget* w = named(root, objectName);
    return w ? typeInto(w, text, mode) : false;
}

bool press(QWidget* control, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    if (!control) {
        ADD_FAILURE() << "No control to press a key in";
        return false;
    }
    // Unlike typeInto() this does not move the focus: the key goes to the target whether it has
    // the focus or not.
    QTest::keyClick(keyTarget(control), key, modifiers);
    return true;
}

bool press(QWidget* root, const QString& objectName, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QWidget* w = named(root, objectName);
    return w ? press(w, key, modifiers) : false;
}

bool setText(QWidget* root, const QString& objectName, const QString& text)
{
    QWidget* w = named(root, objectName);
    if (!w)
        return false;
    // Comes before the change because the widget's change signals run inside the setter.
    EventOrigin::userActed();
    // A line edit set this way emits textChanged but not textEdited. A combo box that is not
    // editable takes only a text found in its list; with another text it stays as it was and the
    // result is still true.
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(text);
    else if (auto* p = qobject_cast<QPlainTextEdit*>(w))
        p->setPlainText(text);
    else if (auto* t = qobject_cast<QTextEdit*>(w))
        t->setPlainText(text);
    else if (auto* c = qobject_cast<QComboBox*>(w))
        c->setCurrentText(text);
    else if (auto* l = qobject_cast<QLabel*>(w))
        l->setText(text);
    else if (auto* b = qobject_cast<QAbstractButton*>(w))
        b->setText(text);
    else {
        ADD_FAILURE() << "\"" << objectName.toStdString() << "\" is a " << w->metaObject()->className() << ", which has no text to set";
        return false;
    }
    return true;
}

QString textOf(QWidget* root, const QString& objectName)
{
    QWidget* w = named(root, objectName);
    // When the control was not found each cast gives null and the end returns an empty string; the
    // recorded failure tells that from an empty box.
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    if (auto* p = qobject_cast<QPlainTextEdit*>(w))
        return p->toPlainText();
    if (auto* t = qobject_cast<QTextEdit*>(w))
        return t->toPlainText();
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->currentText();
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->text();
    // A button's text includes the & of its shortcut.
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return b->text();
    if (w)
        ADD_FAILURE() << "\"" << objectName.toStdString() << "\" is a " << w->metaObject()->className() << ", which shows no text";
    return {};
}

bool selectCombo(QWidget* root, const QString& objectName, int index)
{
    auto* combo = child<QComboBox>(root, objectName);
    if (!combo)
        return false;
    if (index < 0 || index >= combo->count()) {
        ADD_FAILURE() << "\"" << objectName.toStdString() << "\" has no item " << index << " (it has " << combo->count() << ")";
        return false;
    }
    // Setting the index in code emits only the change signals, and none if the item is already
    // current. The activated signals belong to a user's choice, so they are emitted by hand, after
    // the index, for handlers to read the new item.
    EventOrigin::userActed();
    combo->setCurrentIndex(index);
    emit combo->activated(index);
    emit combo->textActivated(combo->itemText(index));
    return true;
}

bool selectCombo(QWidget* root, const QString& objectName, const QString& itemText)
{
    auto* combo = child<QComboBox>(root, objectName);
    if (!combo)
        return false;
    // Letter case counts: "net 30" does not find "Net 30".
    const int index = combo->findText(itemText, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0) {
        ADD_FAILURE() << "\"" << objectName.toStdString() << "\" has no item \"" << itemText.toStdString() << "\"";
        return false;
    }
    return selectCombo(root, objectName, index);
}

bool leave(QWidget* box)
{
    if (!box) {
        ADD_FAILURE() << "No box to leave";
        return false;
    }
    EventOrigin::userActed();
    QWidget* target = keyTarget(box);
    if (target->hasFocus()) {
        // No other control gets the focus in turn, so the focus-in work of a next box does not
        // run.
        target->clearFocus(); // the real focus change, with its FocusOut
        return true;
    }
    // Not the focus widget (an inactive window): tell the box it lost the focus all the same.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(target, &out);
    return true;
}

bool leave(QWidget* root, const QString& objectName)
{
    QWidget* w = named(root, objectName);
    return w ? leave(w) : false;
}

bool tabOutRefused(QWidget* box, const QString& message)
{
    if (!box) {
        ADD_FAILURE() << "No box to tab out of";
        return false;
    }
    // Copied out of the script, which ends with the block, so that the count can be judged
    // afterwards.
    int shown = 0;
    {
        MessageScript script;
        script.expect(message, QStringLiteral("Error"), Messages::Icon::Critical, Messages::Buttons::Ok);
        press(box, Qt::Key_Tab);
        shown = int(script.shown().size());
    }
    EXPECT_EQ(shown, 1) << "messages shown on tabbing out of " << box->objectName().toStdString();
    // A lost focus records no failure here, only false, so the caller has to check the result.
    return shown == 1 && keyTarget(box)->hasFocus();
}

bool pressFocused(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus) {
        ADD_FAILURE() << "No control has the focus";
        return false;
    }
    QTest::keyClick(focus, key, modifiers);
    return true;
}

QString focusName()
{
    const QWidget* focus = QApplication::focusWidget();
    // A control with the focus but no objectName gives an empty string, not "(none)".
    return focus ? focus->objectName() : QStringLiteral("(none)");
}

bool typedTextRefused(QWidget* box, const QString& typed, const QString& message, QWidget* saveButton)
{
    if (!typeInto(box, typed, Typing::Replace))
        return false;
    const bool left = tabOutRefused(box, message);
    int shown = 0;
    {
        MessageScript script;
        // The save repeats the refusal with an ending: "Bad date." is expected as "Bad date.
        // Nothing was saved."
        script.expect(message + QStringLiteral(" Nothing was saved."), QStringLiteral("Error"), Messages::Icon::Critical,
                      Messages::Buttons::Ok);
        click(saveButton);
        shown = int(script.shown().size());
    }
    // Only a line edit, or the one inside a combo box, can be read back here; for another box the
    // kept text counts as empty.
    auto* line = qobject_cast<QLineEdit*>(keyTarget(box));
    const QString kept = line ? line->text() : QString();
    EXPECT_EQ(kept, typed) << "the text of " << box->objectName().toStdString();
    return left && shown == 1 && kept == typed;
}

bool showActive(QWidget* window)
{
    if (!window)
        return false;
    window->show();
    window->activateWindow();
    // False when the wait times out. Neither this nor a null window records a failure, so the
    // caller has to check the result.
    return QTest::qWaitForWindowActive(window);
}

void processDeferredDeletes()
{
    // Processing events is not enough for a deleteLater() called outside a nested event loop;
    // asking for this event type by name is. The null receiver means every object.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace UiDriver
