// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/SheetLayout.h"

#include "reports/SheetGlyphs.h"
#include "reports/SheetThreads.h"

#include <QColor>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>

using namespace SheetRows;

namespace {

// Tenths of a point: 720 an inch.
constexpr float kInch = 720;
// Twice this is added to a cell's measured text width to give its column's width, and taken off
// again where text is fitted, so all places must use the same figure.
constexpr float kPadX = 40;     // a cell's room left and right (report.css: 6px)
constexpr float kPadY = 15;     // above and below its text
constexpr float kHeadPadY = 30; // a column head's
constexpr float kGroupTop = 70; // a group's heading stands off the rows before it
// A text column that is naturally narrower than this keeps its natural width as its least. The
// scale in arrangeColumns and the narrowing in narrowTextColumns both count with it and must
// agree.
constexpr float kMinTextColumn = 700;
// Left under a text block, except one that ends the title, which gets kTitleGap.
constexpr float kBlockGap = 30;
constexpr float kTitleGap = 100; // under the as-of line
constexpr float kTableGap = 100; // above a document's lines and totals
// Kept free at the bottom of the printable area, so that no item but one taller than a sheet runs
// into the page number.
constexpr float kFooterRoom = 160;
constexpr float kCheckFace = 3.5f * 720; // a voucher check's face: the top third of a Letter sheet

// The length of the per-thread arrays below, which are indexed by the value of a Font: a new font
// needs this raised and a size added at its own place in font().
constexpr int kFontCount = 11;

// Lengths are tenths of a point from the sheet's corner. The gap stands between columns only: the
// labels of a column touch one another.
struct LabelSheet {
    int columns;
    int rows;
    float width;
    float height;
    float left;
    float top;
    float gap;
};

// Avery's sheets: where their labels are (report.css draws the same on screen).
LabelSheet labelSheet(Body body)
{
    // The 5160 sheet is the default. Its labels end at 0.19 + 3 x 2.625 + 2 x 0.125 = 8.315 inches
    // from the left edge.
    switch (body) {
    case Body::Labels5161: return {2, 10, 4.0f * kInch, 1.0f * kInch, 0.19f * kInch, 0.5f * kInch, 0.125f * kInch};
    case Body::Labels5162: return {2, 7, 4.0f * kInch, 1.333f * kInch, 0.19f * kInch, 0.83f * kInch, 0.125f * kInch};
    default: return {3, 10, 2.625f * kInch, 1.0f * kInch, 0.19f * kInch, 0.5f * kInch, 0.125f * kInch};
    }
}

// The caption mark is one leading character that selects the font and must be neither measured nor
// drawn. The answer is a view into the caller's text, which has to outlive it.
QStringView withoutMark(QStringView line)
{
    return line.startsWith(QChar(kCaptionMark)) ? line.mid(1) : line;
}

} // namespace

