// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QList>
#include <QString>

class Database;

// An assembly's bill of materials flattened to what one build takes out of stock.
namespace Inventory_Module {

struct KitRow {
    QString assembly;    // the item built
    QString subAssembly; // the item directly above the component; "Main" for a direct component
    QString component;
    double quantity = 0; // how many of the component one assembly consumes along this way
    bool listed = true;  // false: the component is not in [INV Items] (a build of the assembly is refused)
    bool operator==(const KitRow&) const = default;
};

// How deep the contents are followed: the assembly itself is level 1, and an item met at this level is
// taken as it is, whatever its own contents.
inline constexpr int kDeepestLevel = 5;

// The flattening of one assembly from [INV KIT Items], as it stands now. A component is followed into
// its own contents only when it is a sub-assembly: of type "Assembly" and with contents of its own;
// every other item (an empty type included) is taken as it is. A component that is not in [INV Items]
// is a row of its own, not listed, so that a posting sees it and refuses. Quantities multiply down the
// levels and add up per (sub-assembly, component), so a part listed twice is consumed twice and nothing
// is counted twice. Rows in order of first meeting.
QList<KitRow> FlattenAssembly(Database& db, const QString& assemblyId);

// Refills [INV Kit Items 2] with the flattening of every item that has contents, in one transaction;
// components not in [INV Items] take no part there.
void FlattenAssemblies(Database& db);

} // namespace Inventory_Module
