// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The template classes: each one of the list, fed through the sheet side, becomes what the list says it
// means on paper, and every class a shipped template uses is in the list.
#include "reports/TemplateClasses.h"
#include "reports/SheetRows.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <functional>
#include <gtest/gtest.h>

using namespace SheetRows;
using TemplateClasses::Place;

namespace {

// A page with the class given at its place, around one figure.
QString pageWith(const TemplateClasses::Class& c)
{
    // The page starts with five unclassed opening tags, and the switch below swaps exactly one of
    // them for a tag carrying the class. The rest of the markup stays the same, so any difference
    // between two pages of the same place comes from the class alone.
    const QString cls = QString(c.name);
    QString body = QStringLiteral("<body>"), block = QStringLiteral("<div>"), table = QStringLiteral("<table>"),
            row = QStringLiteral("<tr>"), cell = QStringLiteral("<td>");
    switch (c.place) {
    case Place::Body: body = QStringLiteral("<body class=\"%1\">").arg(cls); break;
    case Place::Block: block = QStringLiteral("<div class=\"%1\">").arg(cls); break;
    case Place::Table: table = QStringLiteral("<table class=\"%1\">").arg(cls); break;
    case Place::Row: row = QStringLiteral("<tr class=\"%1\">").arg(cls); break;
    case Place::Cell: cell = QStringLiteral("<td class=\"%1\">").arg(cls); break;
    }
    // Positions here are relied on by the helpers below. The company's div comes first, so the
    // block under test is the second text of the page, and the "Name" cell comes first, so the
    // cell under test has index 1 in its row.
    return QStringLiteral("<html>") + body + QStringLiteral("<div class=\"company\">Co</div>") + block + QStringLiteral("Text</div>")
           + table + row + QStringLiteral("<td>Name</td>") + cell + QStringLiteral("1.00</td></tr></table></body></html>");
}

// Returns a pointer into the document's own items, so it is good only as long as the document
// lives and its items are not changed. It is null when the document holds no item of that kind.
const Item* firstOf(const Document& d, ItemKind kind)
{
    for (const Item& i : d.items)
        if (i.kind == kind)
            return &i;
    return nullptr;
}

// The block the class was given to: the text block after the company's.
const Item* blockOf(const Document& d)
{
    int texts = 0;
    // The kind is tested before the count goes up, so only text items are counted. A page whose
    // second block did not become a text item yields null, which is why the expectations check the
    // result before reading it.
    for (const Item& i : d.items)
        if (i.kind == ItemKind::Text && ++texts == 2)
            return &i;
    return nullptr;
}

// The page built by pageWith has a single table row, so the first row item is the one that got the
// class.
const Item* rowOf(const Document& d)
{
    return firstOf(d, ItemKind::Row);
}

// What reading the page with the class gives that reading it without gives not.
struct Expected {
    const char* name;
    // The name alone does not identify a class: "label" is listed once for a block and once for a
    // cell, with a different meaning at each place.
    Place place;
    // Must be true for the page with the class and false for the same page without it. A condition
    // that holds for both pages proves nothing about the class and fails the test.
    std::function<bool(const Document&)> holds;
};

} // namespace