// Found once for the whole process; the initialisation of a static local is guarded, so threads
// may ask for it at the same time.
QString SheetLayout::family()
{
    // The one font of the sheets, embedded in every PDF file: DejaVu Sans covers the scripts a company
    // stores, and comes with the program's packages.
    static const QString name = [] {
        const QString wanted = QStringLiteral("DejaVu Sans");
        // The files are loaded only when the system does not offer the family already, and a file
        // that is absent is passed over.
        if (!QFontDatabase::families().contains(wanted))
            for (const char* file :
                 {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"})
                if (QFile::exists(QString::fromLatin1(file)))
                    QFontDatabase::addApplicationFont(QString::fromLatin1(file));
        // Asked again, because loading may have failed: the sheets then use the application's
        // default family.
        return QFontDatabase::families().contains(wanted) ? wanted : QFont().family();
    }();
    return name;
}

// The reference stays valid until the calling thread ends, and must not be handed to another
// thread.
const QFont& SheetLayout::font(Font f)
{
    // A font is not shared between threads: each thread that lays sheets out has its own.
    static thread_local const std::array<QFont, kFontCount> fonts = [] {
        std::array<QFont, kFontCount> out;
        // Size and boldness in the order of the Font values. A size is in tenths of a point like
        // every length here, so 85 is 8.5 points.
        const std::array<std::pair<int, bool>, kFontCount> sizes = {{{85, false},
                                                                     {85, true},
                                                                     {80, true},
                                                                     {120, true},
                                                                     {140, true},
                                                                     {170, true},
                                                                     {80, false},
                                                                     {65, false},
                                                                     {90, false},
                                                                     {110, true},
                                                                     {75, false}}};
        for (int i = 0; i < kFontCount; ++i) {
            QFont font(family());
            // In pixels, because draw() scales the painter until one unit is a tenth of a point; a
            // size in points would be converted by the device's resolution as well.
            font.setPixelSize(sizes[size_t(i)].first);
            font.setBold(sizes[size_t(i)].second);
            // Hinting would fit the advances to the pixels of one size, and widths measured here
            // would no longer hold at the resolution the sheet is drawn in.
            font.setHintingPreference(QFont::PreferNoHinting);
            out[size_t(i)] = font;
        }
        return out;
    }();
    return fonts[size_t(f)];
}

namespace {

// The cache goes by `index` alone and does not look at the font again, so the two must belong
// together. The entry is optional because QFontMetricsF has no default constructor.
const QFontMetricsF& metricsOf(const QFont& f, int index)
{
    static thread_local std::array<std::optional<QFontMetricsF>, kFontCount> metrics;
    auto& m = metrics[size_t(index)];
    if (!m)
        m.emplace(f);
    return *m;
}

} // namespace

const QFontMetricsF& SheetLayout::metrics(Font f)
{
    return metricsOf(font(f), int(f));
}

// The cache also holds the run being gathered, shared by everything the thread draws in this font.
// Whoever adds glyphs must take them before other code draws in the same font, or they come out
// with that code's text and pen.
SheetGlyphs& SheetLayout::glyphs(Font f)
{
    static thread_local std::array<std::unique_ptr<SheetGlyphs>, kFontCount> caches;
    auto& cache = caches[size_t(f)];
    if (!cache)
        cache = std::make_unique<SheetGlyphs>(font(f));
    return *cache;
}

// Measuring, wrapping, row heights and drawing all choose the font here; a different choice in one
// of them would make the text miss its width or height. A caption line has its own font in every
// class of row.
SheetLayout::Font SheetLayout::cellFont(RowClass row, bool captionLine)
{
    if (captionLine)
        return Font::Caption;
    switch (row) {
    case RowClass::Head: return Font::Head;
    case RowClass::Group:
    case RowClass::Sub:
    case RowClass::Grand: return Font::Bold;
    default: return Font::Body;
    }
}

// Used by both textHeight and drawText, so that the room kept and the text drawn agree.
SheetLayout::Font SheetLayout::textFont(TextClass cls) const
{
    switch (cls) {
    case TextClass::Company: return Font::Company;
    case TextClass::Title: return isDocument() ? Font::DocumentTitle : Font::Title;
    case TextClass::AsOf: return Font::AsOf;
    case TextClass::Caption: return Font::Caption;
    case TextClass::Label: return Font::Label;
    case TextClass::Heading: return Font::Heading;
    default: return Font::Body;
    }
}

// Turns the page's points into tenths. A Letter sheet of 612 by 792 points with margins of 36
// gives a left edge of 360, a width of 5400 and a height of 7200.
SheetLayout::SheetLayout(const Document& document, const QPageLayout& page) : doc_(document)
{
    const QRectF full = page.fullRect(QPageLayout::Point);
    const QMarginsF margins = page.margins(QPageLayout::Point);
    sheet_ = full.size() * 10;
    left_ = float(margins.left() * 10);
    top_ = float(margins.top() * 10);
    width_ = float((full.width() - margins.left() - margins.right()) * 10);
    height_ = float((full.height() - margins.top() - margins.bottom()) * 10);
}

// Stores in each cell the width of its widest line, without padding. arrangeColumns, cellLines,
// isOneLine and drawRow read that width, so this has to run before the sheets are arranged.
void SheetLayout::measure(Document& document)
{
    for (const Item& row : document.items) {
        if (row.kind != ItemKind::Row)
            continue;
        // A row keeps the texts of its cells end to end, and a cell knows only its length in
        // UTF-16 units: `start` must move on for every cell, empty ones too.
        const Utf16 rowText(row.text);
        std::uint32_t start = 0;
        for (int i = 0; i < row.cellCount; ++i) {
            Cell& cell = document.cells[row.firstCell + std::uint32_t(i)];
            const QStringView text = rowText.mid(start, cell.length);
            start += cell.length;
            float widest = 0;
            // Line by line, without a list of them: a journal has nine million cells, nearly all of one line.
            for (qsizetype from = 0;;) {
                // For "ab\ncd" the first pass takes "ab" and goes on at 3; the second finds no
                // further break, takes "cd" and ends. An empty cell is one empty line of width 0.
                const qsizetype end = text.indexOf(u'\n', from);
                const QStringView line = text.mid(from, end < 0 ? text.size() - from : end - from);
                const bool caption = line.startsWith(QChar(kCaptionMark));
                const Font f = cellFont(row.rowClass(), caption);
                // Drawn by its glyphs where it can be (drawRow), and measured the same way.
                widest = std::max(widest, advance(withoutMark(line), f));
                if (end < 0)
                    break;
                from = end + 1;
            }
            cell.width = widest;
        }
    }
}

bool SheetLayout::isLabels() const
{
    return doc_.body == Body::Labels5160 || doc_.body == Body::Labels5161 || doc_.body == Body::Labels5162;
}

// Clears the earlier result first, so it can be called again. The order matters: the heights
// depend on where text wraps, which depends on the columns and the scale, and the sheets are cut
// by the heights.
void SheetLayout::arrange(int workers)
{
    workers_ = workers;
    placed_.clear();
    // Each item is placed once at most: a vector left to grow held up to twice that (25 MB for the
    // million rows of a journal).
    placed_.reserve(doc_.items.size());
    sheets_.clear();
    title_.clear();
    titleHeight_ = 0;
    // Labels have fixed places, so neither columns nor heights are worked out for them.
    if (isLabels()) {
        arrangeLabels();
        return;
    }
    arrangeColumns();
    measureHeights();
    if (isDocument())
        arrangeDocument();
    else
        arrangeReport();
}

void SheetLayout::measureHeights()
{
    // Each item's height on its own, several threads at once: the sheets are then cut in one pass.
    heights_.assign(doc_.items.size(), 0);
    const size_t count = doc_.items.size();
    // One thread for each 20,000 items, at least one and at most `workers_`: 50,000 items take
    // two, a million items with eight workers take eight. The inner max keeps the upper bound of
    // clamp from falling below the lower.
    const size_t threads = std::clamp<size_t>(count / 20000, 1, size_t(std::max(workers_, 1)));
    // Each part fills its own stretch of heights_, which has its full size already, so no lock is
    // needed: 10 items in 3 parts are 0-2, 3-5 and 6-9. The columns and the scale are only read
    // meanwhile.
    SheetThreads::forEach(int(threads), int(threads), [this, count, threads](int part) {
        const auto t = size_t(part);
        for (size_t i = count * t / threads; i < count * (t + 1) / threads; ++i)
            heights_[i] = itemHeight(std::uint32_t(i));
    });
}

namespace {

// Narrows the text columns of `widths` to `room` in all: each in proportion to its width, except that
// none goes below the lesser of its width and kMinTextColumn; those that would keep that least and the
// others share what is left in proportion. Columns that are not text keep their widths.
void narrowTextColumns(std::vector<float>& widths, const std::vector<bool>& text, float room)
{
    // Widths of 3000, 1000 and 500 in a room of 2200: the first share is 0.49, which would take
    // the last two under their leasts of 700 and 500, so they are held there. The 1000 left goes
    // to the first column, and the sum is 2200.
    std::vector<bool> atLeast(widths.size(), false);
    // A pass that holds another column changes the share of the rest, so it is worked out again.
    // Columns are never released, so the loop ends after at most one pass a column and one more.
    for (;;) {
        float least = 0; // of the columns held at their least
        float free = 0;  // the natural widths of the others
        for (size_t c = 0; c < widths.size(); ++c) {
            if (!text[c])
                continue;
            if (atLeast[c])
                least += std::min(widths[c], kMinTextColumn);
            else
                free += widths[c];
        }
        // Nothing left for the free columns gives a share of 0, which holds them at their least in
        // this pass: the sum is then more than `room`.
        const float share = free > 0 ? std::max(0.0f, room - least) / free : 0;
        bool more = false;
        for (size_t c = 0; c < widths.size(); ++c)
            if (text[c] && !atLeast[c] && widths[c] * share < std::min(widths[c], kMinTextColumn)) {
                atLeast[c] = true;
                more = true;
            }
        if (more)
            continue;
        // The widths change only here, once the set of held columns is settled; the passes before
        // need the natural ones.
        for (size_t c = 0; c < widths.size(); ++c)
            if (text[c])
                widths[c] = atLeast[c] ? std::min(widths[c], kMinTextColumn) : widths[c] * share;
        return;
    }
}

// Narrows the figure columns of `widths` whose heads are wider than their figures, toward
// the wider of the figures (`body`) and the head's longest word (`headWord`), by up to `over` in all, each
// by its share of what they can give. Answers how much they gave.
float narrowFigureHeads(std::vector<float>& widths, const std::vector<bool>& text, const std::vector<float>& body,
                        const std::vector<float>& headWord, float over)
{
    // `body` and `headWord` include the padding, as the widths do. Columns of 1200 and 900 that
    // need 700 and 850 have a slack of 500 + 50 = 550; to save 220 they give 200 and 20.
    float slack = 0;
    for (size_t c = 0; c < widths.size(); ++c)
        if (!text[c])
            slack += std::max(0.0f, widths[c] - std::max(body[c], headWord[c]));
    const float given = std::min(over, slack);
    // Also keeps the division below from a slack of 0, when no head is wider than it must be.
    if (given <= 0)
        return 0;
    for (size_t c = 0; c < widths.size(); ++c)
        if (!text[c])
            widths[c] -= std::max(0.0f, widths[c] - std::max(body[c], headWord[c])) * given / slack;
    return given;
}

std::vector<QStringView> breakableWords(QStringView text);

} // namespace

// Works in passes over the document: the natural widths of every table, then one scale for all of
// them, then the column edges of each table in that scale. Last it lists the head rows of each
// table, which the sheets repeat.
void SheetLayout::arrangeColumns()
{
    // What the rows of one table ask for, gathered before any width is decided. The three vectors
    // by column grow together.
    struct Natural {
        std::vector<float> width;
        std::vector<bool> text;           // a column that may be narrowed (its text wraps)
        std::vector<float> body;          // its widest cell below the heads
        std::vector<std::uint32_t> heads; // the table's head rows
    };
    // Keyed by the index of the table's own item, which is also what a row holds in `table`.
    std::map<std::uint32_t, Natural> natural;
    // The table of the rows before, looked up again only when the rows change tables (a map's
    // elements stay where they are).
    Natural* last = nullptr;
    std::uint32_t lastTable = 0;
    for (std::uint32_t i = 0; i < doc_.items.size(); ++i) {
        const Item& it = doc_.items[i];
        if (it.kind == ItemKind::Table) {
            // Makes the entry even for a table without rows, which then gets empty columns.
            natural[i];
            continue;
        }
        if (it.kind != ItemKind::Row)
            continue;
        if (!last || it.table != lastTable) {
            last = &natural[it.table];
            lastTable = it.table;
        }
        Natural& n = *last;
        const bool head = it.rowClass() == RowClass::Head;
        if (head)
            n.heads.push_back(i);
        size_t column = 0;
        for (int c = 0; c < it.cellCount; ++c) {
            const Cell& cell = doc_.cell(it, c);
            const size_t end = column + cell.colspan;
            // Rows may differ in their number of columns, so the table grows to the longest. A new
            // column counts as text until a figure is met in it.
            if (n.width.size() < end) {
                n.width.resize(end, 0);
                n.text.resize(end, true);
                n.body.resize(end, 0);
            }
            // A cell over several columns widens none of them; its text wraps in what they come
            // to. A head cell widens its column but does not decide whether it is one of text,
            // since figures can stand under a head of text.
            if (cell.colspan == 1) {
                n.width[column] = std::max(n.width[column], cell.width + 2 * kPadX);
                if (!head)
                    n.body[column] = std::max(n.body[column], cell.width + 2 * kPadX);
                if (cell.cls != CellClass::Text && !head)
                    n.text[column] = false;
            }
            column = end;
        }
    }
    // A table wider than the sheet even with its text columns narrowed is drawn smaller, all of it.
    scale_ = 1;
    // Adds up the narrowest each table can be: text columns at their least, figures at their
    // natural width.
    for (const auto& [table, n] : natural) {
        float least = 0;
        for (size_t c = 0; c < n.width.size(); ++c)
            least += n.text[c] ? std::min(n.width[c], kMinTextColumn) : n.width[c];
        const TableClass cls = doc_.items[table].tableClass();
        // Totals get only 0.4 of the sheet's width, so what they need is put in terms of the
        // whole: 2400 counts as 6000, and on a width of 5400 asks for a scale of 0.9.
        if (cls == TableClass::Totals)
            least /= 0.4f;
        // The table that needs the most sets the scale for all. A head table has no say, since its
        // columns are equal parts of the width whatever they hold.
        if (least > width_ && cls != TableClass::Head)
            scale_ = std::min(scale_, width_ / least);
    }
    // From here on lengths are in the scaled space, which draw() multiplies by scale_: at 0.9 a
    // width of 5400 gives 6000 to lay out in.
    const float area = width_ / scale_;
    const float left = left_ / scale_;
    columns_.clear();
    for (auto& [table, n] : natural) {
        Columns cols;
        const TableClass cls = doc_.items[table].tableClass();
        std::vector<float> w = n.width;
        // Without a column there is nothing to share out, and the divisions below need at least
        // one.
        if (w.empty()) {
            columns_[table] = cols;
            continue;
        }
        float x0 = left;
        float span = area;
        // Totals stand at the right, in the last 0.4 of the width.
        if (cls == TableClass::Totals) {
            x0 = left + 0.6f * area;
            span = 0.4f * area;
        }
        if (cls == TableClass::Head) {
            std::fill(w.begin(), w.end(), span / float(w.size()));
            cols.equal = true;
        } else {
            // Only the figure columns give room in the first step below, so `textTotal` still
            // holds in the second.
            float total = 0;
            float textTotal = 0;
            for (size_t c = 0; c < w.size(); ++c) {
                total += w[c];
                if (n.text[c])
                    textTotal += w[c];
            }
            if (total > span) {
                // A figure column's head wraps before a text column does: a line of text ("Applied to
                // INV 120000") stays one line where the heads of the figures beside it can give the room.
                total -= narrowFigureHeads(w, n.text, n.body, headWords(n.heads, w.size()), total - span);
            }
            // Still too wide: the text columns are given what the figure columns leave.
            if (total > span) {
                // Narrow the text columns to what the sheet leaves them, together: a column in
                // proportion to its width, none below its least (the scale above makes room for those).
                narrowTextColumns(w, n.text, std::max(0.0f, span - (total - textTotal)));
            } else if (total < span) {
                // The table fills the sheet's width, as on screen: the extra goes to the text columns.
                const float extra = span - total;
                // In proportion to their widths: with 900 over, text columns of 1000 and 2000 gain
                // 300 and 600. A table of figures alone shares it evenly instead.
                if (textTotal > 0) {
                    for (size_t c = 0; c < w.size(); ++c)
                        if (n.text[c])
                            w[c] += extra * w[c] / textTotal;
                } else {
                    for (float& x : w)
                        x += extra / float(w.size());
                }
            }
        }
        // Edges, one more than the columns: column c lies between x[c] and x[c + 1].
        cols.x.resize(w.size() + 1);
        cols.x[0] = x0;
        for (size_t c = 0; c < w.size(); ++c)
            cols.x[c + 1] = cols.x[c] + w[c];
        columns_[table] = std::move(cols);
    }
    // In the order of the document, which is the order the heads are measured and drawn in.
    heads_.clear();
    for (std::uint32_t i = 0; i < doc_.items.size(); ++i) {
        const Item& it = doc_.items[i];
        if (it.kind == ItemKind::Row && it.rowClass() == RowClass::Head)
            heads_[it.table].push_back(i);
    }
}

namespace {

// The text cut where a line may break: at a space, except the space of a document number ("INV
// 120000", "CM 12"), whose number stays with its kind so that it is read and found as one.
std::vector<QStringView> breakableWords(QStringView text)
{
    // "Applied to INV 120000" gives "Applied", "to" and "INV 120000". Two spaces together give an
    // empty word, so joining the words with spaces restores the text.
    std::vector<QStringView> words;
    qsizetype start = 0;
    // Goes one past the end, so that the end closes the last word as a space would; an empty text
    // gives one empty word.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != u' ')
            continue;
        // The rule looks only at a letter before the space and a digit after it, so "June 30"
        // stays together too.
        const bool number = i + 1 < text.size() && text[i + 1].isDigit() && i > start && text[i - 1].isLetter();
        if (i < text.size() && number)
            continue;
        words.push_back(text.mid(start, i - start));
        start = i + 1;
    }
    return words;
}

} // namespace

// The least width, padding included, at which each column's heads still wrap between words. Cells
// over several columns are passed over, as in the natural widths.
std::vector<float> SheetLayout::headWords(const std::vector<std::uint32_t>& heads, size_t columns) const
{
    std::vector<float> widest(columns, 0);
    for (const std::uint32_t i : heads) {
        const Item& row = doc_.items[i];
        const Utf16 rowText(row.text);
        size_t column = 0;
        std::uint32_t start = 0;
        // The step reads the length of the cell just done, so `start` must be moved before the
        // counter is.
        for (int c = 0; c < row.cellCount && column < columns; start += doc_.cell(row, c).length, ++c) {
            const Cell& cell = doc_.cell(row, c);
            if (cell.colspan == 1)
                for (const QStringView line : rowText.mid(start, cell.length).split(u'\n')) {
                    const bool caption = line.startsWith(QChar(kCaptionMark));
                    for (const QStringView word : breakableWords(withoutMark(line)))
                        widest[column] = std::max(widest[column], advance(word, cellFont(row.rowClass(), caption)) + 2 * kPadX);
                }
            column += cell.colspan;
        }
    }
    return widest;
}

// The one measure of text for the layout. It prefers the glyphs, as drawing does, and falls back
// to the metrics for the same strings that drawing leaves to drawText, so a line is as wide on the
// sheet as it was measured.
float SheetLayout::advance(QStringView text, Font f)
{
    if (const std::optional<float> byGlyphs = glyphs(f).width(text))
        return *byGlyphs;
    return float(metrics(f).horizontalAdvance(text.toString()));
}

// The caller sets the pen, and must have drawn whatever the font's run already held: take() gives
// all of it. The glyphs carry their own positions, so the run is drawn at the origin. The
// painter's font is changed only for text that needs shaping.
void SheetLayout::drawLine(QPainter& p, QStringView text, Font f, QPointF at)
{
    SheetGlyphs& run = glyphs(f);
    if (run.add(text, at)) {
        p.drawGlyphRun(QPointF(0, 0), run.take());
        return;
    }
    p.setFont(font(f));
    p.drawText(at, text.toString());
}

// Fills each line with as many words as fit. There is at least one line in the answer, an empty
// one for empty text, so that blank lines keep their height.
QStringList SheetLayout::wrapped(QStringView text, Font f, float width)
{
    QStringList lines;
    QString line;
    for (const QStringView word : breakableWords(text)) {
        const QString candidate = line.isEmpty() ? word.toString() : line + u' ' + word.toString();
        // The first word of a line is taken whatever its width; the loop below cuts it if it must.
        if (line.isEmpty() || advance(candidate, f) <= width) {
            line = candidate;
        } else {
            lines << line;
            line = word.toString();
        }
        // A word wider than the column is cut where it must be.
        while (line.size() > 1 && advance(line, f) > width) {
            qsizetype fit = line.size() - 1;
            while (fit > 1 && advance(QStringView(line).left(fit), f) > width)
                --fit;
            lines << line.left(fit);
            line = line.mid(fit);
        }
    }
    lines << line;
    return lines;
}

// Answers the left edge of the cell and sets `right` to its right one. `column` is carried from
// cell to cell: the caller starts it at 0 and goes through the row in order, skipping none, since
// the spans before a cell decide where it begins.
float SheetLayout::cellLeft(const Item& row, int cell, int& column, float& right) const
{
    const auto it = columns_.find(row.table);
    static const Columns none;
    const Columns& cols = it == columns_.end() ? none : it->second;
    const int count = int(cols.x.size()) - 1;
    // A table without columns gives the cell the whole width.
    if (count <= 0) {
        right = (left_ + width_) / scale_;
        return left_ / scale_;
    }
    // Kept within the table's edges, and at least one column wide. In a table of three columns a
    // cell at column 1 with a span of 2 lies between x[1] and x[3].
    const int from = std::min(column, count - 1);
    const int to = std::min(column + int(doc_.cell(row, cell).colspan), count);
    column += doc_.cell(row, cell).colspan;
    right = cols.x[size_t(std::max(to, from + 1))];
    return cols.x[size_t(from)];
}

// The lines of a cell as rowHeight counts them and drawRow draws them. Every part of a wrapped
// caption gets the mark again, because the callers tell its font by it.
std::vector<QString> SheetLayout::cellLines(const Item& row, int cell, float width) const
{
    std::vector<QString> out;
    const Cell& c = doc_.cell(row, cell);
    const QString text = doc_.cellText(row, cell);
    // The half unit allows for rounding: the edges are sums of floats, and a cell that set its
    // column's width could otherwise seem too wide for it and wrap. Label cells do not wrap at
    // all.
    const bool wraps = c.width > width + 0.5f && c.cls != CellClass::Label;
    for (const QStringView line : QStringView(text).split(u'\n')) {
        const bool caption = line.startsWith(QChar(kCaptionMark));
        if (!wraps) {
            out.push_back(line.toString());
            continue;
        }
        for (const QString& part : wrapped(withoutMark(line), cellFont(row.rowClass(), caption), width))
            out.push_back(caption ? QChar(kCaptionMark) + part : part);
    }
    return out;
}

// Spares most cells the list of lines. The test of the width must stay the same as in cellLines,
// or a cell would be measured one way and drawn another.
bool SheetLayout::isOneLine(const Cell& c, QStringView text, float width)
{
    if (c.width > width + 0.5f && c.cls != CellClass::Label)
        return false;
    return !text.contains(u'\n') && !text.startsWith(QChar(kCaptionMark));
}

// The tallest cell decides. The padding and the room over a group added here are what drawRow
// leaves above and below the text, so the two change together.
float SheetLayout::rowHeight(const Item& row) const
{
    // The least is one line of the row's font, so a row of empty cells still has a height.
    auto tallest = float(metrics(cellFont(row.rowClass(), false)).lineSpacing());
    const Utf16 rowText(row.text);
    int column = 0;
    std::uint32_t start = 0;
    for (int c = 0; c < row.cellCount; start += doc_.cell(row, c).length, ++c) {
        float right = 0;
        const float left = cellLeft(row, c, column, right);
        if (isOneLine(doc_.cell(row, c), rowText.mid(start, doc_.cell(row, c).length), right - left - 2 * kPadX))
            continue; // most cells: a line of the row's font
        float h = 0;
        for (const QString& line : cellLines(row, c, right - left - 2 * kPadX)) {
            const bool caption = line.startsWith(QChar(kCaptionMark));
            h += float(metrics(cellFont(row.rowClass(), caption)).lineSpacing());
        }
        tallest = std::max(tallest, h);
    }
    const float pad = row.rowClass() == RowClass::Head ? 2 * kHeadPadY : 2 * kPadY;
    return tallest + pad + (row.rowClass() == RowClass::Group ? kGroupTop : 0);
}

// Wraps at the same width as drawText, so the lines counted are the lines drawn.
float SheetLayout::textHeight(const Item& text) const
{
    const Font f = textFont(text.textClass());
    const float width = width_ / scale_;
    int lines = 0;
    const Utf16 wide(text.text);
    for (const QStringView line : wide.view().split(u'\n'))
        lines += int(wrapped(line, f, width).size());
    // A report's title block ends with its as-of line, a document's with its title.
    const bool endsTitle = text.textClass() == TextClass::AsOf || (text.textClass() == TextClass::Title && isDocument());
    const float gap = endsTitle ? kTitleGap : kBlockGap;
    return float(lines) * float(metrics(f).lineSpacing()) + gap;
}

// Reads only what arrangeColumns has settled, and changes nothing, since several threads call it
// at once. The gap of a table counts in documents alone: a report does not place its table items.
float SheetLayout::itemHeight(std::uint32_t index) const
{
    const Item& it = doc_.items[index];
    switch (it.kind) {
    case ItemKind::Row: return rowHeight(it);
    case ItemKind::Text: return textHeight(it);
    case ItemKind::Table: return it.tableClass() == TableClass::Lines || it.tableClass() == TableClass::Totals ? kTableGap : 0;
    default: return 0;
    }
}

// The room that the repeated heads take at the top of a sheet; none for a negative index or a
// table without heads.
float SheetLayout::headHeight(std::int64_t table) const
{
    if (table < 0)
        return 0;
    const auto it = heads_.find(std::uint32_t(table));
    float h = 0;
    if (it != heads_.end())
        for (const std::uint32_t row : it->second)
            h += rowHeight(doc_.items[row]);
    return h;
}

// Begins an empty sheet and sets y_ below what draw() puts at its top: the title and the heads.
// The items of a sheet are those placed from `first` on, so they must be placed before the next
// sheet begins.
void SheetLayout::newSheet(std::int64_t headTable)
{
    Sheet s;
    s.first = std::uint32_t(placed_.size());
    // A table without head rows counts as none, so draw() can look the heads up without a test.
    s.headTable = headTable >= 0 && heads_.count(std::uint32_t(headTable)) ? headTable : -1;
    sheets_.push_back(s);
    y_ = top_ / scale_ + titleHeight_ + headHeight(s.headTable);
}

// Cuts a report into sheets that each open with the title block and, where one goes on, the heads
// of the table. The title's height must be known before the first sheet is begun.
void SheetLayout::arrangeReport()
{
    // The title block: the company, the title and the as-of lines the report opens with.
    std::uint32_t i = 0;
    for (; i < doc_.items.size(); ++i) {
        const Item& it = doc_.items[i];
        const bool titleText = it.kind == ItemKind::Text
                               && (it.textClass() == TextClass::Company || it.textClass() == TextClass::Title
                                   || it.textClass() == TextClass::AsOf);
        if (!titleText)
            break;
        title_.push_back(i);
        titleHeight_ += textHeight(it);
    }
    // In the scaled space, like y_ and the heights: with a top of 360, a height of 7200 and a
    // scale of 0.9 it is 7400 / 0.9, about 8222.
    const float bottom = (top_ + height_ - kFooterRoom) / scale_;
    std::int64_t table = -1;
    newSheet(-1);
    for (; i < doc_.items.size(); ++i) {
        const Item& it = doc_.items[i];
        Sheet* sheet = &sheets_.back();
        // Breaks on a sheet that is still empty do nothing, so two together leave no blank sheet.
        if (it.kind == ItemKind::FormBreak) {
            if (sheet->count > 0)
                newSheet(-1);
            continue;
        }
        if (it.kind == ItemKind::Table) {
            table = i;
            // At the top of a sheet the table's heads become the sheet's own. A table that begins
            // further down has its head rows placed like other rows, because the test below finds
            // another table, or none, in `headTable`.
            if (sheet->count == 0 && sheet->headTable < 0) {
                sheet->headTable = heads_.count(i) ? std::int64_t(i) : -1;
                y_ += headHeight(sheet->headTable);
            }
            continue;
        }
        if (it.kind == ItemKind::Row && it.rowClass() == RowClass::Head && std::int64_t(it.table) == sheet->headTable)
            continue; // the sheet's own column heads
        const float h = heights_[i];
        float need = h;
        // A group's heading goes with its first line.
        if (it.kind == ItemKind::Row && it.rowClass() == RowClass::Group && i + 1 < doc_.items.size()
            && doc_.items[i + 1].kind == ItemKind::Row)
            need += heights_[i + 1];
        // An item taller than a sheet is placed on an empty one all the same; without the test of
        // the count it would only add sheet after sheet.
        if (y_ + need > bottom && sheet->count > 0) {
            newSheet(it.kind == ItemKind::Row ? std::int64_t(it.table) : table);
            // Adding a sheet may move the others in memory, so the pointer is taken again.
            sheet = &sheets_.back();
        }
        placed_.push_back({i, y_, h});
        ++sheet->count;
        y_ += h;
    }
    // Done last, since each sheet shows how many there are. A report without items still has one
    // sheet, 1 of 1.
    for (size_t s = 0; s < sheets_.size(); ++s) {
        sheets_[s].number = int(s) + 1;
        sheets_[s].of = int(sheets_.size());
    }
}

// Cuts a batch of documents or checks into forms, each beginning on a new sheet and numbered by
// itself. There is no repeated title: the heads of a table are repeated only on the sheets it runs
// on to.
void SheetLayout::arrangeDocument()
{
    const float bottom = (top_ + height_ - kFooterRoom) / scale_;
    size_t formFirst = 0;
    bool seenLines = false;
    bool formOpen = false;
    bool check = false;
    std::int64_t table = -1;
    // Numbers the sheets from `formFirst` to the last, so it must run before the next form adds
    // its own. A form of one sheet gets a total of 0, which leaves its footer out; one of three
    // gets 1 of 3 to 3 of 3.
    auto number = [&] {
        const int count = int(sheets_.size() - formFirst);
        for (size_t s = formFirst; s < sheets_.size(); ++s) {
            sheets_[s].number = int(s - formFirst) + 1;
            sheets_[s].of = count > 1 ? count : 0;
        }
    };
    auto startForm = [&] {
        if (formOpen)
            number();
        formFirst = sheets_.size();
        newSheet(-1);
        formOpen = true;
        seenLines = false;
        table = -1;
    };
    for (std::uint32_t i = 0; i < doc_.items.size(); ++i) {
        const Item& it = doc_.items[i];
        if (it.kind == ItemKind::FormBreak) {
            // A form whose last sheet is empty stays open and takes the items that follow.
            if (formOpen && sheets_.back().count > 0) {
                number();
                formOpen = false;
            }
            continue;
        }
        // The next document begins where a head follows a document's lines.
        const bool head = (it.kind == ItemKind::Text && (it.textClass() == TextClass::Company || it.textClass() == TextClass::Title))
                          || (it.kind == ItemKind::Table && it.tableClass() == TableClass::Head);
        // Begins a new form unless the current one is still a single empty sheet. The mark itself
        // is not placed; it lasts until a later item begins another form.
        if (it.kind == ItemKind::Check) {
            if (!formOpen || sheets_.back().count > 0 || sheets_.size() > formFirst + 1)
                startForm();
            check = true;
            continue;
        }
        if (!formOpen || (head && seenLines)) {
            startForm();
            check = false;
        }
        Sheet* sheet = &sheets_.back();
        // A check's face fills the top of its sheet, where a preprinted check form has it; its stub
        // begins below, at the same place on every check.
        if (check && it.kind == ItemKind::Table && it.tableClass() == TableClass::Lines && sheets_.size() == formFirst + 1)
            y_ = std::max(y_, kCheckFace / scale_);
        if (it.kind == ItemKind::Table) {
            table = i;
            if (it.tableClass() == TableClass::Lines || it.tableClass() == TableClass::Totals)
                seenLines = true;
        }
        // `headTable` is set only where a table's row began the sheet after a full one, so on the
        // table's first sheet the head rows are placed as rows.
        if (it.kind == ItemKind::Row && it.rowClass() == RowClass::Head && std::int64_t(it.table) == sheet->headTable)
            continue;
        const float h = heights_[i];
        // As in a report, an item too tall for any sheet is placed on an empty one.
        if (y_ + h > bottom && sheet->count > 0) {
            newSheet(it.kind == ItemKind::Row ? std::int64_t(it.table) : -1);
            sheet = &sheets_.back();
        }
        placed_.push_back({i, y_, h});
        ++sheet->count;
        y_ += h;
    }
    if (formOpen)
        number();
    // A document without items still has a sheet to draw.
    if (sheets_.empty())
        newSheet(-1);
}

// Places each label by number, not by height: `y` holds its place on the sheet, from 0, which
// drawLabels turns into a column and a row. With 30 to a sheet the 31st label is place 0 of the
// second. Other items are left out.
void SheetLayout::arrangeLabels()
{
    const LabelSheet ls = labelSheet(doc_.body);
    const std::uint32_t perSheet = std::uint32_t(ls.columns * ls.rows);
    for (std::uint32_t i = 0; i < doc_.items.size(); ++i) {
        const Item& it = doc_.items[i];
        if (it.kind != ItemKind::Text || it.textClass() != TextClass::Label)
            continue;
        if (sheets_.empty() || sheets_.back().count == perSheet)
            newSheet(-1);
        placed_.push_back({i, float(sheets_.back().count), ls.height});
        ++sheets_.back().count;
    }
    if (sheets_.empty())
        newSheet(-1);
    for (size_t s = 0; s < sheets_.size(); ++s) {
        sheets_[s].number = int(s) + 1;
        sheets_[s].of = 0; // a label sheet has no room for a number
    }
}

// One-line cells are gathered into one run of glyphs and drawn together; any other cell first has
// the run drawn, then draws itself. The rules come last, from the left edge of the first cell to
// the right edge of the last.
void SheetLayout::drawRow(QPainter& p, const Item& row, float y, float height) const
{
    const RowClass cls = row.rowClass();
    const float top = y + (cls == RowClass::Group ? kGroupTop : 0) + (cls == RowClass::Head ? kHeadPadY : kPadY);
    int column = 0;
    float rowLeft = 0;
    float rowRight = 0;
    // -1 means that the painter's font is not known, and `grey` that its pen may not be black;
    // both save setting again what is already set.
    int currentFont = -1;
    bool grey = true;
    // The row's one-line cells, one after another, as one run of glyphs.
    const Font runFont = cellFont(cls, false);
    SheetGlyphs& run = glyphs(runFont);
    const float baseline = top + float(metrics(runFont).ascent());
    const Utf16 rowText(row.text);
    // Drawn before a cell drawn otherwise, so that the sheet's text stays in the cells' order.
    auto drawRun = [&] {
        if (run.empty())
            return;
        p.setPen(Qt::black);
        p.drawGlyphRun(QPointF(0, 0), run.take());
        grey = false;
    };
    std::uint32_t start = 0;
    for (int c = 0; c < row.cellCount; start += doc_.cell(row, c).length, ++c) {
        float right = 0;
        const float left = cellLeft(row, c, column, right);
        if (c == 0)
            rowLeft = left;
        rowRight = right;
        const Cell& cell = doc_.cell(row, c);
        const bool num = cell.cls == CellClass::Num;
        if (isOneLine(cell, rowText.mid(start, cell.length), right - left - 2 * kPadX)) {
            // The common case, drawn from the row's text as it is.
            if (cell.length == 0)
                continue;
            // Figures end at the right edge less the padding, by the width measured before.
            const float x = num ? right - kPadX - cell.width : left + kPadX;
            if (run.add(rowText.mid(start, cell.length), QPointF(x, baseline)))
                continue;
            drawRun();
            const Font f = runFont;
            const QString text = rowText.mid(start, cell.length).toString();
            if (currentFont != int(f)) {
                p.setFont(font(f));
                currentFont = int(f);
            }
            if (grey) {
                p.setPen(Qt::black);
                grey = false;
            }
            p.drawText(QPointF(x, baseline), text);
            continue;
        }
        // Needed for more than the order: the lines below may use the same font and so the same
        // run, and would draw the waiting glyphs in their own pen.
        drawRun();
        // The lines drawn below may leave another font and a grey pen in the painter.
        currentFont = -1;
        grey = true;
        float lineY = top;
        for (const QString& line : cellLines(row, c, right - left - 2 * kPadX)) {
            const bool caption = line.startsWith(QChar(kCaptionMark));
            const Font f = cellFont(cls, caption);
            const QFontMetricsF& m = metrics(f);
            const QString text = caption ? line.mid(1) : line;
            if (!text.isEmpty()) {
                p.setPen(caption ? QColor(0x44, 0x44, 0x44) : QColor(Qt::black));
                // Each line of a figure cell is set to the right by its own width, since the
                // cell's width is that of its widest line.
                const float x = num ? right - kPadX - advance(text, f) : left + kPadX;
                drawLine(p, text, f, QPointF(x, lineY + m.ascent()));
            }
            lineY += float(m.lineSpacing());
        }
    }
    // Whatever is still waiting must be drawn here, or it would stay in the thread's cache and
    // come out with a later row.
    drawRun();
    // The rules report.css draws over and under the rows.
    auto rule = [&](float at, float width, const QColor& color) {
        p.setPen(QPen(color, width, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(rowLeft, at), QPointF(rowRight, at));
    };
    switch (cls) {
    case RowClass::Head: rule(y + height - 7.5f, 15, Qt::black); break;
    case RowClass::Group: rule(y + height - 5, 10, QColor(0x99, 0x99, 0x99)); break;
    case RowClass::Sub: rule(y + 5, 10, Qt::black); break;
    case RowClass::Grand:
        rule(y + 7.5f, 15, Qt::black);
        // A report's grand total has a double rule beneath it, 12.5 apart, within the row's own
        // height.
        if (!isDocument()) {
            rule(y + height - 25, 7.5f, Qt::black);
            rule(y + height - 5, 7.5f, Qt::black);
        }
        break;
    default: break;
    }
}

// Wraps and steps down exactly as textHeight counted. The gap under the text is left by the place
// of the next item.
void SheetLayout::drawText(QPainter& p, const Item& text, float y) const
{
    const Font f = textFont(text.textClass());
    const QFontMetricsF& m = metrics(f);
    const float left = left_ / scale_;
    const float width = width_ / scale_;
    Qt::Alignment align = Qt::AlignLeft;
    switch (text.textClass()) {
    case TextClass::Company: align = isDocument() ? Qt::AlignLeft : Qt::AlignHCenter; break;
    case TextClass::Title: align = isDocument() ? Qt::AlignRight : Qt::AlignHCenter; break;
    case TextClass::AsOf: align = Qt::AlignHCenter; break;
    default: break;
    }
    p.setPen(text.textClass() == TextClass::Caption ? QColor(0x44, 0x44, 0x44) : QColor(Qt::black));
    float lineY = y;
    const Utf16 wide(text.text);
    for (const QStringView source : wide.view().split(u'\n')) {
        for (const QString& line : wrapped(source, f, width)) {
            const float w = advance(line, f);
            // A line of 2000 centred in a width of 6000 begins 2000 from the left edge.
            const float x = align == Qt::AlignHCenter ? left + (width - w) / 2 : align == Qt::AlignRight ? left + width - w : left;
            if (!line.isEmpty())
                drawLine(p, line, f, QPointF(x, lineY + m.ascent()));
            lineY += float(m.lineSpacing());
        }
    }
}

// Labels go across the sheet first, then down: with three columns, place 4 is the second label of
// the second row. Lengths here are not scaled, because the labels must meet the printed sheet.
void SheetLayout::drawLabels(QPainter& p, const Sheet& sheet) const
{
    const LabelSheet ls = labelSheet(doc_.body);
    const Font f = Font::Label;
    const QFontMetricsF& m = metrics(f);
    p.setFont(font(f));
    p.setPen(Qt::black);
    constexpr float padX = 0.15f * kInch;
    constexpr float padY = 0.08f * kInch;
    for (std::uint32_t k = 0; k < sheet.count; ++k) {
        const Placed& pl = placed_[sheet.first + k];
        const int index = int(pl.y);
        const float x = ls.left + float(index % ls.columns) * (ls.width + ls.gap);
        const int row = index / ls.columns;
        const float y = ls.top + float(row) * ls.height;
        // Each label is clipped to its own area, as its lines are not wrapped and a long one would
        // run into the next label. The restore takes the clip away again.
        p.save();
        p.setClipRect(QRectF(x, y, ls.width, ls.height));
        float lineY = y + padY;
        const Utf16 wide(doc_.items[pl.item].text);
        for (const QStringView line : wide.view().split(u'\n')) {
            if (!line.isEmpty())
                p.drawText(QPointF(x + padX, lineY + m.ascent()), line.toString());
            lineY += float(m.lineSpacing());
        }
        p.restore();
    }
}

// A total of 0 means no number: labels and documents of one sheet have none.
void SheetLayout::drawFooter(QPainter& p, const Sheet& sheet) const
{
    if (sheet.of <= 0)
        return;
    const QString text = QStringLiteral("Page %1 of %2").arg(sheet.number).arg(sheet.of);
    const QFontMetricsF& m = metrics(Font::Footer);
    p.setPen(Qt::black);
    const float left = left_ / scale_;
    const float width = width_ / scale_;
    // The line rests on the bottom of the printable area, within the room that kFooterRoom keeps
    // free.
    const float baseline = (top_ + height_) / scale_ - float(m.descent());
    drawLine(p, text, Font::Footer, QPointF(left + (width - advance(text, Font::Footer)) / 2, baseline));
}

// Changes nothing in the layout and restores the painter's state. `index` must be that of an
// arranged sheet; it is not checked.
void SheetLayout::draw(QPainter& p, int index, double dpi) const
{
    const Sheet& sheet = sheets_[size_t(index)];
    p.save();
    // The painter's origin is the printable area's corner: the sheet is drawn from the sheet's own.
    p.scale(dpi / 720.0, dpi / 720.0);
    // After the first scale, so the margins are in tenths of a point; at 300 dpi, 720 units are
    // 300 pixels.
    p.translate(-left_, -top_);
    if (isLabels()) {
        drawLabels(p, sheet);
        p.restore();
        return;
    }
    // After the move to the sheet's corner: positions were divided by scale_ when they were laid
    // out, so left_ / scale_ comes back to left_ here.
    p.scale(scale_, scale_);
    // The title and the heads are stacked again from the heights that newSheet added up, so they
    // end where the sheet's first item was placed. A document has no title items.
    float y = top_ / scale_;
    for (const std::uint32_t t : title_) {
        drawText(p, doc_.items[t], y);
        y += heights_[t];
    }
    if (sheet.headTable >= 0)
        for (const std::uint32_t row : heads_.at(std::uint32_t(sheet.headTable))) {
            const float h = rowHeight(doc_.items[row]);
            drawRow(p, doc_.items[row], y, h);
            y += h;
        }
    // Items of other kinds, such as a document's tables, only took up room and draw nothing.
    for (std::uint32_t k = 0; k < sheet.count; ++k) {
        const Placed& pl = placed_[sheet.first + k];
        const Item& it = doc_.items[pl.item];
        if (it.kind == ItemKind::Row)
            drawRow(p, it, pl.y, pl.height);
        else if (it.kind == ItemKind::Text)
            drawText(p, it, pl.y);
    }
    drawFooter(p, sheet);
    p.restore();
}

// Gives a sheet's text in the order draw() puts it there: title, repeated heads, items, page
// number. The cells of a row are joined by tabs, empty ones included, so the columns can still be
// told apart.
QStringList SheetLayout::sheetText(int index) const
{
    QStringList out;
    const Sheet& sheet = sheets_[size_t(index)];
    auto rowText = [this](const Item& row) {
        QStringList cells;
        for (int c = 0; c < row.cellCount; ++c)
            cells << plain(doc_.cellText(row, c));
        return cells.join(u'\t');
    };
    // A label sheet has neither a title nor heads.
    if (!isLabels()) {
        for (const std::uint32_t t : title_)
            out << plain(doc_.items[t].text);
        if (sheet.headTable >= 0)
            for (const std::uint32_t row : heads_.at(std::uint32_t(sheet.headTable)))
                out << rowText(doc_.items[row]);
    }
    for (std::uint32_t k = 0; k < sheet.count; ++k) {
        const Item& it = doc_.items[placed_[sheet.first + k].item];
        if (it.kind == ItemKind::Row)
            out << rowText(it);
        else if (it.kind == ItemKind::Text)
            out << plain(it.text);
    }
    // The same condition and wording as drawFooter, so the text has a page number just where the
    // sheet shows one.
    if (sheet.of > 0)
        out << QStringLiteral("Page %1 of %2").arg(sheet.number).arg(sheet.of);
    return out;
}
