// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QLatin1StringView>

// The classes a report template gives its page, blocks, tables, rows and cells, and what each means on
// paper. The viewer styles them from report.css; the sheet writer lays the same page out on sheets by
// them. A class a template uses is one of these: one that only styles the screen says so (screenOnly),
// and the sheet writer draws its element as it would without it.
namespace TemplateClasses {

// Where the class is given.
enum class Place { Body, Block, Table, Row, Cell };

struct Class {
    QLatin1StringView name;
    Place place;
    bool screenOnly; // styles the screen alone: paper shows the element as if unclassed
    const char* meaning;
};

inline constexpr Class kClasses[] = {
    {QLatin1StringView("document"), Place::Body, false,
     "A document (an invoice, an order, a check): the company on the left, the title large on the right; a rule or a "
     "page-break style starts the next document on a sheet of its own."},
    {QLatin1StringView("avery-5160"), Place::Body, false, "Mailing labels of 1 x 2 5/8 inches, three across and ten down a sheet."},
    {QLatin1StringView("avery-5161"), Place::Body, false, "Mailing labels of 1 x 4 inches, two across and ten down a sheet."},
    {QLatin1StringView("avery-5162"), Place::Body, false, "Mailing labels of 1 1/3 x 4 inches, two across and seven down a sheet."},
    {QLatin1StringView("labels"), Place::Body, true, "The screen lays the labels out in a grid; on paper the label size places them."},
    {QLatin1StringView("statement"), Place::Body, true,
     "The screen gives the figures one width; on paper each column takes its widest figure."},
    {QLatin1StringView("sheet"), Place::Block, true, "The screen's grid of labels; on paper the label size places them."},
    {QLatin1StringView("company"), Place::Block, false,
     "The company's name: large and bold, centred at the top (on the left on a document)."},
    {QLatin1StringView("asof"), Place::Block, false, "The line under the title that says as of when or for which period: small, centred."},
    {QLatin1StringView("caption"), Place::Block, false,
     "A small caption: in a cell, a line above its value (\"Bill To\", \"Date\"); on its own, a small line of text."},
    {QLatin1StringView("label"), Place::Block, false, "One mailing label: its lines as written, in the next place of the label sheet."},
    {QLatin1StringView("check"), Place::Block, false, "A check: its face at the top of a sheet of its own, the stub below it."},
    {QLatin1StringView("pager"), Place::Block, true, "The links between a split report's screen pages; left off paper."},
    {QLatin1StringView("head"), Place::Table, false, "A document's head: its address and reference boxes side by side."},
    {QLatin1StringView("lines"), Place::Table, false, "A document's lines, under its head."},
    {QLatin1StringView("totals"), Place::Table, false, "A document's totals, narrow on the right under its lines."},
    {QLatin1StringView("group"), Place::Row, false, "A group's heading row: bold, with space above and a rule below."},
    {QLatin1StringView("sub"), Place::Row, false, "A group's subtotal row: a rule above, bold."},
    {QLatin1StringView("grand"), Place::Row, false, "The grand total row: a rule above, bold, a double rule below (none on a document)."},
    {QLatin1StringView("num"), Place::Cell, false, "A figure: right-aligned in its column and never broken over lines."},
    {QLatin1StringView("label"), Place::Cell, false, "A cell whose lines are kept as written (an address)."},
};

// The class of that name given at that place, or null when no template class is so named.
inline const Class* find(QLatin1StringView name, Place place)
{
    for (const Class& c : kClasses)
        if (c.name == name && c.place == place)
            return &c;
    return nullptr;
}

} // namespace TemplateClasses
