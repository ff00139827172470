// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QAnyStringView>
#include <QString>
#include <QStringView>
#include <QVarLengthArray>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QIODevice;

// A report page as what a sheet shows: text blocks (the company, the title, the as-of line, a label),
// tables and their rows of cells, each with the class the template gave it. The template engine builds
// it beside the page it writes (Builder), so paper and screen show the same figures from one template;
// a page from elsewhere is read from its HTML.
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

// Eight bytes: a long report holds millions. A row's cells are its text one after another, so a cell
// starts where the one before it ends (Document::cellStart).
struct Cell {
    // The most characters a cell holds: some 80,000 lines where it wraps, more than a sheet shows of one row.
    static constexpr std::uint32_t kMostLength = (1U << 22) - 1;
    float width = 0; // of its widest line in the sheet's unit, once measured
    std::uint32_t length : 22 = 0;
    CellClass cls : 2 = CellClass::Text;
    std::uint32_t colspan : 8 = 1;
};
static_assert(sizeof(Cell) == 8);

struct Item {
    ItemKind kind = ItemKind::Text;
    std::uint8_t cls = 0; // TextClass, TableClass or RowClass by kind
    std::uint16_t cellCount = 0;
    std::uint32_t firstCell = 0; // into the document's cells
    std::uint32_t table = 0;     // a row's table: the index of its Table item
    // A text block's lines (LF between), or a row's cells one after another, where the document keeps
    // it: Latin-1 where each of its characters is one (nearly every row of a report), else UTF-16.
    QAnyStringView text;
    TextClass textClass() const { return TextClass(cls); }
    TableClass tableClass() const { return TableClass(cls); }
    RowClass rowClass() const { return RowClass(cls); }
};

// An item's text as UTF-16: itself, or widened on the stack where it is kept as Latin-1.
class Utf16 {
public:
    explicit Utf16(QAnyStringView text);
    Utf16(const Utf16&) = delete;
    Utf16& operator=(const Utf16&) = delete;
    QStringView view() const { return view_; }
    QStringView mid(std::uint32_t start, std::uint32_t length) const { return view_.mid(start, length); }

private:
    QVarLengthArray<char16_t, 256> wide_;
    QStringView view_;
};

struct Document {
    Body body = Body::Report;
    std::vector<Item> items;
    std::vector<Cell> cells;
    // What the items' texts are kept in, one block a page, written once and shared by the document's
    // copies. A report of a million rows held a string each, with its head and its allocation: a third
    // of its text again, twice the text where one byte a character holds it.
    std::vector<std::shared_ptr<const char16_t[]>> texts;

    // Where cell i starts in its row's text.
    std::uint32_t cellStart(const Item& row, int i) const
    {
        std::uint32_t start = 0;
        for (int k = 0; k < i; ++k)
            start += cells[row.firstCell + std::uint32_t(k)].length;
        return start;
    }
    QString cellText(const Item& row, int i) const
    {
        return Utf16(row.text).mid(cellStart(row, i), cells[row.firstCell + std::uint32_t(i)].length).toString();
    }
    const Cell& cell(const Item& row, int i) const { return cells[row.firstCell + std::uint32_t(i)]; }
    // Keeps `text[i]` as the text of item i, one block for all: a text block or head row that is the
    // same as one before it (the company, the title, the column heads every form repeats) is kept once.
    void keepTexts(const std::vector<QStringView>& text);
    // Appends `other` (the next page of the same report), leaving out what a page repeats of the one
    // before: the table's head.
    void append(Document&& other);
};

// Reads one page of a report (its HTML as the engine wrote it).
Document read(const QString& html);

// A page's document in a file of its own, beside its HTML page: written once, read without any HTML.
// `pageBytes` is the size of the HTML page it was built beside, so that a document left from an
// earlier page is not taken for the page's own. Answers false when the device refused the write.
bool save(const Document& doc, qint64 pageBytes, QIODevice& out);
// Reads the document of `file`, or nothing when there is none of a page of `pageBytes`.
std::optional<Document> load(const QString& file, qint64 pageBytes);
// How many items and cells the document of `file` holds (from its head alone), or nothing as load().
std::optional<std::pair<size_t, size_t>> counts(const QString& file, qint64 pageBytes);

// A piece of template text as the engine writes it: literal HTML, or the place of value `value` (its
// text given where the engine has no value of that number).
struct PieceText {
    QStringView text;
    int value = -1;
};
// The reader's steps for a piece of template, found once for every time it is written.
struct Piece;
std::shared_ptr<const Piece> compile(const std::vector<PieceText>& parts);

class Reader;
// Builds one page's document: its HTML fed as it goes (as read() would read it), or a compiled piece
// played with its values, which gives what feeding the piece's HTML gives.
class Builder {
public:
    Builder();
    ~Builder();
    Builder(Builder&&) noexcept;
    Builder& operator=(Builder&&) noexcept;
    void feed(QStringView html);
    void play(const Piece& piece, const QStringView* values, size_t count);
    // The page's document; the builder starts a new page.
    Document finish();

private:
    std::unique_ptr<Reader> reader_;
};

// What the engine wrote of one page, kept for a Builder to read later on a thread of its own: the HTML
// of the pieces that are read as HTML, and the compiled pieces with their values.
class Recording {
public:
    void feed(QStringView html);
    void play(const std::shared_ptr<const Piece>& piece, const std::vector<QString>& values, size_t count);
    bool empty() const { return events_.empty(); }
    Document build() const;

private:
    struct Event {
        const Piece* piece = nullptr; // none: HTML, text_ from `first` for `count` characters
        std::uint32_t first = 0;      // else its values: spans_ from `first`
        std::uint32_t count = 0;
    };
    QString text_;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> spans_; // a value's start and length in text_
    std::vector<Event> events_;
    std::vector<std::shared_ptr<const Piece>> pieces_; // kept while the recording lives
};

// A cell's or block's text as a reader sees it: captions unmarked, the lines joined by a space.
QString plain(QAnyStringView text);

} // namespace SheetRows