// Goes through the list of classes and reads two pages for each, one with the class and one with a
// neutral name in its place. A class with an entry in the table below must make its condition true
// on the first page only. A class without an entry must be screen-only and leave both documents
// alike.
TEST(TemplateClassesTest, EachClassBecomesWhatItMeansOnPaper)
{
    const std::vector<Expected> expected{
        {"document", Place::Body, [](const Document& d) { return d.body == Body::Document; }},
        {"avery-5160", Place::Body, [](const Document& d) { return d.body == Body::Labels5160; }},
        {"avery-5161", Place::Body, [](const Document& d) { return d.body == Body::Labels5161; }},
        {"avery-5162", Place::Body, [](const Document& d) { return d.body == Body::Labels5162; }},
        {"company", Place::Block, [](const Document& d) { return blockOf(d) && blockOf(d)->textClass() == TextClass::Company; }},
        {"asof", Place::Block, [](const Document& d) { return blockOf(d) && blockOf(d)->textClass() == TextClass::AsOf; }},
        {"caption", Place::Block, [](const Document& d) { return blockOf(d) && blockOf(d)->textClass() == TextClass::Caption; }},
        {"label", Place::Block, [](const Document& d) { return blockOf(d) && blockOf(d)->textClass() == TextClass::Label; }},
        {"check", Place::Block, [](const Document& d) { return firstOf(d, ItemKind::Check) != nullptr; }},
        {"head", Place::Table, [](const Document& d) { return firstOf(d, ItemKind::Table)->tableClass() == TableClass::Head; }},
        {"lines", Place::Table, [](const Document& d) { return firstOf(d, ItemKind::Table)->tableClass() == TableClass::Lines; }},
        {"totals", Place::Table, [](const Document& d) { return firstOf(d, ItemKind::Table)->tableClass() == TableClass::Totals; }},
        {"group", Place::Row, [](const Document& d) { return rowOf(d)->rowClass() == RowClass::Group; }},
        {"sub", Place::Row, [](const Document& d) { return rowOf(d)->rowClass() == RowClass::Sub; }},
        {"grand", Place::Row, [](const Document& d) { return rowOf(d)->rowClass() == RowClass::Grand; }},
        {"num", Place::Cell, [](const Document& d) { return d.cell(*rowOf(d), 1).cls == CellClass::Num; }},
        {"label", Place::Cell, [](const Document& d) { return d.cell(*rowOf(d), 1).cls == CellClass::Label; }},
        // Left off paper: the page's text has no trace of the block.
        {"pager", Place::Block, [](const Document& d) { return !blockOf(d) || plain(blockOf(d)->text) != QStringLiteral("Text"); }},
    };
    // The page read without the class: what a screen-only class must leave it, and what a class of
    // paper must change.
    auto sameAsPlain = [](const Document& d, const Document& plainDoc) {
        // The sizes are compared first so that the loops below can use one index for both
        // documents without running past the end of the shorter one.
        if (d.body != plainDoc.body || d.items.size() != plainDoc.items.size() || d.cells.size() != plainDoc.cells.size())
            return false;
        // Items are compared by kind, class and text. Cells are compared by class in the second
        // loop.
        for (size_t i = 0; i < d.items.size(); ++i)
            if (d.items[i].kind != plainDoc.items[i].kind || d.items[i].cls != plainDoc.items[i].cls
                || d.items[i].text != plainDoc.items[i].text)
                return false;
        for (size_t i = 0; i < d.cells.size(); ++i)
            if (d.cells[i].cls != plainDoc.cells[i].cls)
                return false;
        return true;
    };
    for (const TemplateClasses::Class& c : TemplateClasses::kClasses) {
        // The place is part of the trace because a failure for "label" would otherwise not tell
        // the block from the cell.
        SCOPED_TRACE(QString(c.name).toStdString() + " at place " + std::to_string(int(c.place)));
        EXPECT_NE(QString::fromUtf8(c.meaning).size(), 0);
        // The copy keeps the place and changes only the name, so both pages have a class attribute
        // on the same element. "plain" must therefore stay a name that means nothing to the reader
        // of the page.
        TemplateClasses::Class unclassed = c;
        unclassed.name = QLatin1StringView("plain");
        const Document with = read(pageWith(c));
        const Document without = read(pageWith(unclassed));
        // Both name and place have to match. For "label" at a cell the search passes over the
        // block entry of the same name and stops at the cell entry.
        const auto e = std::find_if(expected.begin(), expected.end(),
                                    [&](const Expected& x) { return c.name == QLatin1StringView(x.name) && c.place == x.place; });
        if (e != expected.end()) {
            EXPECT_TRUE(e->holds(with)) << "not what it means on paper";
            EXPECT_FALSE(e->holds(without)) << "the page says so without the class too";
            // A class with an entry has a meaning on paper, so it may not be marked screen-only.
            // The one exception is "pager", whose entry checks that its block is gone: the text
            // "Text" is found without the class and is not found with it.
            EXPECT_FALSE(c.screenOnly && c.name != QLatin1StringView("pager"));
        } else {
            // A new class of paper added to the list fails here until it gets an entry in the
            // table above.
            EXPECT_TRUE(c.screenOnly) << "a class of paper the test does not feed";
            EXPECT_TRUE(sameAsPlain(with, without)) << "a screen-only class changed the sheet";
        }
    }
}

// Every class a shipped template gives an element is in the list at that element's place.
TEST(TemplateClassesTest, EveryClassOfAShippedTemplateIsInTheList)
{
    const QDir reports(QCoreApplication::applicationDirPath() + QStringLiteral("/Reports"));
    const QStringList templates = reports.entryList({QStringLiteral("*.htm")}, QDir::Files);
    // Guards against a missing or half-filled Reports folder, with which the loop would have
    // little or nothing to check and still pass.
    ASSERT_GT(templates.size(), 50);
    // The first capture is the tag name and the second the attribute's whole value. The [^>] part
    // keeps a match inside one tag, so a class is never credited to an earlier element.
    static const QRegularExpression element(QStringLiteral("<([a-zA-Z][a-zA-Z0-9]*)\\b[^>]*?\\bclass\\s*=\\s*\"([^\"]*)\""));
    int seen = 0;
    for (const QString& name : templates) {
        QFile f(reports.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        const QString text = QString::fromUtf8(f.readAll());
        for (auto m = element.globalMatch(text); m.hasNext();) {
            const auto hit = m.next();
            const QString tag = hit.captured(1).toLower();
            // Header cells count as cells. Tags not named here, such as div or span, are looked up
            // as blocks.
            const Place place = tag == QLatin1String("body")                               ? Place::Body
                                : tag == QLatin1String("table")                            ? Place::Table
                                : tag == QLatin1String("tr")                               ? Place::Row
                                : tag == QLatin1String("td") || tag == QLatin1String("th") ? Place::Cell
                                                                                           : Place::Block;
            // One attribute may hold several classes, and each is looked up by itself: class="num
            // label" on a td makes two lookups at Place::Cell. Repeated spaces yield no empty
            // names.
            for (const QString& cls : hit.captured(2).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                ++seen;
                // The view passed to find refers to these bytes without owning them, so they are
                // kept in a local that outlives the call.
                const QByteArray latin = cls.toLatin1();
                EXPECT_NE(TemplateClasses::find(QLatin1StringView(latin), place), nullptr)
                    << name.toStdString() << ": class \"" << latin.toStdString() << "\" on <" << tag.toStdString() << ">";
            }
        }
    }
    // Shows that the pattern really matched, since a pattern that found nothing would leave no
    // lookup to fail.
    EXPECT_GT(seen, 500);
}
