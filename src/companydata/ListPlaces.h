// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QList>
#include <QString>

// Where the entries of a list box's list are made: the window that keeps the table the list is read
// from, by its caption and its place in the menus.
namespace ListPlaces {

struct Place {
    QString window;   // "Ship Methods"
    QString menuPath; // "Setup > Ship Methods"
};

// The place of a table's entries; the Setup Checklist, which names the window, for a table without one.
Place of(const QString& table);
// What an empty list box shows, short enough for a narrow box: "Add in Ship Methods" (for the Setup
// Checklist: "See the Setup Checklist"); and the whole of it, for its tool tip and messages.
QString note(const Place& place);
QString whereMade(const Place& place);
// The same after a list's name: "its entries are made in Ship Methods (Setup > Ship Methods)".
QString madeIn(const Place& place);
// Every place named, the Setup Checklist's last.
QList<Place> all();
// The table a list statement reads ("SELECT [LIST SHIP Method] FROM [LIST Shipping Methods]").
QString tableOf(const QString& listSql);

} // namespace ListPlaces
