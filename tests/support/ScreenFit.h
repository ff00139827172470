// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/ui/Forms.h"
#include "platform/ui/Messages.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRect>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <string>

// The room a 1280x800 screen leaves the main window's child windows: the main window maximized under a
// window manager's title bar and a desktop panel, its menu bar, tool bar and status bar.
inline constexpr QSize kLaptopRoom{1280, 656};
// The same on a 1920x1080 screen at scale 1.5: 1280x720 of the program's own pixels, the bars scaled too.
inline constexpr QSize kHighDensityRoom{1280, 576};

// The names of the controls of a child window of `area` that a user cannot reach without the area's own scroll bars:
// those that take the focus or a click and lie, wholly or in part, outside the area's visible part. A
// control inside a scroll area of the window counts by that scroll area, which brings it into sight.
inline std::string outOfReach(QMdiArea* area, QWidget* form)
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    QStringList out;
    QWidget* viewport = area->viewport();
    const QRect room = viewport->rect();
    for (QWidget* w : form->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(form) || (w->focusPolicy() == Qt::NoFocus && !qobject_cast<QAbstractButton*>(w)))
            continue;
        QWidget* judged = w;
        for (QWidget* p = w->parentWidget(); p && p != form; p = p->parentWidget())
            if (qobject_cast<QAbstractScrollArea*>(p))
                judged = p;
        const QRect at(judged->mapTo(viewport, QPoint(0, 0)), judged->size());
        if (!room.contains(at))
            out << (judged->objectName().isEmpty() ? QString::fromLatin1(judged->metaObject()->className()) : judged->objectName());
    }
    out.removeDuplicates();
    return out.join(QStringLiteral(", ")).toStdString();
}

// What outOfReach finds in each of the windows `open` makes (one after the other, each closed after),
// as "caption: names; ...", empty when every control of every window is within reach. What a window
// says as it opens is answered as its box would be left unanswered: that is not what is looked at.
inline std::string outOfReachOfEach(QMdiArea* area, const QList<std::function<QWidget*()>>& open)
{
    const Messages::Handler before = Messages::setHandler([](const Messages::Message& m) { return Messages::unchangedAnswer(m.buttons); });
    std::string out;
    for (const std::function<QWidget*()>& make : open) {
        QWidget* form = make();
        Forms::showForm(form);
        if (const std::string names = outOfReach(area, form); !names.empty())
            out += form->windowTitle().toStdString() + ": " + names + "; ";
        form->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    Messages::setHandler(before);
    return out;
}
