// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/TabOrder.h"

#include "platform/ui/KeyboardAccess.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>

#include <algorithm>

namespace {

const char kOwnPolicy[] = "torvikTabPolicy";

// Controls whose own children are parts of them, never stops of their own.
bool isWhole(const QWidget* w)
{
    return qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QAbstractItemView*>(w)
           || qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w);
}

// A control where typed keys go: a writable box, a list, a number box.
bool typingControl(const QWidget* w)
{
    if (const auto* box = qobject_cast<const QLineEdit*>(w))
        return !box->isReadOnly();
    if (const auto* text = qobject_cast<const QPlainTextEdit*>(w))
        return !text->isReadOnly();
    if (const auto* text = qobject_cast<const QTextEdit*>(w))
        return !text->isReadOnly();
    return qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w);
}

bool isStop(const QWidget* w)
{
    if (w->focusProxy())
        return false;
    // A read-only box keeps its place, to be a stop again once it is writable.
    return (w->focusPolicy() & Qt::TabFocus) || w->property(kOwnPolicy).isValid();
}

bool isCommand(const QWidget* w)
{
    const auto* b = qobject_cast<const QAbstractButton*>(w);
    return b && (qobject_cast<const QPushButton*>(b) || qobject_cast<const QToolButton*>(b)) && !b->isCheckable()
           && !KeyboardAccess::isLookupButton(b);
}

class Reader {
public:
    QList<QWidget*> out;

    void widget(QWidget* w)
    {
        if (!w || seen_.contains(w) || w->isWindow())
            return;
        seen_.insert(w);
        if (isStop(w))
            out << w;
        if (!isWhole(w))
            contents(w);
    }

    void contents(QWidget* w)
    {
        seen_.insert(w);
        if (auto* area = qobject_cast<QScrollArea*>(w); area && area->widget()) {
            widget(area->widget());
            return;
        }
        if (w->layout())
            layout(w->layout());
        // Children no layout holds, as they stand.
        QList<QWidget*> loose;
        for (QObject* o : w->children())
            if (auto* c = qobject_cast<QWidget*>(o); c && !seen_.contains(c) && !c->isWindow())
                loose << c;
        std::stable_sort(loose.begin(), loose.end(),
                         [](const QWidget* a, const QWidget* b) { return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x(); });
        for (QWidget* c : loose)
            widget(c);
    }

private:
    void item(QLayoutItem* it)
    {
        if (!it)
            return;
        if (it->widget())
            widget(it->widget());
        else if (it->layout())
            layout(it->layout());
    }

    void layout(QLayout* l)
    {
        if (auto* grid = qobject_cast<QGridLayout*>(l)) {
            gridLayout(grid);
            return;
        }
        QList<QLayoutItem*> items;
        for (int i = 0; i < l->count(); ++i)
            items << l->itemAt(i);
        if (auto* box = qobject_cast<QBoxLayout*>(l);
            box && (box->direction() == QBoxLayout::RightToLeft || box->direction() == QBoxLayout::BottomToTop))
            std::reverse(items.begin(), items.end());
        for (QLayoutItem* it : items)
            item(it);
    }

    // Row by row; the grid is read in parts one after the other where an empty column parts it, or
    // where a column of captions begins that no control spans into (boxes standing in two columns).
    void gridLayout(QGridLayout* grid)
    {
        const int rows = grid->rowCount();
        const int columns = grid->columnCount();
        QList<int> cuts{0};
        for (int c = 1; c < columns; ++c) {
            bool empty = true;
            bool crossed = false;
            bool captions = false;
            for (int i = 0; i < grid->count(); ++i) {
                int r = 0, at = 0, rs = 0, cs = 0;
                grid->getItemPosition(i, &r, &at, &rs, &cs);
                empty = empty && !(at <= c - 1 && at + cs > c - 1);
                crossed = crossed || (at < c && at + cs > c);
                captions = captions || (at == c && qobject_cast<QLabel*>(grid->itemAt(i)->widget()));
            }
            if (!crossed && (empty || captions))
                cuts << c;
        }
        cuts << columns;
        QSet<QLayoutItem*> done;
        for (int k = 0; k + 1 < cuts.size(); ++k)
            for (int r = 0; r < rows; ++r)
                for (int c = cuts[k]; c < cuts[k + 1]; ++c)
                    if (QLayoutItem* it = grid->itemAtPosition(r, c); it && !done.contains(it)) {
                        done.insert(it);
                        item(it);
                    }
    }

    QSet<QWidget*> seen_;
};

