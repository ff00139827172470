// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/KeyboardAccess.h"

#include "platform/ui/WindowPlacement.h"

#include <QAbstractButton>
#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <memory>

#include <functional>

namespace {

constexpr Qt::KeyboardModifiers kCounted = Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier;

bool takesTab(const QWidget* w)
{
    return w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus);
}

// Whether a view is editing a cell (its state is for its subclasses only).
struct ViewPeek : QAbstractItemView {
    static bool editing(const QAbstractItemView* view) { return (view->*(&ViewPeek::state))() == EditingState; }
};

// The grid a control belongs to: the grid itself, or the editor of one of its cells.
QAbstractItemView* gridOf(QWidget* w)
{
    for (QWidget* c = w; c && !c->isWindow(); c = c->parentWidget())
        if (auto* view = qobject_cast<QAbstractItemView*>(c))
            return c == w || view->viewport()->isAncestorOf(w) ? view : nullptr;
    return nullptr;
}

// The cell editor that holds the focus in a grid, or null.
QWidget* editorIn(QAbstractItemView* view, QWidget* focus)
{
    if (!ViewPeek::editing(view))
        return nullptr;
    if (focus && focus != view && view->viewport()->isAncestorOf(focus)) {
        // The editor is the viewport's child; the focus may be inside it (a spin box's line edit).
        QWidget* editor = focus;
        while (editor->parentWidget() != view->viewport())
            editor = editor->parentWidget();
        return editor;
    }
    return view->indexWidget(view->currentIndex());
}

void endEdit(QAbstractItemView* view, QWidget* editor, bool keep)
{
    if (!editor)
        return;
    if (keep)
        QMetaObject::invokeMethod(view, "commitData", Qt::DirectConnection, Q_ARG(QWidget*, editor));
    QMetaObject::invokeMethod(view, "closeEditor", Qt::DirectConnection, Q_ARG(QWidget*, editor),
                              Q_ARG(QAbstractItemDelegate::EndEditHint,
                                    keep ? QAbstractItemDelegate::NoHint : QAbstractItemDelegate::RevertModelCache));
}

// The control Tab (forward) or Shift+Tab would reach from `from`, passing over `from`'s own children and
// `skip`, within the same window.
QWidget* nextControl(QWidget* from, bool forward, const QWidget* skip = nullptr)
{
    QWidget* scope = KeyboardAccess::accessScope(from);
    QWidget* w = from;
    for (int guard = 0; guard < 10000; ++guard) {
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == from)
            return nullptr;
        if (from->isAncestorOf(w) || w == skip || !takesTab(w) || w->window() != from->window())
            continue;
        if (scope && scope != w && !scope->isAncestorOf(w))
            continue;
        // A control inside a grid is reached through the grid.
        if (QAbstractItemView* view = gridOf(w); view && view != w)
            continue;
        return w;
    }
    return nullptr;
}

// The first and last cells Tab walks through in a table.
bool atEdge(QTableView* view, bool forward)
{
    QAbstractItemModel* model = view->model();
    const QModelIndex current = view->currentIndex();
    if (!model || !current.isValid())
        return true;
    const QHeaderView* columns = view->horizontalHeader();
    const QHeaderView* rows = view->verticalHeader();
    auto edgeOf = [forward](const QHeaderView* header, int count) {
        for (int i = 0; i < count; ++i) {
            const int logical = header->logicalIndex(forward ? count - 1 - i : i);
            if (!header->isSectionHidden(logical))
                return logical;
        }
        return -1;
    };
    return current.row() == edgeOf(rows, model->rowCount(view->rootIndex()))
           && current.column() == edgeOf(columns, model->columnCount(view->rootIndex()));
}

// A writable box of several lines that Tab leaves, and what types into it.
struct LinesBox {
    QWidget* box = nullptr;
    std::function<void(const QString&)> type;
};

