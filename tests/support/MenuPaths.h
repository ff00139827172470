// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "frame/MenuTree.h"

#include <QHash>
#include <QString>
#include <QStringList>

// Each menu item's captions from the menu bar down to it, as a user follows them ("Setup > Accounting >
// Periods"), by the item's name.
inline QHash<QString, QString> menuItemPaths()
{
    QHash<QString, QString> paths;
    QStringList path;
    for (const MenuTree::Node& n : MenuTree::nodes()) {
        if (n.kind == MenuTree::Node::Separator)
            continue;
        path.resize(n.depth);
        path << QString::fromLatin1(n.caption).remove(QLatin1Char('&'));
        if (n.kind == MenuTree::Node::Item)
            paths.insert(QString::fromLatin1(n.name), path.join(QStringLiteral(" > ")));
    }
    return paths;
}
