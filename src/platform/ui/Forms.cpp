// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/Forms.h"

#include "platform/db/Recordset.h"
#include "platform/ui/FormState.h"
#include "platform/ui/KeyboardAccess.h"
#include "platform/ui/RecordsetModel.h"
#include "platform/ui/WindowPlacement.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QHash>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <map>
#include <typeindex>

namespace {

struct Entry {
    QPointer<QWidget> form;
    const QWidget* raw = nullptr; // to find the entry once the form is being destroyed
    QPointer<QMdiSubWindow> subWindow;
    quint64 order = 0;
};

std::map<std::type_index, Entry>& registry()
{
    static std::map<std::type_index, Entry> r;
    return r;
}

QPointer<QMdiArea>& area()
{
    static QPointer<QMdiArea> a;
    return a;
}

void forget(const QWidget* form)
{
    auto& r = registry();
    for (auto it = r.begin(); it != r.end(); ++it)
        if (it->second.raw == form) {
            if (QMdiSubWindow* sub = it->second.subWindow)
                sub->deleteLater();
            r.erase(it);
            return;
        }
}

// What was typed into a grid is not lost by closing its window: a cell still being edited is written
// into its row, and a changed row of a grid that writes each row as it is left is saved, as leaving the
// row would have. False when a row could not be saved (the grid has said why): the window stays open.
// A form that asks about its own pending changes (a document's batch of lines, a grid whose model is not
// saved by closing) still does.
// Whether a view has a cell editor open (its state is for its subclasses only).
struct EditorPeek : QAbstractItemView {
    static bool editing(const QAbstractItemView* view) { return (view->*(&EditorPeek::state))() == EditingState; }
};

bool commitGridEdits(QWidget* form)
{
    if (gClosingAllForms)
        return true;
    for (QAbstractItemView* view : form->findChildren<QAbstractItemView*>()) {
        if (EditorPeek::editing(view)) {
            if (QWidget* editor = view->indexWidget(view->currentIndex())) {
                QMetaObject::invokeMethod(view, "commitData", Qt::DirectConnection, Q_ARG(QWidget*, editor));
                QMetaObject::invokeMethod(view, "closeEditor", Qt::DirectConnection, Q_ARG(QWidget*, editor),
                                          Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
            }
        }
        auto* model = qobject_cast<RecordsetModel*>(view->model());
        Recordset* rs = model ? model->recordset() : nullptr;
        if (!rs || !rs->isOpen() || !model->savedByClosing() || rs->options().lock != Recordset::Lock::Optimistic
            || rs->editMode() == Recordset::EditMode::None)
            continue;
        if (!model->updateCurrentRow())
            return false;
    }
    return true;
}

// Learns whether a form's close was accepted: it delivers the close event itself and forgets a form
// that agreed to close, before the form is destroyed, so a get() right after a close makes a new one.
class CloseWatcher : public QObject {
public:
    static CloseWatcher* instance()
    {
        static CloseWatcher* w = new CloseWatcher(QCoreApplication::instance());
        return w;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Close && !delivering_.contains(watched)) {
            if (!commitGridEdits(static_cast<QWidget*>(watched))) {
                event->ignore();
                return true;
            }
            delivering_.insert(watched);
            QPointer<QObject> alive(watched);
            QCoreApplication::sendEvent(watched, event);
            if (alive)
                delivering_.remove(watched);
            if (alive && event->isAccepted())
                forget(static_cast<QWidget*>(watched));
            return true;
        }
        if (event->type() == QEvent::Close)
            return false;
        // A form shown or hidden by its own show()/hide() takes its child window along, so a form that
        // was a window of its own before keeps working as a child window.
        if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent) {
            auto* form = static_cast<QWidget*>(watched);
            if (QMdiSubWindow* sub = Forms::subWindowOf(form)) {
                if (event->type() == QEvent::ShowToParent && sub->isHidden()) {
                    sub->show();
                    if (QMdiArea* a = sub->mdiArea())
                        a->setActiveSubWindow(sub);
                    WindowPlacement::cameBackTo(sub);
                } else if (event->type() == QEvent::HideToParent && !sub->isHidden()) {
                    sub->hide();
                }
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    using QObject::QObject;
    QSet<QObject*> delivering_;
};

// A child window opens within the area's visible part: one laid out for a larger screen (or for a main
// window without a window manager's frame and panel) would otherwise run under the status bar, its lowest
// boxes and buttons out of reach. It is made smaller where its contents allow and moved up and left; one
// whose contents cannot shrink keeps its size, so that the area's scroll bars still reach all of it.
class FitOnFirstShow : public QObject {
public:
    static FitOnFirstShow* instance()
    {
        static FitOnFirstShow* f = new FitOnFirstShow(QCoreApplication::instance());
        return f;
    }

    static void fit(QMdiSubWindow* sub)
    {
        QMdiArea* area = sub ? sub->mdiArea() : nullptr;
        if (!area || !sub->isVisible() || sub->isMaximized() || sub->isMinimized())
            return;
        const QRect space = area->viewport()->rect();
        if (space.isEmpty())
            return;
        QRect r = sub->geometry();
        if (space.contains(r))
            return;
        // A form of a fixed size (its layout's constraint) is not cut to the area.
        QSize least = sub->minimumSize();
        if (const QWidget* form = sub->widget())
            least = least.expandedTo(form->minimumSize() + (sub->size() - form->size()));
        r.setSize(r.size().boundedTo(space.size()).expandedTo(least));
        r.moveLeft(std::max(space.left(), std::min(r.left(), space.right() + 1 - r.width())));
        r.moveTop(std::max(space.top(), std::min(r.top(), space.bottom() + 1 - r.height())));
        sub->setGeometry(r);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            watched->removeEventFilter(this);
            // Once the area has placed it and the form has sized itself.
            QPointer<QMdiSubWindow> sub = qobject_cast<QMdiSubWindow*>(watched);
            QTimer::singleShot(0, this, [sub] { fit(sub); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    using QObject::QObject;
};

// Who opened each child window of the area: the one that was active when it was first shown, or when the
// program brought it forward again. When the active child window closes, the focus goes back to its
// opener (or, when that has closed too, to the opener's opener), not to whichever window the area would
// pick by its own order.
class WindowOrder : public QObject {
public:
    static WindowOrder& instance()
    {
        static WindowOrder* w = new WindowOrder(QCoreApplication::instance());
        return *w;
    }

    void activated(QMdiSubWindow* sub)
    {
        if (sub && sub == current_)
            return;
        const QPointer<QMdiSubWindow> left = current_;
        const bool hadOne = haveCurrent_;
        const QList<QPointer<QMdiSubWindow>> back = chain_;
        if (sub) {
            if (!watch(sub))
                openers_[sub] = current_;
            current_ = sub;
            haveCurrent_ = true;
            chain_ = chainOf(sub);
        }
        // The area picks the next window while the one that closes is still on its way out: whether it
        // closed is known once its close has run, and only while nothing else has been activated since.
        const quint64 step = ++step_;
        if (hadOne && left != sub)
            QTimer::singleShot(0, this, [this, left, back, step] {
                if (step == step_)
                    handBack(left, back);
            });
    }

    // Another area (or none): what was known of the last one's windows goes.
    void reset()
    {
        openers_.clear();
        current_.clear();
        chain_.clear();
        haveCurrent_ = false;
        ++step_;
    }

    // The program is bringing `sub` forward while `from` is the active one.
    void broughtForward(QMdiSubWindow* sub, QMdiSubWindow* from)
    {
        if (!sub || !from || sub == from)
            return;
        watch(sub);
        openers_[sub] = from;
    }

private:
    using QObject::QObject;

    // Starts keeping the opener of a child window; false when it was kept already.
    bool watch(QMdiSubWindow* sub)
    {
        if (openers_.contains(sub))
            return true;
        openers_.insert(sub, {});
        connect(sub, &QObject::destroyed, this, [this, sub] { openers_.remove(sub); });
        return false;
    }

    QList<QPointer<QMdiSubWindow>> chainOf(QMdiSubWindow* sub) const
    {
        QList<QPointer<QMdiSubWindow>> chain;
        QSet<QMdiSubWindow*> seen{sub};
        for (QMdiSubWindow* o = openers_.value(sub); o && !seen.contains(o); o = openers_.value(o)) {
            chain << o;
            seen.insert(o);
        }
        return chain;
    }

    void handBack(const QPointer<QMdiSubWindow>& left, const QList<QPointer<QMdiSubWindow>>& back)
    {
        const bool closed = !left || left->isHidden() || !left->widget() || left->widget()->isHidden();
        if (!closed)
            return;
        for (const QPointer<QMdiSubWindow>& to : back) {
            if (!to || !to->isVisible() || !to->widget() || to->widget()->isHidden() || !to->mdiArea())
                continue;
            if (to->mdiArea()->activeSubWindow() != to) {
                to->mdiArea()->setActiveSubWindow(to);
                WindowPlacement::cameBackTo(to);
            }
            return;
        }
    }

    QHash<QMdiSubWindow*, QPointer<QMdiSubWindow>> openers_;
    QPointer<QMdiSubWindow> current_;
    QList<QPointer<QMdiSubWindow>> chain_;
    bool haveCurrent_ = false;
    quint64 step_ = 0;
};

} // namespace

QWidget* Forms::lookup(const std::type_info& type)
{
    auto& r = registry();
    auto it = r.find(std::type_index(type));
    if (it == r.end())
        return nullptr;
    if (!it->second.form) {
        r.erase(it);
        return nullptr;
    }
    return it->second.form;
}

void Forms::adopt(const std::type_info& type, QWidget* form, bool mdiChild)
{
    static quint64 counter = 0;
    form->setAttribute(Qt::WA_DeleteOnClose);
    Entry e;
    e.form = form;
    e.raw = form;
    e.order = ++counter;
    if (mdiChild && area()) {
        e.subWindow = area()->addSubWindow(form);
        e.subWindow->installEventFilter(FitOnFirstShow::instance());
    }
    registry()[std::type_index(type)] = e;
    form->installEventFilter(CloseWatcher::instance());
    // After the form's own key preview, so the shared keys come first.
    KeyboardAccess::install();
    QObject::connect(form, &QObject::destroyed, CloseWatcher::instance(), [form] { forget(form); });
}

void Forms::showForm(QWidget* form)
{
    if (!form)
        return;
    if (QMdiSubWindow* sub = subWindowOf(form)) {
        if (QMdiArea* a = sub->mdiArea())
            WindowOrder::instance().broughtForward(sub, a->activeSubWindow());
        form->show();
        sub->show();
        if (QMdiArea* a = sub->mdiArea())
            a->setActiveSubWindow(sub);
        WindowPlacement::cameBackTo(sub);
        return;
    }
    WindowPlacement::keepOver(form);
    form->show();
    form->raise();
    form->activateWindow();
}

void Forms::showModal(QWidget* form, QWidget* caller)
{
    if (!form)
        return;
    if (subWindowOf(form)) {
        showForm(form);
        return;
    }
    QPointer<QWidget> back = caller ? caller : QApplication::focusWidget();
    if (back && back->window() == form)
        back = nullptr;
    form->setWindowModality(Qt::ApplicationModal);
    WindowPlacement::keepOver(form, back ? back->window() : nullptr);
    form->show();
    form->raise();
    form->activateWindow();
    if (!form->property("torvikFocusReturn").toBool()) {
        form->setProperty("torvikFocusReturn", true);
        QObject::connect(form, &QObject::destroyed, CloseWatcher::instance(), [back] { WindowPlacement::FocusReturn::giveBack(back); });
    }
}

QList<QWidget*> Forms::openForms()
{
    std::vector<std::pair<quint64, QWidget*>> ordered;
    for (const auto& [type, e] : registry())
        if (e.form)
            ordered.emplace_back(e.order, e.form.data());
    std::sort(ordered.begin(), ordered.end());
    QList<QWidget*> out;
    for (const auto& [order, form] : ordered)
        out << form;
    return out;
}

bool Forms::closeAll()
{
    // All at once: the forms drop their pending edits instead of asking about them.
    const bool before = gClosingAllForms;
    gClosingAllForms = true;
    bool all = true;
    const QList<QWidget*> forms = openForms();
    for (auto it = forms.rbegin(); it != forms.rend(); ++it) {
        QPointer<QWidget> form(*it);
        if (form && !form->close())
            all = false;
    }
    gClosingAllForms = before;
    return all;
}

QMdiSubWindow* Forms::subWindowOf(const QWidget* form)
{
    for (const auto& [type, e] : registry())
        if (e.form == form)
            return e.subWindow;
    return nullptr;
}

void Forms::setMdiArea(QMdiArea* a)
{
    if (area() == a)
        return;
    if (area())
        QObject::disconnect(area(), &QMdiArea::subWindowActivated, CloseWatcher::instance(), nullptr);
    area() = a;
    WindowOrder::instance().reset();
    if (!a)
        return;
    QObject::connect(a, &QMdiArea::subWindowActivated, CloseWatcher::instance(), [](QMdiSubWindow* sub) {
        WindowOrder::instance().activated(sub);
        static QPointer<QMdiSubWindow> last;
        const bool cameBack = sub && last && sub != last && sub->property("torvikActivated").toBool();
        if (sub) {
            sub->setProperty("torvikActivated", true);
            last = sub;
        }
        QWidget* form = cameBack ? sub->widget() : nullptr;
        if (form && form->metaObject()->indexOfMethod("showStored()") >= 0)
            QMetaObject::invokeMethod(form, "showStored", Qt::QueuedConnection);
    });
}

QMdiArea* Forms::mdiArea()
{
    return area();
}
