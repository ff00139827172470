// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <QStringView>
#include <cstdint>
#include <vector>

// A report page read back as what a sheet shows: text blocks (the company, the title, the as-of line,
// a label), tables and their rows of cells, each with the class the template gave it. It is read from
// the page the template engine wrote, so paper and screen show the same figures from one template.
namespace SheetRows {

enum class Body : std::uint8_t { Report, Document, Labels5160, Labels5161, Labels5162 };
// Check: a check begins (its face at the top of its sheet, the stub below it).
enum class ItemKind : std::uint8_t { Text, Table, Row, FormBreak, Check };
enum class TextClass : std::uint8_t { Plain, Company, Title, AsOf, Caption, Label, Heading };
enum class TableClass : std::uint8_t { Plain, Head, Lines, Totals };
enum class RowClass : std::uint8_t { Body, Head, Group, Sub, Grand };
enum class CellClass : std::uint8_t { Text, Num, Label };

// A line of a cell's text that starts with this character is a caption (small, above its value).
constexpr char16_t kCaptionMark = 0x0001;

struct Cell {
    std::uint32_t start = 0; // into the row's text
    std::uint32_t length = 0;
    CellClass cls = CellClass::Text;
    std::uint8_t colspan = 1;
    float width = 0; // of its widest line in the sheet's unit, once measured
};

struct Item {
    ItemKind kind = ItemKind::Text;
    std::uint8_t cls = 0; // TextClass, TableClass or RowClass by kind
    std::uint16_t cellCount = 0;
    std::uint32_t firstCell = 0; // into the document's cells
    std::uint32_t table = 0;     // a row's table: the index of its Table item
    QString text;                // a text block's lines (LF between), or a row's cells one after another
    TextClass textClass() const { return TextClass(cls); }
    TableClass tableClass() const { return TableClass(cls); }
    RowClass rowClass() const { return RowClass(cls); }
};

struct Document {
    Body body = Body::Report;
    std::vector<Item> items;
    std::vector<Cell> cells;

    QStringView cellText(const Item& row, int i) const
    {
        const Cell& c = cells[row.firstCell + std::uint32_t(i)];
        return QStringView(row.text).mid(c.start, c.length);
    }
    const Cell& cell(const Item& row, int i) const { return cells[row.firstCell + std::uint32_t(i)]; }
    // Appends `other` (the next page of the same report), leaving out what a page repeats of the one
    // before: the table's head.
    void append(Document&& other);
};

// Reads one page of a report (its HTML as the engine wrote it).
Document read(const QString& html);

// A cell's or block's text as a reader sees it: captions unmarked, the lines joined by a space.
QString plain(QStringView text);

} // namespace SheetRows
