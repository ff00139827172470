// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "companydata/ListPlaces.h"

#include <QRegularExpression>
#include <map>

namespace ListPlaces {

namespace {

// Tells where the entries of a list are made, from a fixed map of table name to window caption and
// menu path. A list statement goes through tableOf to get its table, of turns that into a Place,
// and note, madeIn and whereMade word it for the user. A table outside the map gets the Setup
// Checklist place held here, and the wording functions recognise that fallback by its window
// caption alone, so no mapped window may share it.
const Place& checklist()
{
    static const Place p{QStringLiteral("Setup Checklist"), QStringLiteral("Setup > Checklist")};
    return p;
}

const std::map<QString, Place>& places()
{
    static const std::map<QString, Place> places{
        {QStringLiteral("LIST Shipping Methods"), {QStringLiteral("Ship Methods"), QStringLiteral("Setup > Ship Methods")}},
        {QStringLiteral("LIST Payment Terms"), {QStringLiteral("Payment Terms"), QStringLiteral("Setup > Payment > Payment Terms")}},
        {QStringLiteral("LIST Payment Methods"), {QStringLiteral("Payment Methods"), QStringLiteral("Setup > Payment > Payment Methods")}},
        {QStringLiteral("EMP Employees"), {QStringLiteral("Employee Setup"), QStringLiteral("Setup > Employee Types > Employee Setup")}},
        {QStringLiteral("SYS Tax Group"), {QStringLiteral("Tax Group"), QStringLiteral("Setup > Tax > Tax Group")}},
        {QStringLiteral("LIST Vendor Types"), {QStringLiteral("Vendor Types"), QStringLiteral("Setup > Vendors > Vendor Types")}},
        {QStringLiteral("LIST Customer Types"), {QStringLiteral("Customer Types"), QStringLiteral("Setup > Customers > Customer Types")}},
        {QStringLiteral("LIST Credit Cards"), {QStringLiteral("Credit Cards"), QStringLiteral("Setup > Payment > Credit Cards")}},
        {QStringLiteral("LIST Employee Types"), {QStringLiteral("Employee Types"), QStringLiteral("Setup > Employee Types > Employee")}},
        {QStringLiteral("LIST Item Categories"),
         {QStringLiteral("Item Categories"), QStringLiteral("Setup > Inventory > Item Categories")}},
        {QStringLiteral("LIST Item Types"), {QStringLiteral("Item Types"), QStringLiteral("Setup > Inventory > Item Types")}},
        {QStringLiteral("LIST Project Types"), {QStringLiteral("Project Types"), QStringLiteral("Setup > Projects > Project Types")}},
    };
    return places;
}

} // namespace

// The match is exact, case included; an empty name, as tableOf gives when it finds nothing, ends
// at the checklist.
Place of(const QString& table)
{
    const auto it = places().find(table);
    return it != places().end() ? it->second : checklist();
}

QString note(const Place& place)
{
    return place.window == checklist().window ? QStringLiteral("See the Setup Checklist") : QStringLiteral("Add in ") + place.window;
}

QString madeIn(const Place& place)
{
    return place.window == checklist().window
               ? QStringLiteral("the Setup Checklist (%1) names the window that fills it").arg(place.menuPath)
               : QStringLiteral("its entries are made in %1 (%2)").arg(place.window, place.menuPath);
}

QString whereMade(const Place& place)
{
    return QStringLiteral("The list is empty: ") + madeIn(place) + QLatin1Char('.');
}

// The map is sorted by table name, so the places come in that order and not in the order written
// above: Employee Setup (EMP) first, Tax Group (SYS) after the LIST tables.
QList<Place> all()
{
    QList<Place> list;
    for (const auto& [table, place] : places())
        list << place;
    return list << checklist();
}

// Takes the first FROM followed by a bracketed name. The keyword matches in either case, but the
// name keeps its spelling; a table without brackets yields an empty string.
QString tableOf(const QString& listSql)
{
    static const QRegularExpression from(QStringLiteral("\\bFROM\\s+\\[([^\\]]+)\\]"), QRegularExpression::CaseInsensitiveOption);
    return from.match(listSql).captured(1);
}

} // namespace ListPlaces
