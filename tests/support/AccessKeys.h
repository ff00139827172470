// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a window's buttons lack of their access keys: the keys two of them share, and the command
// buttons that no key reaches.
#include "platform/ui/KeyboardAccess.h"

#include <QAbstractButton>
#include <QHash>
#include <QPushButton>
#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <string>

namespace AccessKeys {

// The buttons of a window that share an access key, as "Alt+C: cmdAdd "&Cancel", cmdClose "&Close"".
inline QStringList clashesIn(QWidget* window)
{
    QHash<QKeySequence, QStringList> owners;
    for (QAbstractButton* b : KeyboardAccess::accessButtons(window))
        owners[KeyboardAccess::accessKeyOf(b)] << QStringLiteral("%1 \"%2\"").arg(b->objectName(), b->text());
    QStringList out;
    for (auto it = owners.cbegin(); it != owners.cend(); ++it)
        if (it.value().size() > 1)
            out << it.key().toString() + QStringLiteral(": ") + it.value().join(QStringLiteral(", "));
    return out;
}

// The shown command buttons of a window that no access key reaches, as "cmdPost "Post"; ...". A button
// of arrows (record navigation, moving between lists), a lookup and a list's refresh "R" (F5) are no
// command buttons.
inline std::string keylessIn(QWidget* window)
{
    QStringList out;
    for (QPushButton* b : window->findChildren<QPushButton*>()) {
        const QString text = b->text().trimmed();
        const bool words = std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); }) && text != QLatin1String("R");
        if (b->isVisible() && words && !b->isCheckable() && !KeyboardAccess::isLookupButton(b) && KeyboardAccess::accessScope(b) == window
            && KeyboardAccess::accessKeyOf(b).isEmpty())
            out << QStringLiteral("%1 \"%2\"").arg(b->objectName(), b->text());
    }
    out.sort();
    return out.join(QStringLiteral("; ")).toStdString();
}

} // namespace AccessKeys