// Keeps read-only text boxes out of the Tab chain as their switch changes, and orders the window each
// time it is shown.
class Follower : public QObject {
public:
    using QObject::QObject;

    static Follower* instance()
    {
        static QPointer<Follower> one;
        if (!one)
            one = new Follower(qApp);
        return one;
    }

    static void keepOut(QLineEdit* box)
    {
        const bool locked = box->isReadOnly();
        const QVariant own = box->property(kOwnPolicy);
        if (locked && !own.isValid() && (box->focusPolicy() & Qt::TabFocus)) {
            box->setProperty(kOwnPolicy, static_cast<int>(box->focusPolicy()));
            box->setFocusPolicy(Qt::ClickFocus);
        } else if (!locked && own.isValid()) {
            box->setFocusPolicy(static_cast<Qt::FocusPolicy>(own.toInt()));
            box->setProperty(kOwnPolicy, QVariant());
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ReadOnlyChange) {
            if (auto* box = qobject_cast<QLineEdit*>(watched))
                keepOut(box);
        } else if (event->type() == QEvent::Show && watched->property("torvikFollowsLayout").toBool()) {
            apply(static_cast<QWidget*>(watched));
        }
        return false;
    }

public:
    void apply(QWidget* window)
    {
        for (QLineEdit* box : window->findChildren<QLineEdit*>()) {
            // A combo box's or spin box's own line edit follows its control.
            if (box->parentWidget() && isWhole(box->parentWidget()))
                continue;
            box->removeEventFilter(this);
            box->installEventFilter(this);
            keepOut(box);
        }
        const QList<QWidget*> order = TabOrder::layoutOrder(window);
        for (int i = 1; i < order.size(); ++i)
            QWidget::setTabOrder(order[i - 1], order[i]);
        // A tab widget hands its focus to its tab bar, a stop, yet keeps its own place in the chain,
        // where Tab from the last stop would meet it and skip the first ones: Tab reaches the tab bar
        // in its own place only.
        for (QTabWidget* tabs : window->findChildren<QTabWidget*>())
            if ((tabs->focusPolicy() & Qt::TabFocus) && order.contains(tabs->focusProxy()))
                tabs->setFocusPolicy(Qt::ClickFocus);
    }
};

} // namespace

namespace TabOrder {

QList<QWidget*> layoutOrder(QWidget* window)
{
    Reader reader;
    reader.contents(window);
    // Each box's lookup button right after it; the command buttons last.
    QList<QWidget*> boxes;
    QList<QWidget*> commands;
    QHash<QWidget*, QWidget*> lookupOf;
    for (QWidget* w : reader.out)
        if (!qobject_cast<QAbstractButton*>(w))
            if (QAbstractButton* b = KeyboardAccess::lookupButtonOf(w); b && !lookupOf.contains(b))
                lookupOf.insert(b, w);
    QHash<QWidget*, QWidget*> buttonOf;
    for (auto it = lookupOf.cbegin(); it != lookupOf.cend(); ++it)
        buttonOf.insert(it.value(), it.key());
    for (QWidget* w : reader.out) {
        if (lookupOf.contains(w))
            continue;
        if (isCommand(w)) {
            commands << w;
            continue;
        }
        boxes << w;
        if (QWidget* b = buttonOf.value(w))
            boxes << b;
    }
    return boxes + commands;
}

void focusFirstStop(QWidget* window)
{
    if (!window)
        return;
    for (QWidget* w : layoutOrder(window))
        if (w->isVisibleTo(window) && w->isEnabled() && !isCommand(w)) {
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
}

void focusWhereTypingBegins(QWidget* window)
{
    if (!window)
        return;
    QWidget* focus = window->focusWidget();
    if (focus && focus->parentWidget() && isWhole(focus->parentWidget()))
        focus = focus->parentWidget();
    if (focus && focus->isVisibleTo(window) && focus->isEnabled() && typingControl(focus))
        return;
    for (QWidget* w : layoutOrder(window))
        if (w->isVisibleTo(window) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && typingControl(w)) {
            w->setFocus(Qt::OtherFocusReason);
            if (auto* box = qobject_cast<QLineEdit*>(w))
                box->selectAll();
            return;
        }
    focusFirstStop(window);
}

void followLayout(QWidget* window)
{
    if (!window)
        return;
    Follower* follower = Follower::instance();
    window->setProperty("torvikFollowsLayout", true);
    window->removeEventFilter(follower);
    window->installEventFilter(follower);
    follower->apply(window);
}

} // namespace TabOrder
