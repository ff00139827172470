// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Drives a pick list that its opener shows modally: the test's part runs once the modal loop is up,
// and whatever dialog is still open afterwards is rejected, so a failing test never hangs.
#include "lookups/PickList.h"
#include "support/UiDriver.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>

namespace PickListDriver {

inline void whenOpens(const std::function<void(PickList&)>& user)
{
    QTimer::singleShot(0, [user] {
        if (auto* list = qobject_cast<PickList*>(QApplication::activeModalWidget()))
            user(*list);
        else
            ADD_FAILURE() << "No pick list is open";
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible())
                d->reject();
    });
}

// Types `startsWith` into the find box and selects the row it finds.
inline void findAndSelect(PickList& list, const QString& startsWith)
{
    UiDriver::typeInto(&list, QStringLiteral("txtFieldFind"), startsWith, UiDriver::Typing::Replace);
    UiDriver::click(&list, QStringLiteral("CmdSelect"));
}

// The list that `open` shows modally, as "<class> <title>" (empty: none); it is closed unchosen.
inline QString listShownBy(const std::function<void()>& open)
{
    QString shown;
    // The timer goes with the guard, so a list that never showed leaves nothing to fire in a later test.
    QObject guard;
    QTimer::singleShot(0, &guard, [&shown] {
        if (QWidget* list = QApplication::activeModalWidget())
            shown = QString::fromLatin1(list->metaObject()->className()) + QLatin1Char(' ') + list->windowTitle();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible())
                d->reject();
    });
    open();
    return shown;
}

} // namespace PickListDriver
