// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/ReadOnlyLook.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

// The return value says whether the box is locked, and isBox says whether w is one of the three
// box kinds handled. Both are needed, since false alone could mean an editable box or no box at
// all.
bool readOnly(QWidget* w, bool* isBox)
{
    *isBox = true;
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->isReadOnly();
    if (auto* p = qobject_cast<QPlainTextEdit*>(w))
        return p->isReadOnly();
    if (auto* t = qobject_cast<QTextEdit*>(w))
        return t->isReadOnly();
    *isBox = false;
    return false;
}

class Look : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type t = event->type();
        // Polish comes before a widget is first shown, so a box locked beforehand gets its look
        // too.
        if (t != QEvent::ReadOnlyChange && t != QEvent::Polish)
            return false;
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w)
            return false;
        bool isBox = false;
        const bool locked = readOnly(w, &isBox);
        // A combo box's own line edit follows its combo box, not this rule.
        if (!isBox || (qobject_cast<QLineEdit*>(w) && w->parentWidget() && w->parentWidget()->inherits("QComboBox")))
            return false;
        const bool marked = w->property("torvikReadOnlyLook").toBool();
        // The property holds the look last applied. An ordinary box has none, which reads as
        // false, and so keeps its palette untouched.
        if (locked == marked)
            return false;
        QPalette p = w->palette();
        // The standard colours come from the parent, because the box's own Base may already have
        // been replaced by an earlier lock.
        const QPalette standard = w->parentWidget() ? w->parentWidget()->palette() : QApplication::palette(w);
        p.setColor(QPalette::Base, locked ? standard.color(QPalette::Window) : standard.color(QPalette::Base));
        w->setPalette(p);
        w->setProperty("torvikReadOnlyLook", locked);
        return false;
    }
};

} // namespace

namespace ReadOnlyLook {

void install()
{
    static Look* look = nullptr;
    // A second call would filter each event twice. Without an application the pointer stays null,
    // so a later call can still install.
    if (look || !qApp)
        return;
    look = new Look(qApp);
    qApp->installEventFilter(look);
}

} // namespace ReadOnlyLook