LinesBox linesBoxOf(QWidget* focus)
{
    if (auto* p = qobject_cast<QPlainTextEdit*>(focus); p && !p->isReadOnly() && p->tabChangesFocus())
        return {p, [p](const QString& t) { p->insertPlainText(t); }};
    if (auto* e = qobject_cast<QTextEdit*>(focus); e && !e->isReadOnly() && e->tabChangesFocus())
        return {e, [e](const QString& t) { e->insertPlainText(t); }};
    return {};
}

bool leaveGrid(QAbstractItemView* view, QWidget* focus, bool forward)
{
    QWidget* to = nextControl(view, forward);
    if (!to)
        return false;
    endEdit(view, editorIn(view, focus), true);
    to->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

QRect rectIn(QWidget* scope, const QWidget* w)
{
    return QRect(w->mapTo(scope, QPoint(0, 0)), w->size());
}

// How far a narrow button stands after (or before) a box on its line; -1 when it does not stand there.
int besideGap(const QRect& box, const QRect& button, bool after)
{
    const int reach = std::max(box.height(), 12);
    if (button.center().y() < box.top() || button.center().y() > box.bottom() || button.width() > 4 * reach)
        return -1;
    const int gap = after ? button.left() - box.right() : box.left() - button.right();
    return gap >= -2 && gap <= reach ? std::max(gap, 0) : -1;
}

// The refresh button of a list: the narrow "R" or picture button right after the combo box on its line.
QAbstractButton* refreshButtonOf(QComboBox* list)
{
    QWidget* scope = KeyboardAccess::accessScope(list);
    if (!scope)
        return nullptr;
    const QRect listRect = rectIn(scope, list);
    QAbstractButton* best = nullptr;
    int bestGap = 0;
    for (QAbstractButton* b : scope->findChildren<QAbstractButton*>()) {
        if (!b->isVisible() || KeyboardAccess::accessScope(b) != scope
            || (b->text() != QLatin1String("R") && !KeyboardAccess::isLookupButton(b)))
            continue;
        const int gap = besideGap(listRect, rectIn(scope, b), true);
        if (gap >= 0 && (!best || gap < bestGap)) {
            best = b;
            bestGap = gap;
        }
    }
    return best;
}

// The window an Alt+letter presses the buttons of. The focus outside every child window of a main window
// (on nothing, as a message box that closed may leave it, or on the main window's own controls) still
// belongs to its active child window: its access keys go before the menu bar's.
QWidget* altScope(QWidget* focus)
{
    QWidget* scope = KeyboardAccess::accessScope(focus);
    if (!scope || !scope->isWindow())
        return scope;
    for (QMdiArea* area : scope->findChildren<QMdiArea*>()) {
        QMdiSubWindow* sub = area->activeSubWindow();
        if (sub && sub->isVisible() && area->window() == scope)
            return sub->widget() ? sub->widget() : sub;
    }
    return scope;
}

QList<QLabel*> accessLabels(QWidget* scope)
{
    QList<QLabel*> out;
    for (QLabel* l : scope->findChildren<QLabel*>())
        if (l->buddy() && l->isVisible() && takesTab(l->buddy()) && !QKeySequence::mnemonic(l->text()).isEmpty())
            out << l;
    return out;
}

// Presses the button of an access key as the toolkit does: the button takes the focus, then is clicked;
// when several share the key, the key goes from one to the next without pressing any.
void press(const QList<QAbstractButton*>& buttons, const QList<QLabel*>& labels)
{
    QWidget* focus = QApplication::focusWidget();
    QList<QWidget*> targets;
    for (QAbstractButton* b : buttons)
        targets << b;
    for (QLabel* l : labels)
        targets << l->buddy();
    if (targets.size() > 1) {
        const qsizetype at = targets.indexOf(focus);
        targets.at((at + 1) % targets.size())->setFocus(Qt::ShortcutFocusReason);
        return;
    }
    if (!labels.isEmpty()) {
        QWidget* buddy = labels.first()->buddy();
        buddy->setFocus(Qt::ShortcutFocusReason);
        // The label of a button that shows no letter of its own (">") presses it, as its own key would.
        if (auto* button = qobject_cast<QPushButton*>(buddy); button && button->isVisible() && button->isEnabled())
            button->click();
        return;
    }
    QPointer<QAbstractButton> button = buttons.first();
    if (button->focusPolicy() != Qt::NoFocus && focus != button) {
        button->setFocus(Qt::ShortcutFocusReason);
        // A box that refuses to be left (its text is wrong and it said so) keeps the focus: no press.
        if (!button || (QApplication::focusWidget() == focus && focus && focus->window()->isActiveWindow()))
            return;
    }
    if (button && button->isVisible() && button->isEnabled())
        button->click();
}

// The radio buttons of one choice: those beside it under the same parent that exclude each other, in
// the order they were made (the order they show).
QList<QRadioButton*> choiceOf(QRadioButton* radio)
{
    QList<QRadioButton*> out;
    if (!radio->autoExclusive() || !radio->parentWidget())
        return out;
    for (QRadioButton* r : radio->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
        if (r->autoExclusive())
            out << r;
    return out;
}

// A choice of radio buttons is one stop: an arrow ticks the next (or the one before) as it takes the
// focus, and Tab (Shift+Tab) goes past the choice's other buttons. False: not such a key here.
bool choiceKey(QRadioButton* radio, int k, Qt::KeyboardModifiers mods, bool run)
{
    const QList<QRadioButton*> choice = choiceOf(radio);
    if (choice.size() < 2 || (mods & ~(Qt::ShiftModifier | Qt::KeypadModifier)))
        return false;
    const auto usable = [](const QWidget* w) { return w->isVisible() && w->isEnabled(); };
    const bool tab = k == Qt::Key_Tab || k == Qt::Key_Backtab;
    if (!tab) {
        if (mods != Qt::NoModifier && mods != Qt::KeypadModifier)
            return false;
        const int step = (k == Qt::Key_Right || k == Qt::Key_Down) ? 1 : (k == Qt::Key_Left || k == Qt::Key_Up) ? -1 : 0;
        if (step == 0)
            return false;
        const qsizetype n = choice.size();
        for (qsizetype i = 1; i < n; ++i) {
            QRadioButton* to = choice.at(((choice.indexOf(radio) + step * i) % n + n) % n);
            if (!usable(to))
                continue;
            if (run) {
                to->setFocus(Qt::TabFocusReason);
                if (!to->isChecked())
                    to->click();
            }
            return true;
        }
        return true;
    }
    const bool forward = k == Qt::Key_Tab && !(mods & Qt::ShiftModifier);
    // Within the radio's own form: a window inside the main window shares its focus chain with the
    // windows beside it.
    QWidget* scope = KeyboardAccess::accessScope(radio);
    QWidget* to = radio;
    for (int guard = 0; guard < 500; ++guard) {
        to = forward ? to->nextInFocusChain() : to->previousInFocusChain();
        if (!to || to == radio)
            return false;
        auto* other = qobject_cast<QRadioButton*>(to);
        if (other && choice.contains(other))
            continue;
        if (usable(to) && (to->focusPolicy() & Qt::TabFocus) && to->window() == radio->window() && (!scope || scope->isAncestorOf(to)))
            break;
    }
    if (run)
        to->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

bool takesTyping(QWidget* w)
{
    const auto* box = qobject_cast<const QLineEdit*>(w);
    return box && !box->isReadOnly() && !qobject_cast<const QComboBox*>(box->parentWidget()) && !gridOf(w);
}

// Where Tab (or Shift+Tab) goes from `focus` when the stop it would reach is the list button of a box
// that takes typing, the box it leaves or the one it comes back to: the stop beyond the button. Null
// when Tab goes as the chain has it.
// A list's own button is its refresh button (F5 presses it), as a box's is its lookup button (F4).
QComboBox* listOf(QWidget* w)
{
    if (auto* list = qobject_cast<QComboBox*>(w))
        return list;
    return w && w->parentWidget() ? qobject_cast<QComboBox*>(w->parentWidget()) : nullptr;
}

QAbstractButton* ownListButtonOf(QWidget* w)
{
    if (takesTyping(w))
        return KeyboardAccess::lookupButtonOf(w);
    QComboBox* list = listOf(w);
    return list && list->isEnabled() ? refreshButtonOf(list) : nullptr;
}

QWidget* pastOwnListButton(QWidget* focus, bool forward)
{
    if (forward) {
        QAbstractButton* button = ownListButtonOf(focus);
        if (!button || nextControl(focus, true) != button)
            return nullptr;
        return nextControl(focus, true, button);
    }
    QWidget* previous = nextControl(focus, false);
    auto* button = qobject_cast<QAbstractButton*>(previous);
    if (!button || !(KeyboardAccess::isLookupButton(button) || button->text() == QLatin1String("R")))
        return nullptr;
    QWidget* box = nextControl(button, false);
    return box && box != focus && ownListButtonOf(box) == button ? box : nullptr;
}

// Types `text` into the focused control of the modal window (a pick list) that is opening now, once
// the event loop runs in it.
// The key goes to the list once it is up: a list that reads its rows first (and lets events through
// meanwhile) is waited for, a few seconds at most, so that its first letter is not lost.
void typeIntoComingList(int k, Qt::KeyboardModifiers mods, const QString& text)
{
    QPointer<QWidget> before = QApplication::activeModalWidget();
    auto* wait = new QTimer(qApp);
    wait->setInterval(0);
    auto tries = std::make_shared<int>(0);
    QObject::connect(wait, &QTimer::timeout, qApp, [wait, tries, before, k, mods, text] {
        QWidget* list = QApplication::activeModalWidget();
        // A question that came instead of the list is not answered by the letter meant for the list.
        if (qobject_cast<QMessageBox*>(list) && list != before) {
            wait->stop();
            wait->deleteLater();
            return;
        }
        QWidget* to = list && list != before ? list->focusWidget() : nullptr;
        if (!to) {
            // Rows are read first; after three seconds the list is not coming.
            if (++*tries == 1)
                wait->setInterval(10);
            else if (*tries > 300)
                wait->deleteLater();
            return;
        }
        wait->stop();
        wait->deleteLater();
        QKeyEvent press(QEvent::KeyPress, k, mods, text);
        QKeyEvent release(QEvent::KeyRelease, k, mods, text);
        QApplication::sendEvent(to, &press);
        QApplication::sendEvent(to, &release);
    });
    wait->start();
}

void pick(QLineEdit* box, QAbstractButton* button)
{
    QPointer<QLineEdit> alive(box);
    QWidget* scope = KeyboardAccess::accessScope(box);
    const QString before = box->text();
    button->click();
    if (!alive || alive->text() == before || !alive->isVisible())
        return;
    // The choice is in the box: typing goes on in the next one, unless the window has put the focus
    // somewhere of its own.
    QWidget* focus = QApplication::focusWidget();
    if (focus && focus != box && focus != button && scope && scope->isAncestorOf(focus))
        return;
    if (QWidget* next = nextControl(box, true, button))
        WindowPlacement::FocusReturn::giveBack(next);
}

class Keys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride)
            return false;
        QWidget* focus = QApplication::focusWidget();
        if (!focus) {
            // With no control focused the key goes to the active window itself.
            auto* window = qobject_cast<QWidget*>(watched);
            if (!window || window != QApplication::activeWindow())
                return false;
            focus = window;
        } else if (watched != focus) {
            return false;
        }
        auto* key = static_cast<QKeyEvent*>(event);
        const bool handled = type == QEvent::KeyPress ? act(focus, key, true) : act(focus, key, false);
        if (handled && type == QEvent::ShortcutOverride)
            key->accept();
        return handled;
    }

private:
    // Whether the key is one of these; `run` does what it asks.
    static bool act(QWidget* focus, QKeyEvent* key, bool run)
    {
        const Qt::KeyboardModifiers mods = key->modifiers() & kCounted;
        const int k = key->key();

        if (QAbstractItemView* view = gridOf(focus)) {
            const bool tab = k == Qt::Key_Tab || k == Qt::Key_Backtab;
            const bool forward = k == Qt::Key_Tab && !(mods & Qt::ShiftModifier);
            if (tab && (mods & Qt::ControlModifier) && !(mods & (Qt::AltModifier | Qt::MetaModifier)))
                return run ? (leaveGrid(view, focus, forward), true) : true;
            if (tab && !(mods & ~Qt::ShiftModifier) && view->tabKeyNavigation()) {
                auto* table = qobject_cast<QTableView*>(view);
                if (!table || !atEdge(table, forward))
                    return false;
                return run ? leaveGrid(view, focus, forward) : false;
            }
            if (k == Qt::Key_Escape && mods == Qt::NoModifier) {
                QWidget* editor = editorIn(view, focus);
                if (!editor)
                    return false;
                if (run)
                    endEdit(view, editor, false);
                return true;
            }
            // Access keys work from a grid as from a box.
        }

        // In a box of several lines Tab leaves; Ctrl+Tab and Ctrl+Enter type a tab and a new line.
        if (const LinesBox lines = linesBoxOf(focus); lines.box && mods == Qt::ControlModifier) {
            const bool tab = k == Qt::Key_Tab;
            if (!tab && k != Qt::Key_Return && k != Qt::Key_Enter)
                return false;
            if (run)
                lines.type(tab ? QStringLiteral("\t") : QStringLiteral("\n"));
            return true;
        }

        // F5 in a list presses the refresh button beside it.
        if (k == Qt::Key_F5 && mods == Qt::NoModifier) {
            QComboBox* list = listOf(focus);
            QAbstractButton* refresh = list ? refreshButtonOf(list) : nullptr;
            if (!refresh || !refresh->isEnabled())
                return false;
            if (run)
                refresh->click();
            return true;
        }

        if (auto* box = qobject_cast<QLineEdit*>(focus);
            box && !qobject_cast<QComboBox*>(box->parentWidget())
            && ((k == Qt::Key_F4 && mods == Qt::NoModifier) || (k == Qt::Key_Down && mods == Qt::AltModifier))) {
            QAbstractButton* button = KeyboardAccess::lookupButtonOf(box);
            if (!button || !button->isVisible() || !button->isEnabled())
                return false;
            if (run)
                pick(box, button);
            return true;
        }

        if (auto* radio = qobject_cast<QRadioButton*>(focus); radio && choiceKey(radio, k, mods, false))
            return run ? choiceKey(radio, k, mods, true) : true;

        // Tab from a box that takes typing goes on to the next box, where typing goes on, not to the
        // box's list button (F4 opens the list), nor from a list to its refresh button (F5 presses
        // it); Shift+Tab comes back the same way.
        if ((k == Qt::Key_Tab || k == Qt::Key_Backtab) && !(mods & ~Qt::ShiftModifier)) {
            QWidget* to = pastOwnListButton(focus, k == Qt::Key_Tab && mods == Qt::NoModifier);
            if (!to)
                return false;
            if (run)
                to->setFocus(k == Qt::Key_Tab && mods == Qt::NoModifier ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }

        // A letter or digit typed into a box that only its list fills opens the list, the key the
        // first of what the list's search box is given.
        if (auto* box = qobject_cast<QLineEdit*>(focus); box && box->isReadOnly() && !qobject_cast<QComboBox*>(box->parentWidget())
                                                         && !gridOf(box) && !(mods & ~Qt::ShiftModifier) && key->text().size() == 1
                                                         && key->text().at(0).isLetterOrNumber()) {
            QAbstractButton* button = KeyboardAccess::lookupButtonOf(box);
            if (!button || !button->isVisible() || !button->isEnabled())
                return false;
            if (run) {
                typeIntoComingList(k, key->modifiers(), key->text());
                pick(box, button);
            }
            return true;
        }

        if (mods == Qt::AltModifier && ((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9))) {
            QWidget* scope = altScope(focus);
            if (!scope)
                return false;
            const QKeySequence wanted(Qt::AltModifier | Qt::Key(k));
            QList<QAbstractButton*> buttons;
            for (QAbstractButton* b : KeyboardAccess::accessButtons(scope))
                if (KeyboardAccess::accessKeyOf(b) == wanted)
                    buttons << b;
            QList<QLabel*> labels;
            for (QLabel* l : accessLabels(scope))
                if (QKeySequence::mnemonic(l->text()) == wanted)
                    labels << l;
            // The menu bar may have the letter (its shortcut comes before the key is pressed); else a
            // box would type it: the key is an access key or nothing.
            if (buttons.isEmpty() && labels.isEmpty())
                return run;
            if (run)
                press(buttons, labels);
            return true;
        }
        return false;
    }
};

} // namespace

