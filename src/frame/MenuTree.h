// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <vector>

// The main window's menu tree, fixed at build time: every menu, submenu, item and separator in order.
namespace MenuTree {

struct Node {
    enum Kind { Menu, Submenu, Item, Separator };
    Kind kind;
    int depth;           // 0 menu bar, 1 in a menu, 2 in a submenu
    const char* name;    // the entry's objectName
    const char* caption; // "&" marks the access key
    const char* shortcut = "";
    bool checked = false;    // a check mark at start
    const char* report = ""; // a plain report item: its template in Reports/
};

const std::vector<Node>& nodes();

} // namespace MenuTree
