// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "reports/SheetRows.h"

#include <QFont>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <vector>

class QFontMetricsF;
class SheetGlyphs;
class QPainter;
class QPageLayout;

// Lays a report read as rows (SheetRows) out on sheets and draws a sheet with QPainter, the same for a
// PDF file and a printer. A table report repeats its title block and column heads on every sheet and
// keeps a group's heading with its first line; a document (invoice, statement, check) starts each of
// its forms on a sheet of its own; labels go to the fixed places of their label sheet.
// Lengths are in tenths of a point.
class SheetLayout {
public:
    struct Placed {
        std::uint32_t item = 0;
        float y = 0;
        float height = 0;
    };
    struct Sheet {
        std::uint32_t first = 0; // into placed()
        std::uint32_t count = 0;
        std::int64_t headTable = -1; // the table whose column heads head the sheet
        int number = 1;              // "Page n of N": n, and N (0: no number shown)
        int of = 0;
    };

    // Takes the document; `page` gives the sheet and its margins.
    SheetLayout(const SheetRows::Document& document, const QPageLayout& page);

    // Measures the widest line of each cell of `document`: the part of the work that may be done for
    // several pages of a report at once, before they are put together.
    static void measure(SheetRows::Document& document);

    // Lays the document out, on `workers` threads where it is long; after it the sheets are known.
    void arrange(int workers = 1);
    int sheetCount() const { return int(sheets_.size()); }
    const std::vector<Sheet>& sheets() const { return sheets_; }
    const std::vector<Placed>& placed() const { return placed_; }

    // Draws sheet `index` (from 0) with `painter`, which paints on a device of `dpi` dots an inch. The
    // painter's state is kept.
    void draw(QPainter& painter, int index, double dpi) const;

    // What sheet `index` shows, line by line and cell by cell in order (a row's cells with a tab
    // between): the text a reader of the sheet finds.
    QStringList sheetText(int index) const;

    // The fonts, as the sheets draw them.
    static QString family();

private:
    struct Columns {
        std::vector<float> x; // the left edge of each column and the right edge of the last
        bool equal = false;
    };
    enum class Font { Body, Bold, Head, Company, Title, DocumentTitle, AsOf, Caption, Label, Heading, Footer };
    static const QFont& font(Font f);
    static const QFontMetricsF& metrics(Font f);
    // The font's glyphs, for the text that needs no shaping (this thread's).
    static SheetGlyphs& glyphs(Font f);
    static Font cellFont(SheetRows::RowClass row, bool captionLine);
    Font textFont(SheetRows::TextClass cls) const;

    bool isDocument() const { return doc_.body == SheetRows::Body::Document; }
    bool isLabels() const;
    void arrangeColumns();
    void measureHeights();
    // Whether the cell `c`, of text `text`, is one line of its row's font within `width`.
    static bool isOneLine(const SheetRows::Cell& c, QStringView text, float width);
    float rowHeight(const SheetRows::Item& row) const;
    float textHeight(const SheetRows::Item& text) const;
    float itemHeight(std::uint32_t index) const;
    float headHeight(std::int64_t table) const;
    // The width of `text` in `f` as drawLine draws it: by its glyphs where it needs no shaping.
    static float advance(QStringView text, Font f);
    // The widest word of each of `columns` columns in the head rows `heads`, with the cell's room.
    std::vector<float> headWords(const std::vector<std::uint32_t>& heads, size_t columns) const;
    // Draws one line of `text` with its left end on the baseline at `at`, in the painter's pen.
    static void drawLine(QPainter& p, QStringView text, Font f, QPointF at);
    static QStringList wrapped(QStringView text, Font f, float width);
    std::vector<QString> cellLines(const SheetRows::Item& row, int cell, float width) const;
    void arrangeReport();
    void arrangeDocument();
    void arrangeLabels();
    void newSheet(std::int64_t headTable);
    void drawRow(QPainter& p, const SheetRows::Item& row, float y, float height) const;
    void drawText(QPainter& p, const SheetRows::Item& text, float y) const;
    void drawLabels(QPainter& p, const Sheet& sheet) const;
    void drawFooter(QPainter& p, const Sheet& sheet) const;
    float cellLeft(const SheetRows::Item& row, int cell, int& column, float& right) const;

    const SheetRows::Document& doc_;
    QSizeF sheet_;                                      // the whole sheet
    float left_ = 0, top_ = 0, width_ = 0, height_ = 0; // the printable area
    float scale_ = 1;                                   // below 1 when a table is wider than the sheet
    std::vector<std::uint32_t> title_;                  // the title block's items
    float titleHeight_ = 0;
    std::map<std::uint32_t, Columns> columns_;                  // by the item index of a table
    std::map<std::uint32_t, std::vector<std::uint32_t>> heads_; // the head rows of each table
    std::vector<float> heights_;                                // by item
    int workers_ = 1;
    std::vector<Placed> placed_;
    std::vector<Sheet> sheets_;
    float y_ = 0;
};