namespace KeyboardAccess {

void install()
{
    static QPointer<Keys> keys;
    if (!qApp)
        return;
    if (!keys)
        keys = new Keys(qApp);
    // The filter installed last runs first: the shared keys go before a window's own key preview.
    qApp->installEventFilter(keys);
}

QWidget* accessScope(QWidget* focus)
{
    for (QWidget* w = focus; w; w = w->parentWidget()) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w))
            return sub->widget() ? sub->widget() : sub;
        if (w->isWindow())
            return w;
    }
    return nullptr;
}

QList<QAbstractButton*> accessButtons(QWidget* scope)
{
    QList<QAbstractButton*> out;
    if (!scope)
        return out;
    for (QAbstractButton* b : scope->findChildren<QAbstractButton*>())
        if (b->isVisible() && b->isEnabled() && !accessKeyOf(b).isEmpty() && accessScope(b) == scope)
            out << b;
    return out;
}

QKeySequence accessKeyOf(const QAbstractButton* button)
{
    // A tool bar's button shows its action's text without the marker: the action's text has it.
    if (auto* tool = qobject_cast<const QToolButton*>(button); tool && tool->defaultAction())
        return QKeySequence::mnemonic(tool->defaultAction()->text());
    return QKeySequence::mnemonic(button->text());
}

bool isLookupButton(const QAbstractButton* b)
{
    if (!qobject_cast<const QPushButton*>(b) && !qobject_cast<const QToolButton*>(b))
        return false;
    const QString text = b->text().trimmed();
    return !b->isCheckable() && (text == QLatin1String("...") || (text.isEmpty() && !b->icon().isNull()));
}

QAbstractButton* lookupButtonOf(QWidget* box)
{
    if (!box)
        return nullptr;
    QWidget* scope = accessScope(box);
    if (!scope || !box->isVisible())
        return nullptr;
    const QRect boxRect = rectIn(scope, box);
    QAbstractButton* best = nullptr;
    int bestGap = 0;
    for (QAbstractButton* b : scope->findChildren<QAbstractButton*>()) {
        if (!b->isVisible() || !KeyboardAccess::isLookupButton(b) || accessScope(b) != scope)
            continue;
        const QRect r = rectIn(scope, b);
        int gap = besideGap(boxRect, r, true);
        if (gap < 0) {
            // A button before the box is the box's only when it follows no other box.
            gap = besideGap(boxRect, r, false);
            if (gap < 0)
                continue;
            bool follows = false;
            for (QLineEdit* other : scope->findChildren<QLineEdit*>())
                if (other != box && other->isVisible() && besideGap(rectIn(scope, other), r, true) >= 0)
                    follows = true;
            if (follows)
                continue;
            gap += 1000; // a button after the box wins
        }
        if (!best || gap < bestGap) {
            best = b;
            bestGap = gap;
        }
    }
    return best;
}

} // namespace KeyboardAccess
