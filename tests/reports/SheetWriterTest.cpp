// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The sheet writer: a report's page read back as rows of cells, laid out on sheets and drawn into a
// PDF file, against what the viewer shows of the same page.
#include "ReportTestSupport.h"
#include "SheetTestSupport.h"
#include "platform/db/Money.h"
#include "platform/db/ResourceFiles.h"
#include "platform/db/Transaction.h"
#include "purchasing/engine/AgedPayables.h"
#include "receivables/engine/AgedReceivables.h"
#include "receivables/engine/CustomerStatements.h"
#include "reports/ReportFiles.h"
#include "reports/ReportOutput.h"
#include "reports/ReportSheets.h"
#include "reports/ReportWindows.h"
#include "reports/SheetLayout.h"
#include "reports/SheetRows.h"
#include "reports/clsReport.h"
#include "reports/frmReportViewer.h"
#include "support/EnvironmentValue.h"
#include "support/TestCompany.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>

using namespace SheetRows;

namespace {

// Gives a row in the short form the expected lists use: the cells Date and Balance become
// Date|Balance. Each cell goes through plain, so line breaks and runs of spaces inside it are not
// seen here.
QString rowText(const Document& doc, const Item& row)
{
    QStringList cells;
    for (int c = 0; c < row.cellCount; ++c)
        cells << plain(doc.cellText(row, c));
    return cells.join(u'|');
}

// The document as lines: a text block, or a row's cells between bars with its class and the cells'.
QStringList linesOf(const Document& doc)
{
    // Both arrays are indexed by the number of the row's or cell's class, so their order has to
    // follow the enums, and a class added there needs an entry here before it can be looked up.
    static const char* const rowClasses[] = {"body", "head", "group", "sub", "grand"};
    static const char* const cellClasses[] = {"", "num", "label"};
    QStringList out;
    for (const Item& it : doc.items) {
        switch (it.kind) {
        case ItemKind::Text: out << QStringLiteral("text %1: %2").arg(int(it.cls)).arg(plain(it.text)); break;
        case ItemKind::Table: out << QStringLiteral("table %1").arg(int(it.cls)); break;
        case ItemKind::FormBreak: out << QStringLiteral("break"); break;
        case ItemKind::Check: out << QStringLiteral("check"); break;
        case ItemKind::Row: {
            QStringList meta;
            for (int c = 0; c < it.cellCount; ++c) {
                const Cell& cell = doc.cell(it, c);
                // The span is written only when it is more than one: a plain cell over two columns
                // gives 2, a figure over three gives num3, and an ordinary plain cell gives
                // nothing between its commas.
                meta << QString::fromLatin1(cellClasses[int(cell.cls)]) + (cell.colspan > 1 ? QString::number(cell.colspan) : QString());
            }
            // A head row of a plain and a figure cell comes out as head [,num] Date|Balance. The
            // three values go in with one arg call, so a percent sign in a cell's text is not
            // taken for a place to fill.
            out << QStringLiteral("%1 [%2] %3").arg(QLatin1String(rowClasses[int(it.cls)]), meta.join(u','), rowText(doc, it));
            break;
        }
        }
    }
    return out;
}

// What the viewer's browser shows of the page: its text as a reader selects it.
QString viewerText(const QString& file)
{
    ReportWindows::prepareWebEngine();
    QWebEnginePage page;
    ReportWindows::secure(&page);
    // Loading and running a script both answer later through a callback, so a local event loop
    // waits for each. The callbacks write to locals of this function by reference.
    QEventLoop loop;
    bool loaded = false;
    QObject::connect(&page, &QWebEnginePage::loadFinished, &loop, [&](bool ok) {
        loaded = ok;
        loop.quit();
    });
    // After a minute without an answer the loop ends with loaded still false, and the text
    // returned below makes the caller's comparison fail instead of hanging the run.
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    page.load(QUrl::fromLocalFile(file));
    loop.exec();
    if (!loaded)
        return QStringLiteral("(not loaded)");
    QString text;
    // innerText is the text as rendered: what the style sheet hides is left out and a change of
    // case it makes is applied, as a reader would see it. The script runs in a world of its own,
    // apart from scripts in the page.
    page.runJavaScript(QStringLiteral("document.body ? document.body.innerText : ''"), QWebEngineScript::ApplicationWorld,
                       [&](const QVariant& v) {
                           text = v.toString();
                           loop.quit();
                       });
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    loop.exec();
    return text;
}

// The text of the document in reading order, once: what the viewer shows.
QString documentText(const Document& doc)
{
    // Tables, breaks and checks carry no text of their own and are passed over. Parts are joined
    // with one space and then reduced to words, so cell borders and line breaks, which the browser
    // gives in its own way, do not count as differences.
    QStringList parts;
    for (const Item& it : doc.items) {
        if (it.kind == ItemKind::Text)
            parts << plain(it.text);
        else if (it.kind == ItemKind::Row)
            for (int c = 0; c < it.cellCount; ++c)
                parts << plain(doc.cellText(it, c));
    }
    return SheetTest::words(parts.join(u' '));
}

QString layoutText(const SheetLayout& layout)
{
    // Takes the sheets as laid out, with the heads repeated on each and the page numbers, so it is
    // to be compared with the PDF's text and not with the viewer's. Cells of a row are parted by
    // tabs there, which become spaces.
    QStringList parts;
    for (int s = 0; s < layout.sheetCount(); ++s)
        parts << layout.sheetText(s).join(u' ');
    return SheetTest::words(parts.join(u' ').replace(u'\t', u' '));
}

} // namespace

TEST(SheetRowsTest, ReadsTheRowsCellsAndBlocksOfAPage)
{
    struct Case {
        const char* what;
        const char* html;
        QStringList lines;
    };
    // In the first case the title and the style give no line, the entities become an ampersand and
    // a dollar sign, and the two spaces in the subtotal fold to one. In the second the caption is
    // put in capitals, the rule becomes a break and the pager vanishes. In the third each label is
    // one text block, its line break read as a space.
    const std::vector<Case> cases = {
        {"a table report: title block, head, a group with its rows and totals",
         "<html><head><title>T</title><style>td{}</style></head><body><div class=\"company\">Acme &amp; Sons</div><h1>Aged</h1>"
         "<div class=\"asof\">All <br>As of May</div><table><thead><tr><th>Date</th><th class=\"num\">Balance</th></tr></thead><tbody>"
         "<tr class=\"group\"><td colspan=\"2\"><a name=\"C1\">C1</a> Alpha</td></tr>"
         "<tr><td class=\"label\">05/01/2026</td><td class=\"num\">$1,000.00</td></tr>"
         "<tr class=\"sub\"><td>Total  C1</td><td class=\"num\">$1,000.00</td></tr>"
         "<tr class=\"grand\"><td>Total</td><td class=\"num\">&#36;1,000.00</td></tr></tbody></table></body></html>",
         {"text 1: Acme & Sons", "text 2: Aged", "text 3: All As of May", "table 0", "head [,num] Date|Balance", "group [2] C1 Alpha",
          "body [label,num] 05/01/2026|$1,000.00", "sub [,num] Total C1|$1,000.00", "grand [,num] Total|$1,000.00"}},
        {"a document: captions in cells, a new sheet after a rule, the pager left out",
         "<body class=\"document\"><table class=\"head\"><tr><td><div class=\"caption\">Bill To</div>Zoë<br><br>Oslo</td></tr></table>"
         "<hr><div class=\"pager\"><a href=\"main_2.htm\">Next page &raquo;</a></div><p>After</p></body>",
         {"table 1", "body [] BILL TO Zoë Oslo", "break", "text 0: After"}},
        {"labels",
         "<body class=\"labels avery-5160\"><div class=\"sheet\"><div class=\"label\">A<br>B</div>\n<div class=\"label\">C</div></div>",
         {"text 5: A B", "text 5: C"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(linesOf(read(QString::fromUtf8(c.html))), c.lines);
    }
    {
        SCOPED_TRACE("a caption's line, a label cell's spaces and a cell's line breaks stay apart");
        const Document doc = read(QStringLiteral("<table><tr><td><div class=\"caption\">Date</div>05/01</td><td class=\"label\">  Cash  "
                                                 "</td></tr></table>"));
        // One item for the table and one for its row; the cells are not items but are reached
        // through the row.
        ASSERT_EQ(doc.items.size(), 2u);
        // The stored text is checked here without plain, which would fold away what matters: the
        // mark before a caption, its capitals, and the line break that parts it from the value
        // below.
        EXPECT_EQ(doc.cellText(doc.items[1], 0), QString(QChar(kCaptionMark)) + QStringLiteral("DATE\n05/01"));
        // A label cell keeps its leading and trailing spaces, where linesOf would show it without
        // them.
        EXPECT_EQ(doc.cellText(doc.items[1], 1), QStringLiteral("  Cash  "));
        EXPECT_EQ(read(QStringLiteral("<body class=\"labels avery-5162\">")).body, Body::Labels5162);
    }
}

TEST(SheetRowsTest, ThePagesOfASplitReportJoinWithoutTheHeadTheyRepeat)
{
    const QString head = QStringLiteral("<table><thead><tr><th>A</th><th>B</th></tr></thead><tbody>");
    // The first page ends with its table complete; the next page opens the same table with the
    // same heads, as a split report writes them.
    Document doc = read(QStringLiteral("<body><h1>T</h1>") + head + QStringLiteral("<tr><td>1</td><td>2</td></tr></tbody></table>"));
    doc.append(read(QStringLiteral("<body>") + head + QStringLiteral("<tr><td>3</td><td>4</td></tr></tbody></table>")));
    // The style on the block alone, with no rule before it, is enough to give a break ahead of its
    // text.
    doc.append(read(QStringLiteral("<body><div style=\"break-before: page\">x</div>")));
    EXPECT_EQ(linesOf(doc), (QStringList{QStringLiteral("text 2: T"), QStringLiteral("table 0"), QStringLiteral("head [,] A|B"),
                                         QStringLiteral("body [,] 1|2"), QStringLiteral("body [,] 3|4"), QStringLiteral("break"),
                                         QStringLiteral("text 0: x")}));
    // The items are the title 0, the table 1, the head 2 and the rows 3 and 4. A row names its
    // table by that item's index, so the row from the second page must say 1.
    EXPECT_EQ(doc.items[4].table, 1u) << "the second page's rows stay in the first page's table";
}

// The rows the engine records of its pieces (compiled once, played with each row's values) are what
// reading the same HTML gives, wherever the values stand: in text, beside entities, in an attribute the
// reader takes nothing from, in one it does (the piece is then read as HTML), in a comment, or after
// HTML that ended inside a tag.
TEST(SheetRowsTest, RecordedPiecesGiveWhatTheirHtmlGives)
{
    // A page as pieces; a piece's parts are literal HTML, or "=" and a value (escaped, as the engine writes it).
    const std::vector<std::vector<QStringList>> pages = {
        {{QStringLiteral("<body><h1>Aging</h1><table><tr><th>Name</th><th class=\"num\">Due</th></tr>")},
         {QStringLiteral("<tr><td><a name=\""), QStringLiteral("=Smith &amp; Co"), QStringLiteral("\">"), QStringLiteral("=Smith &amp; Co"),
          QStringLiteral("</a></td><td class=\"num\">"), QStringLiteral("=$1,234.50"), QStringLiteral("</td></tr>")},
         {QStringLiteral("<tr><td>  "), QStringLiteral("=a  b"), QStringLiteral(" &am"), QStringLiteral("=p; x"),
          QStringLiteral("</td></tr>")},
         {QStringLiteral("</table></body>")}},
        {{QStringLiteral("<body><table>")},
         {QStringLiteral("<tr class=\""), QStringLiteral("=group"), QStringLiteral("\"><td colspan="), QStringLiteral("=2"),
          QStringLiteral(">G</td></tr>")},
         {QStringLiteral("<tr><td class=")},
         {QStringLiteral("\"num\">"), QStringLiteral("=$5.00"), QStringLiteral("</td><td>x<br>"), QStringLiteral("=y"),
          QStringLiteral("</td></tr>")},
         {QStringLiteral("<!-- "), QStringLiteral("=note"), QStringLiteral(" --><tr><td>"), QStringLiteral("=z"),
          QStringLiteral("</td></tr></table><div class=\"caption\">"), QStringLiteral("=Terms"), QStringLiteral("</div>")}},
        {{QStringLiteral("<html><head><title>"), QStringLiteral("=T"), QStringLiteral("</title></head><body>")},
         {QStringLiteral("<p>"), QStringLiteral("=v"), QStringLiteral(" < "), QStringLiteral("=w"),
          QStringLiteral("</p><hr><p style=\"break-after: page\">"), QStringLiteral("=q"), QStringLiteral("</p>")}},
    };
    for (size_t n = 0; n < pages.size(); ++n) {
        SCOPED_TRACE(n);
        QString html;
        Recording recording;
        int compiled = 0;
        // Each piece is taken two ways: its HTML is added to the whole page for the reader, and
        // its parts go to the recording. At the end the two documents have to agree.
        for (const QStringList& piece : pages[n]) {
            std::vector<QString> values;
            std::vector<PieceText> parts;
            QString pieceHtml;
            for (const QString& p : piece) {
                if (p.startsWith(u'=')) {
                    values.push_back(p.mid(1));
                    pieceHtml += values.back();
                } else {
                    pieceHtml += p;
                }
            }
            // The parts hold views into values, so they are made in a second pass, when values has
            // stopped growing. Literal text gets the number -1 and values count from 0: the row
            // piece with a class and a span yields -1, 0, -1, 1, -1. The braces are evaluated from
            // left to right, so v is used as an index before it goes up.
            int v = 0;
            for (const QString& p : piece)
                parts.push_back(p.startsWith(u'=') ? PieceText{QStringView(values[size_t(v)]), v++} : PieceText{QStringView(p), -1});
            html += pieceHtml;
            // A null result means the piece cannot be compiled; its finished HTML is then fed in
            // instead, and the order of pieces in the recording stays the same.
            if (const std::shared_ptr<const Piece> compiledPiece = compile(parts)) {
                recording.play(compiledPiece, values, values.size());
                ++compiled;
            } else {
                recording.feed(pieceHtml); // as the engine does with a piece it cannot compile
            }
        }
        // If every piece were fed as HTML, the test would only compare the reader with itself.
        EXPECT_GT(compiled, 0);
        const Document played = recording.build();
        const Document readBack = read(html);
        EXPECT_EQ(played.body, readBack.body);
        EXPECT_EQ(linesOf(played), linesOf(readBack));
        ASSERT_EQ(played.items.size(), readBack.items.size());
        // linesOf folds white space, so the stored text of each item is compared as well. The
        // sizes are asserted first because the loop indexes both lists.
        for (size_t i = 0; i < played.items.size(); ++i)
            EXPECT_EQ(played.items[i].text, readBack.items[i].text) << "item " << i;
    }
}

// A page's rows kept in their file come back as they were, and only for the page they were built beside.
namespace {

// The rows file of `doc` as a page of `pageBytes` in `folder`; empty when it could not be written.
QString savedRows(const QTemporaryDir& folder, const Document& doc, qint64 pageBytes)
{
    // A test that calls this twice with one folder overwrites the first file, as the name is
    // fixed.
    const QString file = folder.filePath(QStringLiteral("main.rows"));
    QFile out(file);
    // The page's size goes into the save and is what load later asks for. The file is closed on
    // return, so a load that follows sees all of it.
    if (!out.open(QIODevice::WriteOnly) || !save(doc, pageBytes, out))
        return {};
    return file;
}

} // namespace

TEST(SheetRowsTest, RowsKeptInAFileComeBackForTheirPageOnly)
{
    // One small page with the things a file could lose: the body's kind, a table's class, a head,
    // a span of two, an escaped ampersand and the spaces of a label cell.
    const Document doc = read(QStringLiteral("<body class=\"document\"><div class=\"company\">Co</div><table class=\"lines\"><thead><tr>"
                                             "<th>A</th><th>B</th></tr></thead><tr class=\"group\"><td colspan=\"2\">G &amp; H</td></tr>"
                                             "<tr><td class=\"num\">$1.00</td><td class=\"label\">  a  </td></tr></table>"));
    QTemporaryDir folder;
    // 1234 stands for the size of the page in bytes; the number need not fit the HTML above, it
    // only has to be the same in save and load.
    const QString file = savedRows(folder, doc, 1234);
    ASSERT_FALSE(file.isEmpty());
    QFile out(file);
    const std::optional<Document> back = load(file, 1234);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(linesOf(*back), linesOf(doc));
    EXPECT_EQ(back->body, doc.body);
    // One byte more or less means another page, and its rows must not be shown for this one.
    EXPECT_FALSE(load(file, 1235).has_value()) << "rows of another page";
    EXPECT_FALSE(load(folder.filePath(QStringLiteral("none.rows")), 1234).has_value());
    {
        // The file's last ten bytes are the last cell (its start, length, class and span): one that
        // does not start where the cell before it ends would show another cell's text.
        ASSERT_TRUE(out.open(QIODevice::ReadWrite));
        const qint64 lastCell = out.size() - 10;
        ASSERT_TRUE(out.seek(lastCell));
        // The start is the first four of those ten bytes, read and written in the machine's own
        // byte order. Adding one leaves a gap of one character after the cell before it.
        std::uint32_t start = 0;
        ASSERT_EQ(out.read(reinterpret_cast<char*>(&start), sizeof start), qint64{sizeof start});
        ++start;
        // Reading moved the position on by four bytes; without going back the write would land on
        // the cell's length and class.
        ASSERT_TRUE(out.seek(lastCell));
        ASSERT_EQ(out.write(reinterpret_cast<const char*>(&start), sizeof start), qint64{sizeof start});
        // Closed so that the changed bytes are on disk before load opens the file for itself.
        out.close();
        EXPECT_FALSE(load(file, 1234).has_value()) << "cells out of their row's order";
    }
    ASSERT_TRUE(out.open(QIODevice::ReadWrite));
    ASSERT_TRUE(out.resize(out.size() / 2)) << "a file cut short";
    out.close();
    EXPECT_FALSE(load(file, 1234).has_value());
}

TEST(SheetRowsTest, EveryScriptsTextIsKeptAsWrittenWhereverItGoes)
{
    // Latin-1 rows are kept a byte a character, others as UTF-16, side by side in one page; a copy of
    // the document keeps its texts when the one it was copied from is gone.
    const QString html = QStringLiteral("<body><div class=\"company\">Zoë &amp; Søn</div><table><thead><tr><th>Name</th><th>Note</th>"
                                        "</tr></thead><tr><td>Ωmega Жук</td><td class=\"num\">€12.00</td></tr><tr><td>Café</td>"
                                        "<td class=\"num\">$3.00</td></tr><tr><td>日本</td><td>x</td></tr></table></body>");
    const QStringList expected = {"text 1: Zoë & Søn",      "table 0",        "head [,] Name|Note", "body [,num] Ωmega Жук|€12.00",
                                  "body [,num] Café|$3.00", "body [,] 日本|x"};
    // Declared outside the block on purpose: the document it is copied from, and the folder of the
    // saved file, are gone before the copy is looked at.
    Document copy;
    {
        const Document doc = read(html);
        EXPECT_EQ(linesOf(doc), expected);
        copy = doc;
        QTemporaryDir folder;
        const std::optional<Document> back = load(savedRows(folder, doc, 99), 99);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(linesOf(*back), expected) << "read back from its file";
    }
    EXPECT_EQ(linesOf(copy), expected) << "the copy, its original gone";
    Document joined = read(html);
    joined.append(read(html));
    // Six items from each page. The second page opens with a text block before its table, so here
    // its table and head stay, unlike the page of a split report that goes straight on with the
    // table.
    ASSERT_EQ(joined.items.size(), 12u);
    // The last row of the second page. Texts are found by their place in the document's store, so
    // after the move they must point into the joined one.
    EXPECT_EQ(joined.cellText(joined.items[11], 0), QStringLiteral("日本")) << "the second page's rows, its texts moved over";
    EXPECT_EQ(plain(joined.items[6].text), QStringLiteral("Zoë & Søn"));

    // A cell longer than a cell holds is cut at the most it holds; the cells after it keep their own text.
    const QString longText(qsizetype(Cell::kMostLength) + 5, u'a');
    // Five characters more than a cell takes, with a short cell behind it that would show the
    // wrong text if the cut were counted differently in the two places.
    const Document wide = read(QStringLiteral("<table><tr><td>") + longText + QStringLiteral("</td><td>next</td></tr></table>"));
    ASSERT_EQ(wide.items.size(), 2u);
    EXPECT_EQ(wide.cellText(wide.items[1], 0).size(), qsizetype(Cell::kMostLength));
    EXPECT_EQ(wide.cellText(wide.items[1], 1), QStringLiteral("next"));
}

namespace {

// A report of many groups on Letter: the head on every sheet, groups kept with their first lines.
QString manyGroups(int groups, int rows)
{
    // Each group gives one heading, its rows and one total, so a report of 40 groups of 7 rows has
    // 40 times 9 rows below its head. The counts in the layout test rest on this.
    QString html = QStringLiteral("<body><div class=\"company\">Co</div><h1>Report</h1><div class=\"asof\">As of</div><table><thead><tr>"
                                  "<th>Name</th><th class=\"num\">Amount</th></tr></thead><tbody>");
    for (int g = 0; g < groups; ++g) {
        html += QStringLiteral("<tr class=\"group\"><td colspan=\"2\">Group %1</td></tr>").arg(g);
        for (int r = 0; r < rows; ++r)
            html += QStringLiteral("<tr><td>Row %1.%2</td><td class=\"num\">$%3.00</td></tr>").arg(g).arg(r).arg(r);
        html += QStringLiteral("<tr class=\"sub\"><td>Total %1</td><td class=\"num\">$0.00</td></tr>").arg(g);
    }
    return html + QStringLiteral("</tbody></table></body>");
}

QPageLayout letter()
{
    // The margins are half an inch, 12.7 millimetres, on all four sides.
    return QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(12.7, 12.7, 12.7, 12.7), QPageLayout::Millimeter);
}

} // namespace

TEST(SheetLayoutTest, EverySheetHasTheTitleAndHeadsAndNoGroupHeadingEndsASheet)
{
    Document doc = read(manyGroups(40, 7));
    SheetLayout::measure(doc);
    SheetLayout layout(doc, letter());
    layout.arrange();
    // Enough sheets that there is a first, a last and some between; on a single sheet the rules
    // below would hold without being tried.
    ASSERT_GT(layout.sheetCount(), 3);
    int rows = 0;
    for (int s = 0; s < layout.sheetCount(); ++s) {
        SCOPED_TRACE(s);
        const QStringList text = layout.sheetText(s);
        // Three title lines, the column heads, at least one row and the page number. This also
        // guards the index two from the end further down.
        ASSERT_GE(text.size(), 6);
        EXPECT_EQ(text.mid(0, 4),
                  (QStringList{QStringLiteral("Co"), QStringLiteral("Report"), QStringLiteral("As of"), QStringLiteral("Name\tAmount")}));
        EXPECT_EQ(text.back(), QStringLiteral("Page %1 of %2").arg(s + 1).arg(layout.sheetCount()));
        // The last line is the page number, so the one before it is the last row of the sheet.
        EXPECT_FALSE(text[text.size() - 2].startsWith(QStringLiteral("Group"))) << "a group's heading goes with its first line";
        // The five lines taken off are the company, the title, the date line, the column heads and
        // the page number, which leaves the report's own rows.
        rows += int(text.size()) - 5;
    }
    // 360 rows in all: a heading, seven lines and a total for each of 40 groups. A row lost or
    // drawn twice changes the sum.
    EXPECT_EQ(rows, 40 * 9) << "every row on one sheet, once";
}

TEST(SheetLayoutTest, DocumentsStartASheetEachAndLabelsTakeTheirPlaces)
{
    {
        SCOPED_TRACE("two statements: one sheet each, no number on a sheet alone");
        // Each statement ends with a rule, the last one too, so the page has two rules.
        QString html = QStringLiteral("<body class=\"document\">");
        for (int d = 0; d < 2; ++d)
            html += QStringLiteral(
                        "<div class=\"company\">Co</div><h1>Statement</h1><table class=\"head\"><tr><td>C%1</td></tr></table>"
                        "<table class=\"lines\"><thead><tr><th>Date</th></tr></thead><tbody><tr><td>x</td></tr></tbody></table><hr>")
                        .arg(d);
        Document doc = read(html);
        SheetLayout::measure(doc);
        SheetLayout layout(doc, letter());
        layout.arrange();
        // Two and not three: the rule after the last statement must not open an empty sheet.
        ASSERT_EQ(layout.sheetCount(), 2);
        // The second sheet carries its own company, title and customer C1, and no line with a page
        // number follows, since each statement fits on one sheet.
        EXPECT_EQ(layout.sheetText(1), (QStringList{QStringLiteral("Co"), QStringLiteral("Statement"), QStringLiteral("C1"),
                                                    QStringLiteral("Date"), QStringLiteral("x")}));
    }
    {
        SCOPED_TRACE("checks without a rule between them: each head after lines begins the next");
        // Nothing but the order of the tables parts these documents: a head table that comes after
        // a lines table is taken as the start of the next one.
        QString html = QStringLiteral("<body class=\"document\">");
        for (int d = 0; d < 3; ++d)
            html += QStringLiteral(
                        "<table class=\"head\"><tr><td>Check %1</td></tr></table><table class=\"lines\"><tr><td>stub</td></tr></table>")
                        .arg(d);
        Document doc = read(html);
        SheetLayout layout(doc, letter());
        layout.arrange();
        EXPECT_EQ(layout.sheetCount(), 3);
    }
    {
        SCOPED_TRACE("checks: a sheet each, the stub at the same place below the check's face");
        // The faces differ in length: the first has no extra line, the second one and the third
        // two. If the stub simply followed the face, it would stand lower on each sheet.
        QString html = QStringLiteral("<body class=\"document\">");
        for (int d = 0; d < 3; ++d)
            html += QStringLiteral("<div class=\"check\"><table class=\"head\"><tr><td>Pay %1</td></tr>%2</table><table class=\"lines\">"
                                   "<tr><td>stub</td></tr></table></div>")
                        .arg(d)
                        .arg(QStringLiteral("<tr><td>line</td></tr>").repeated(d));
        Document doc = read(html);
        SheetLayout layout(doc, letter());
        layout.arrange();
        ASSERT_EQ(layout.sheetCount(), 3);
        std::vector<float> stubs;
        // A placed entry refers to its item by index in the document, so the stub rows are found
        // by their text and their heights on the sheet collected in drawing order.
        for (const SheetLayout::Placed& p : layout.placed())
            if (doc.items[p.item].kind == ItemKind::Row && doc.items[p.item].text == QLatin1String("stub"))
                stubs.push_back(p.y);
        ASSERT_EQ(stubs.size(), 3u);
        // Compares the face with no extra lines against the one with two, the pair that would lie
        // furthest apart.
        EXPECT_EQ(stubs[0], stubs[2]);
        // At least 2520 in the layout's units from the top, so the stub keeps clear of the face
        // and is not merely at an equal height on each sheet.
        EXPECT_GE(stubs[0], 3.5f * 720);
    }
    {
        SCOPED_TRACE("labels: thirty to a 5160 sheet");
        // 31 labels, numbered from 0, are one more than a sheet takes.
        QString html = QStringLiteral("<body class=\"labels avery-5160\"><div class=\"sheet\">");
        for (int l = 0; l < 31; ++l)
            html += QStringLiteral("<div class=\"label\">Name %1<br>Street</div>").arg(l);
        Document doc = read(html + QStringLiteral("</div>"));
        SheetLayout layout(doc, letter());
        layout.arrange();
        ASSERT_EQ(layout.sheetCount(), 2);
        // The thirty-first label, Name 30, stands alone on the second sheet, and no page number is
        // put on a sheet of labels.
        EXPECT_EQ(layout.sheetText(1), QStringList{QStringLiteral("Name 30 Street")});
    }
}

TEST(SheetLayoutTest, AWideTableIsDrawnSmallerAndLongTextWraps)
{
    // Fourteen figures of seventeen characters each are more than a Letter sheet takes at full
    // size, and a figure may not be broken. The second row spans all of them with 400 words.
    QString html = QStringLiteral("<table><tr>");
    for (int c = 0; c < 14; ++c)
        html += QStringLiteral("<td class=\"num\">$1,234,567,890.00</td>");
    html += QStringLiteral("</tr><tr><td colspan=\"14\">%1</td></tr></table>").arg(QStringLiteral("word ").repeated(400));
    Document doc = read(html);
    SheetLayout::measure(doc);
    SheetLayout layout(doc, letter());
    layout.arrange();
    // A single sheet shows that the table was made to fit and that no column was carried over to
    // another sheet.
    ASSERT_EQ(layout.sheetCount(), 1);
    EXPECT_EQ(layout.sheetText(0).value(1).count(QStringLiteral("word")), 400) << "every word on the sheet";
    ASSERT_EQ(layout.placed().size(), 2u);
    // Compared with the height of the row of figures, which is one line, so the test does not
    // depend on the size the type was reduced to.
    EXPECT_GT(layout.placed()[1].height, 5 * layout.placed()[0].height) << "the long text takes several lines";
}

TEST(SheetLayoutTest, ADocumentNumberStaysOnOneLine)
{
    // A narrow text column beside wide figures: its text wraps, but never inside a document number.
    QString html = QStringLiteral("<table><tr><td>Applied to INV 120000 on account</td>");
    // Nine wide figures beside the text leave its column too narrow for the whole sentence, which
    // is what forces it to wrap.
    for (int c = 0; c < 9; ++c)
        html += QStringLiteral("<td class=\"num\">$1,234,567.00</td>");
    html += QStringLiteral("</tr></table>");
    Document doc = read(html);
    SheetLayout::measure(doc);
    SheetLayout layout(doc, letter());
    layout.arrange();
    ASSERT_EQ(layout.placed().size(), 1u);
    const QPageLayout page = letter();
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("number.pdf"));
    ReportSheets::Progress progress;
    QFile out(pdf);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // Draws the finished layout straight into the open file, without the slices and the replacing
    // of files that savePdf does.
    ASSERT_EQ(ReportSheets::drawPdf(layout, 0, 1, out, page, QString(), progress), std::nullopt);
    // pdftotext is another program and reads the file from disk, so everything has to be written
    // out first.
    out.close();
    // The text is read from the PDF because wrapping inside a cell is not visible in the layout's
    // own lines. An empty list gives an empty string, which fails the first check below.
    const QString sheet = SheetTest::pdfSheets(pdf).value(0);
    EXPECT_TRUE(sheet.contains(QStringLiteral("INV 120000"))) << sheet.toStdString();
    // Proves that the sentence did wrap. If it fitted on one line, the check above would pass
    // without saying anything about where lines may break.
    EXPECT_FALSE(sheet.contains(QStringLiteral("Applied to INV 120000 on account"))) << "the column is narrower than the text";
}

// Runs the shipped templates over a small company. SetUp puts in the rows, build fills the work
// tables some reports read, and expand runs a template and leaves its pages in a folder. A test
// that needs more rows adds them before it calls expand.
class SheetWriterTest : public CompanyTest {
protected:
    void SetUp() override
    {
        // Chromium's sandbox does not start for root, as tests in a container often run. The
        // variable is read when the web engine starts, so it is set before the first page is made;
        // flags already given in the environment are kept.
        if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
            qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox");
        // The base class comes first, since the statements below need its database.
        CompanyTest::SetUp();
        // A small company: its name in a script beyond Latin, a few customers, an invoice.
        db().exec(QStringLiteral(
            "INSERT INTO [SYS Company] ([SYS COM ID], [SYS COM Company Name], [SYS COM Sales Period 1], [SYS COM Sales Period 2], "
            "[SYS COM Sales Period 3], [SYS COM Sales Age Invoices By], [SYS COM Purchase Period 1], "
            "[SYS COM Purchase Period 2], [SYS COM Purchase Period 3], [SYS COM Purchase Age Invoices By]) "
            "VALUES ('NW', 'Torvik Ærø Ελλάς', 30, 60, 90, 0, 30, 60, 90, 0)"));
        // Customers C1 to C3, each marked for statements, which is why build expects
        // BuildSelection to find exactly three. The invoices after them go round the three
        // customers: number i belongs to C followed by 1 + i % 3, so INV-1 is for C2 and INV-3 for
        // C1.
        for (int i = 1; i <= 3; ++i)
            db().exec(QStringLiteral("INSERT INTO [AR Customer] ([AR CUST Customer ID], [AR CUST Name], [AR CUST Address 1], [AR CUST "
                                     "City], [AR CUST Statements YN]) "
                                     "VALUES (?, ?, ?, ?, 1)"),
                      {QStringLiteral("C%1").arg(i), QStringLiteral("Customer %1 Łódź").arg(i), QStringLiteral("%1 Main Street").arg(i),
                       QStringLiteral("Oslo")});
        // Posted invoices, some past due: the aging and the statements have lines.
        for (int i = 1; i <= 6; ++i)
            db().exec(QStringLiteral("INSERT INTO [AR Sales] ([AR SALE Ext Document #], [AR SALE Document Type], [AR SALE Posted YN], "
                                     "[AR SALE Date], [AR SALE Due Date], [AR SALE Customer ID], [AR SALE Description], [AR SALE Total]) "
                                     "VALUES (?, 'Invoice', 1, ?, ?, ?, ?, ?)"),
                      {QStringLiteral("INV-%1").arg(i), QDate(2026, 3, 1).addDays(qint64{-20} * i),
                       QDate(2026, 3, 31).addDays(qint64{-20} * i), QStringLiteral("C%1").arg(1 + i % 3),
                       QStringLiteral("Goods, lot %1").arg(i), QVariant::fromValue(Money::fromCents(std::int64_t{12345} * i))});
    }

    // Fills the work table a report's menu (or window) fills before it runs the template.
    void build(const QString& file)
    {
        // The day all aging is counted from, the same one expand gives the report. Invoice i is
        // due 20 times i days before it: INV-1 on 11 March is 20 days past due and INV-6 on 1
        // December is 120, so the periods of 30, 60 and 90 days all have something in them.
        const QDate today(2026, 3, 31);
        // Matched by the beginning of the name, so the detail and summary forms of a report share
        // one build. The payables templates are not spelled with the same capitals, hence the
        // comparison without case. A template that matches none of these gets no work table here.
        if (file.startsWith(QLatin1String("Aged_Receivable")))
            EXPECT_TRUE(Sales_Module::BuildAgedReceivables(db(), today).ok);
        else if (file.startsWith(QLatin1String("Aged_Payable"), Qt::CaseInsensitive))
            EXPECT_TRUE(Purchasing_Module::BuildAgedPayables(db(), today).ok);
        else if (file == QLatin1String("customer_statements.htm")) {
            // The tables have to be there before a selection can be made, and the selection before
            // the statements are built from it.
            CustomerStatements::EnsureTables(db());
            EXPECT_EQ(CustomerStatements::BuildSelection(db()), 3);
            CustomerStatements::BuildSelected(db(), today);
        }
    }

    // Expands a shipped template into the pages of `folder` (main.htm, main_2.htm, ...) and their rows,
    // as a report run writes them; the messages it showed are in `shown`. With `staged` the pages also
    // stay in the folder they were written to, as a viewer that shows them from there keeps them.
    bool expand(const QString& file, const QString& folder, QStringList& shown, std::shared_ptr<QTemporaryDir>* staged = nullptr)
    {
        // Set up before build, so message boxes shown while the work tables are filled are
        // recorded too and none waits for a user.
        MessageLog log;
        build(file);
        // Must be in place before pages.begin() and stay until the commit, so the run writes to
        // the caller's folder; the old value comes back when the function returns.
        const EnvironmentValue output("TORVIK_REPORT_DIR", folder.toUtf8());
        clsReport report;
        report.setConnection(&db());
        report.setFilename(ResourceFiles::path(QStringLiteral("Reports/") + file));
        report.setToday(QDate(2026, 3, 31));
        // Each prompt is answered with its own default, as if the user had pressed OK at once.
        report.setPrompt([](const UserParamRequest& r) { return std::optional<QString>(r.defaultText); });
        report.setDocNumber(docNumber_);
        ReportFiles::PageFiles pages;
        if (!pages.begin())
            return false;
        report.setPages(&pages);
        report.Parse();
        // Taken before the result is looked at, so a caller has the messages when the template
        // failed as well.
        shown = log.texts();
        if (report.parseFailed())
            return false;
        // Here a result that converts to true means failure, the reverse of begin(). Whether the
        // report's output was good is passed in, and a staged pointer asks for the written pages
        // to be kept as well.
        if (pages.commit(report.outputOk(), staged != nullptr))
            return false;
        // The shared pointer keeps the temporary folder on disk after pages has gone; it is
        // removed when the caller drops the last one.
        if (staged)
            *staged = pages.folder();
        // Puts the style sheet beside the pages, where a relative link from them finds it when the
        // browser loads main.htm.
        QFile::copy(ResourceFiles::path(QStringLiteral("Reports/report.css")), folder + QStringLiteral("/report.css"));
        return true;
    }

    // The document a document template (an invoice, an order) is run for.
    QString docNumber_;

    // Every page of the report expanded into `folder`: its rows, as the engine wrote them beside it,
    // are what reading the page's HTML gives, figure by figure in the same order.
    static void expectRowsAsHtml(const QString& folder)
    {
        const QString main = folder + QStringLiteral("/main.htm");
        // Pages are numbered from 1, and pageCount finds out from main.htm how many belong to the
        // report.
        for (int page = 1; page <= ReportFiles::pageCount(main); ++page) {
            SCOPED_TRACE(page);
            const QString file = folder + QLatin1Char('/') + ReportOutput::pageFile(page);
            QFile f(file);
            // A fatal failure leaves only this function, so a loop over templates in the caller
            // goes on with the next one.
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const Document html = read(QString::fromUtf8(f.readAll()));
            // The size of the HTML file is the key its rows were saved with, so rows left from
            // another run of different length would be refused here.
            const std::optional<Document> rows = load(ReportFiles::rowsFile(file), f.size());
            ASSERT_TRUE(rows.has_value()) << "the page has its rows beside it";
            EXPECT_EQ(rows->body, html.body);
            // The lines give a readable difference first; the item by item comparison below then
            // catches white space that they fold away.
            EXPECT_EQ(linesOf(*rows), linesOf(html));
            ASSERT_EQ(rows->items.size(), html.items.size());
            for (size_t i = 0; i < html.items.size(); ++i)
                EXPECT_EQ(rows->items[i].text, html.items[i].text) << "item " << i << " as written, spaces and lines too";
        }
    }
};

// Each shipped template's rows side against its HTML side, and a report long enough to be split into
// pages (each page's rows open again what the page before left open: the table and its heads).
TEST_P(SheetWriterTest, TheRowsBesideEachPageCarryItsFiguresInTheirOrder)
{
    const QDir reports(ResourceFiles::path(QStringLiteral("Reports")));
    int compared = 0;
    for (const QString& name : reports.entryList({QStringLiteral("*.htm")}, QDir::Files)) {
        if (name == QLatin1String("ReportView.htm"))
            continue;
        SCOPED_TRACE(name.toStdString());
        QTemporaryDir folder;
        QStringList shown;
        // Templates that cannot run over this company are passed over here; the PDF test below
        // checks their reason. The count after the loop keeps too many from being skipped
        // unnoticed.
        if (!expand(name, folder.path(), shown))
            continue;
        expectRowsAsHtml(folder.path());
        ++compared;
    }
    EXPECT_GT(compared, 50);

    // One transaction for the 1,497 inserts, since committing each alone would make the test much
    // slower.
    Transaction many(db());
    // The names and addresses hold an ampersand, angle brackets, a double space and a tab, so both
    // sides have to agree on escaping and on white space over many pages, not only on plain words.
    for (int i = 4; i <= 1500; ++i)
        db().exec(QStringLiteral("INSERT INTO [AR Customer] ([AR CUST Customer ID], [AR CUST Name], [AR CUST Address 1], [AR CUST City], "
                                 "[AR CUST Credit Limit]) VALUES (?, ?, ?, ?, ?)"),
                  {QStringLiteral("C%1").arg(i), QStringLiteral("Customer %1 & Sons <Ltd>").arg(i),
                   QStringLiteral("%1  Main\tStreet").arg(i), QStringLiteral("Oslo"),
                   QVariant::fromValue(Money::fromCents(std::int64_t{1000} * i))});
    many.commit();
    QTemporaryDir folder;
    QStringList shown;
    ASSERT_TRUE(expand(QStringLiteral("Customer_List_Detail.htm"), folder.path(), shown)) << shown.join(u'\n').toStdString();
    // Without a second page the split, with its repeated table and heads, would not be tried at
    // all.
    EXPECT_GT(ReportFiles::pageCount(folder.filePath(QStringLiteral("main.htm"))), 1);
    expectRowsAsHtml(folder.path());

    // Pages a viewer shows from where they were written keep their rows there too, and so do the
    // pages put in place.
    QTemporaryDir again;
    std::shared_ptr<QTemporaryDir> staged;
    // The same report again, this time asking for the staged copy. Both folders must then hold
    // each page with its rows beside it.
    ASSERT_TRUE(expand(QStringLiteral("Customer_List_Detail.htm"), again.path(), shown, &staged)) << shown.join(u'\n').toStdString();
    ASSERT_NE(staged, nullptr);
    expectRowsAsHtml(staged->path());
    expectRowsAsHtml(again.path());
}

// Every template the program ships is put on paper from a small company; what the sheets show is what
// the viewer shows of the same page, and what the PDF holds is what the sheets show.
TEST_P(SheetWriterTest, EveryShippedTemplateSavesAsPdfWithTheViewersText)
{
    const QDir reports(ResourceFiles::path(QStringLiteral("Reports")));
    const QStringList templates = reports.entryList({QStringLiteral("*.htm")}, QDir::Files);
    // A wrong resource path would give an empty list and a loop that passes without testing
    // anything.
    ASSERT_GT(templates.size(), 70);
    QStringList saved;
    for (const QString& name : templates) {
        if (name == QLatin1String("ReportView.htm"))
            continue;
        SCOPED_TRACE(name.toStdString());
        QTemporaryDir folder;
        QStringList shown;
        // Only one reason for a failed run is accepted, a data source that is not there; any other
        // message fails the test and is printed.
        if (!expand(name, folder.path(), shown)) {
            // A report that reads a table its menu builds first has no rows to show here.
            EXPECT_TRUE(shown.join(u' ').contains(QStringLiteral("Invalid report datasource"))) << shown.join(u'\n').toStdString();
            continue;
        }
        const QString page = folder.filePath(QStringLiteral("main.htm"));
        const QString pdf = folder.filePath(QStringLiteral("report.pdf"));
        ReportSheets::Progress progress;
        const ReportSheets::Outcome outcome = ReportSheets::savePdf({page}, pdf, letter(), name, progress);
        ASSERT_EQ(outcome.failure, std::nullopt);
        saved << name;

        QFile f(page);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The document is read from the page's HTML and not from the rows beside it, so this
        // follows the text from the same file the browser loads.
        Document doc = read(QString::fromUtf8(f.readAll()));
        SheetLayout::measure(doc);
        // The first of two links: page to document. The layout cannot be compared with the viewer
        // directly, because it repeats heads on each sheet and adds page numbers that the screen
        // does not have.
        EXPECT_EQ(documentText(doc), SheetTest::words(viewerText(page))) << "the sheets read what the viewer shows";
        SheetLayout layout(doc, letter());
        layout.arrange();
        const QStringList sheets = SheetTest::pdfSheets(pdf);
        EXPECT_EQ(int(sheets.size()), layout.sheetCount());
        // The second link: layout to PDF. This layout is made here afresh and must agree with the
        // one savePdf made for itself, so both use the same page setup and the same HTML.
        EXPECT_EQ(SheetTest::words(sheets.join(u' ')), layoutText(layout)) << "the PDF holds what the sheets show";
    }
    EXPECT_GT(saved.size(), 50);
    // A count alone could hide a whole kind of report that stopped working, so one or more of the
    // kinds with a build step, a document number or a layout of its own are asked for by name.
    for (const char* kind : {"Aged_Receivable_Detail.htm", "aged_payable_detail.htm", "customer_statements.htm", "Invoice_entry.htm",
                             "Customer_Avery_5160.htm", "Employee_List_Detail.htm"})
        EXPECT_TRUE(saved.contains(QLatin1String(kind))) << kind << " (a kind of its own) was not saved";
}

namespace {

// The text boxes of the company's, its customers' and its invoices' descriptive columns (names,
// addresses, descriptions, contacts), with their widths as new.sql declares them.
std::vector<std::tuple<QString, QString, int>> textBoxes()
{
    std::vector<std::tuple<QString, QString, int>> boxes;
    QFile schema(ResourceFiles::path(QStringLiteral("new.sql")));
    // An empty list is returned when the schema cannot be read; the caller asserts that it got
    // more than ten boxes.
    if (!schema.open(QIODevice::ReadOnly))
        return boxes;
    // Both patterns work on single lines, so the schema is expected to give each table's opening
    // and each column a line of its own. A column written as [AR CUST Name] VARCHAR(60) gives the
    // name and the number 60.
    static const QRegularExpression table(QStringLiteral("^CREATE TABLE \\[([^\\]]+)\\]"));
    static const QRegularExpression column(QStringLiteral("^\\s*\\[([^\\]]+)\\] VARCHAR\\((\\d+)\\)"));
    // Any of these words anywhere in the column's name will do. Columns that end in ID are left
    // out further down even so, since one common text in them would break the links between
    // tables.
    static const QRegularExpression descriptive(
        QStringLiteral("Name|Address|City|State|Postal|Zip|Phone|Fax|Contact|Description|Terms|Memo|Note|Comment|Email|Title"));
    const QStringList filled = {QStringLiteral("SYS Company"),   QStringLiteral("AR Customer"),    QStringLiteral("AR Sales"),
                                QStringLiteral("AP Vendor"),     QStringLiteral("AP Purchase"),    QStringLiteral("INV Items"),
                                QStringLiteral("EMP Employees"), QStringLiteral("AR Sales Detail")};
    // The table named last; the column lines that follow belong to it until the next CREATE TABLE
    // line.
    QString current;
    for (const QString& line : QString::fromUtf8(schema.readAll()).split(u'\n')) {
        if (const auto t = table.match(line); t.hasMatch())
            current = t.captured(1);
        else if (const auto c = column.match(line); c.hasMatch() && filled.contains(current) && descriptive.match(c.captured(1)).hasMatch()
                                                    && !c.captured(1).endsWith(QLatin1String(" ID")))
            boxes.emplace_back(current, c.captured(1), c.captured(2).toInt());
    }
    return boxes;
}

// The amounts of a text ("$1,234.56", "($12.00)"), each as often as it stands there.
QMap<QString, int> amountsOf(const QString& text)
{
    // The sign and the brackets are part of the amount, so ($12.00) and $12.00 are counted apart.
    // Two decimals are required, and thousands may be parted by commas.
    static const QRegularExpression amount(QStringLiteral("\\(?-?\\$[0-9,]+\\.[0-9]{2}\\)?"));
    QMap<QString, int> out;
    // A new key starts at 0, so the first find makes it 1; an amount that stands in three columns
    // ends at 3.
    for (auto m = amount.globalMatch(text); m.hasNext();)
        ++out[m.next().captured(0)];
    return out;
}

} // namespace

// The same, with every text box of the company, its customers, invoices and their lines, vendors,
// vouchers, items and employees filled to its width
// (words, as a long name or address is typed): a column that does not fit is wrapped or the sheet's
// type made smaller, and every amount the viewer shows is in the PDF.
TEST_P(SheetWriterTest, WithEveryBoxFilledToItsWidthNoFigureIsLeftOut)
{
    // The customers' credit limits and balances beside their names and addresses; the invoice a document
    // template is asked for, with lines. Beside them: vendors with posted vouchers, items and employees.
    docNumber_ = QStringLiteral("INV-1");
    // Amounts are given as whole cents, so nothing is rounded on the way: 2500000 is $25,000.00.
    const auto cents = [](std::int64_t c) { return QVariant::fromValue(Money::fromCents(c)); };
    // Most amounts are multiplied by i, so the three rows show different figures and one that is
    // cut off cannot be made up for by the same figure in the next row.
    for (int i = 1; i <= 3; ++i) {
        const QString n = QString::number(i);
        db().exec(QStringLiteral("UPDATE [AR Customer] SET [AR CUST Credit Limit] = ?, [AR CUST Financial Period 1] = ? WHERE [AR CUST "
                                 "Customer ID] = ?"),
                  {cents(std::int64_t{2500000} * i), cents(std::int64_t{5985} * i), QStringLiteral("C") + n});
        // The lines hang on the invoice's internal document number, which is looked up here by its
        // external one; the same INV-1 is the document the templates are run for.
        db().exec(QStringLiteral("INSERT INTO [AR Sales Detail] ([AR SALED Document #], [AR SALED Qty], [AR SALED Item Id], "
                                 "[AR SALED Unit Price], [AR SALED Item Total]) SELECT [AR SALE Document #], ?, ?, ?, ? FROM [AR Sales] "
                                 "WHERE [AR SALE Ext Document #] = 'INV-1'"),
                  {2.0 * i, QStringLiteral("ITEM") + n, cents(std::int64_t{61725} * i), cents(std::int64_t{123450} * i)});
        db().exec(QStringLiteral("INSERT INTO [AP Vendor] ([AP VEN ID], [AP VEN Financial Period 1]) VALUES (?, ?)"),
                  {QStringLiteral("V") + n, cents(std::int64_t{987654} * i)});
        // The vouchers are due 35, 70 and 105 days before 31 March, so with the company's limits
        // of 30, 60 and 90 days they fall into three different aging periods.
        db().exec(QStringLiteral("INSERT INTO [AP Purchase] ([AP PO Ext Document No], [AP PO Document Type], [AP PO Posted YN], "
                                 "[AP PO Date], [AP PO Due Date], [AP PO Vendor ID], [AP PO Total Amount], [AP PO Balance Due]) "
                                 "VALUES (?, 'Voucher', 1, ?, ?, ?, ?, ?)"),
                  {QStringLiteral("VOU-") + n, QDate(2026, 3, 1).addDays(qint64{-35} * i), QDate(2026, 3, 31).addDays(qint64{-35} * i),
                   QStringLiteral("V") + n, cents(std::int64_t{54321} * i), cents(std::int64_t{54321} * i)});
        // The three costs differ by one cent for the first item, 7,654.32 to 7,654.34, so each
        // column has a figure of its own and a missing one is noticed.
        db().exec(QStringLiteral(
                      "INSERT INTO [INV Items] ([INV ITEM Id], [INV ITEM Type], [INV ITEM Price], [INV ITEM Standard Cost], "
                      "[INV ITEM Average Cost], [INV ITEM Last Cost], [INV ITEM Qty On Hand]) VALUES (?, 'Stock', ?, ?, ?, ?, ?)"),
                  {QStringLiteral("ITEM") + n, cents(std::int64_t{1234567} * i), cents(std::int64_t{765432} * i),
                   cents(std::int64_t{765433} * i), cents(std::int64_t{765434} * i), 1000.0 * i});
        db().exec(QStringLiteral("INSERT INTO [EMP Employees] ([EMP ID]) VALUES (?)"), {QStringLiteral("E") + n});
        // The pay figures stand in a second table under the same employee number, so both rows are
        // needed for an employee to show amounts.
        db().exec(QStringLiteral("INSERT INTO [Pyrl - Employee Data] ([EMP ID], [PAYTYPE], [SALARY], [HOURLYRATE], [YTDGROSS], [YTDFICA], "
                                 "[YTDFIT], [YTDSTATETAX], [YTDLOCAL]) VALUES (?, 'Salary', ?, ?, ?, ?, ?, ?, ?)"),
                  {QStringLiteral("E") + n, cents(std::int64_t{9876543} * i), cents(std::int64_t{4321} * i),
                   cents(std::int64_t{8765432} * i), cents(std::int64_t{670599} * i), cents(std::int64_t{1753086} * i),
                   cents(std::int64_t{438271} * i), cents(std::int64_t{87654} * i)});
    }
    const auto boxes = textBoxes();
    ASSERT_GT(boxes.size(), 10u);
    // The updates have no condition and so reach every row of the table, which is why they run
    // after all the inserts, including those made in SetUp.
    for (const auto& [table, column, width] : boxes) {
        // For a width of 60 the phrase Wide AR CUST Name with its closing space has 18 characters;
        // it is repeated 8 times to 144 and cut at 60. Trimming may take off one space at the end.
        // The text is made of words, so it can wrap between them.
        const QString filler = QStringLiteral("Wide %1 ").arg(column).repeated(1 + width / 8).left(width).trimmed();
        db().exec(QStringLiteral("UPDATE [%1] SET [%2] = ?").arg(table, column), {filler});
    }
    const QDir reports(ResourceFiles::path(QStringLiteral("Reports")));
    QStringList compared;
    for (const QString& name : reports.entryList({QStringLiteral("*.htm")}, QDir::Files)) {
        if (name == QLatin1String("ReportView.htm"))
            continue;
        SCOPED_TRACE(name.toStdString());
        QTemporaryDir folder;
        QStringList shown;
        if (!expand(name, folder.path(), shown))
            continue;
        const QString page = folder.filePath(QStringLiteral("main.htm"));
        const QString pdf = folder.filePath(QStringLiteral("report.pdf"));
        ReportSheets::Progress progress;
        ASSERT_EQ(ReportSheets::savePdf({page}, pdf, letter(), name, progress).failure, std::nullopt);
        // Only amounts are compared, since long text may wrap differently on paper. They are taken
        // from the rendered page, so what the viewer does not show is not asked of the PDF.
        const QMap<QString, int> viewer = amountsOf(SheetTest::words(viewerText(page)));
        const QMap<QString, int> paper = amountsOf(SheetTest::words(SheetTest::pdfSheets(pdf).join(u' ')));
        // An amount that is missing on paper has the count 0 there and fails, and so does one that
        // is cut, as it no longer matches its key.
        for (auto it = viewer.begin(); it != viewer.end(); ++it)
            EXPECT_EQ(paper.value(it.key()), it.value()) << it.key().toStdString() << " as often in the PDF as on screen";
        // A report without a single amount passes the loop above with nothing checked, so it is
        // not counted as compared.
        if (!viewer.isEmpty())
            compared << name;
    }
    // The reports over the fixture's rows: lists, aging, statements, a document.
    for (const char* kind : {"Customer_List_Detail.htm", "Vendor_List_Detail.htm", "Employee_List_Detail.htm", "Item_List_Detail.htm",
                             "Aged_Receivable_Detail.htm", "aged_payable_detail.htm", "customer_statements.htm", "Invoice_entry.htm"})
        EXPECT_TRUE(compared.contains(QLatin1String(kind))) << kind << " showed no amount to compare";
}

// A receipt's line in Aged Receivables Detail names the document it paid ("Applied to INV 120000") on
// one line of the PDF, read and found as one, beside aging columns that are empty on that line.
TEST_P(SheetWriterTest, AnAppliedDocumentNumberIsOneLineOfTheAgedDetail)
{
    // The new number has a space in it, the one place where a line could break inside a document
    // number.
    db().exec(QStringLiteral("UPDATE [AR Sales] SET [AR SALE Ext Document #] = 'INV 120000' WHERE [AR SALE Ext Document #] = 'INV-1'"));
    // C2 is the customer of the invoice just renamed, as 1 + 1 % 3 is 2. The payment is $50.00
    // against an invoice of $123.45.
    db().exec(QStringLiteral("INSERT INTO [AR Payment Header] ([AR PAY Type], [AR PAY Check No], [AR PAY Customer No], "
                             "[AR PAY Transaction Date], [AR PAY Amount], [AR PAY Posted YN]) VALUES ('Check', '5501', 'C2', ?, ?, 1)"),
              {QDate(2026, 3, 20), QVariant::fromValue(Money::fromCents(5000))});
    // Ties the payment to the invoice by their internal numbers. MAX picks the newest payment and
    // makes one row of the join, whatever other payments there are.
    db().exec(QStringLiteral("INSERT INTO [AR Payment Invoice Cross Reference] ([AR CROSS Payment ID], [AR CROSS Payed ID], "
                             "[AR CROSS Applied Amount]) SELECT MAX(p.[AR PAY ID]), MAX(s.[AR SALE Document #]), ? FROM [AR Payment "
                             "Header] p, [AR Sales] s WHERE s.[AR SALE Ext Document #] = 'INV 120000'"),
              {QVariant::fromValue(Money::fromCents(5000))});
    QTemporaryDir folder;
    QStringList shown;
    ASSERT_TRUE(expand(QStringLiteral("Aged_Receivable_Detail.htm"), folder.path(), shown)) << shown.join(u'\n').toStdString();
    const QString page = folder.filePath(QStringLiteral("main.htm"));
    // Settled first, so that a failure further down is about the sheet and not about a page that
    // never had the text.
    ASSERT_TRUE(SheetTest::words(viewerText(page)).contains(QStringLiteral("Applied to INV 120000")));
    const QString pdf = folder.filePath(QStringLiteral("report.pdf"));
    ReportSheets::Progress progress;
    ASSERT_EQ(ReportSheets::savePdf({page}, pdf, letter(), QString(), progress).failure, std::nullopt);
    // Looked for line by line and not in the joined words, which would hide a break between INV
    // and its number.
    const QStringList lines = SheetTest::pdfSheets(pdf).join(u'\n').split(u'\n');
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const QString& l) {
        return l.contains(QStringLiteral("Applied to INV 120000"));
    })) << lines.join(u'\n').toStdString();
}

// Tests written with TEST_P run only when their suite is instantiated, which happens here for the
// fixture above.
TORVIK_ON_EVERY_BACKEND(SheetWriterTest);

namespace {

// The first sheet of `html` drawn at 60 dots an inch, grey on white.
QImage firstSheet(const QString& html)
{
    Document doc = read(html);
    SheetLayout::measure(doc);
    SheetLayout layout(doc, letter());
    layout.arrange();
    const QPageLayout page = letter();
    // At 60 dots an inch a Letter sheet is 510 by 660 dots. The half-inch margins take 30 on each
    // side, so the area to draw in starts at 30, 30 and measures 450 by 600.
    const QRect area = page.paintRectPixels(60);
    QImage image(page.fullRectPixels(60).size(), QImage::Format_Grayscale8);
    // A new QImage holds whatever was in memory, so without the fill the dots nobody draws on
    // would differ from run to run.
    image.fill(Qt::white);
    QPainter painter(&image);
    // The layout draws from the corner of its printable area, while the picture shows the full
    // sheet with its margins.
    painter.translate(area.topLeft());
    layout.draw(painter, 0, 60);
    // The painter has to let go of the picture before it is returned, as its own destructor would
    // run only afterwards.
    painter.end();
    return image;
}

// How many dots of two pictures of one size differ clearly.
int differing(const QImage& a, const QImage& b)
{
    // Both pictures must have the same size and one byte a dot, as nothing is checked here. Greys
    // of 200 and 110 are 90 apart and do not count, while 200 and 100 do, so slight differences in
    // edge smoothing are ignored.
    int n = 0;
    for (int y = 0; y < a.height(); ++y) {
        // Each line is fetched by itself because QImage pads lines to whole multiples of four
        // bytes: 510 dots take up 512.
        const uchar* p = a.constScanLine(y);
        const uchar* q = b.constScanLine(y);
        for (int x = 0; x < a.width(); ++x)
            n += std::abs(int(p[x]) - int(q[x])) > 96 ? 1 : 0;
    }
    return n;
}

} // namespace

// The look of three kinds of sheet, kept as pictures: a change shows in review. TORVIK_UPDATE_PICTURES=1
// writes them anew.
TEST(SheetPicturesTest, FirstSheetsLookAsKept)
{
    QString statement = QStringLiteral(
        "<body class=\"document\"><div class=\"company\">Torvik Ærø</div><h1>Statement</h1><table class=\"head\"><tr>"
        "<td><div class=\"caption\">Bill To</div>Customer Łódź<br>1 Main Street</td><td><div class=\"caption\">"
        "Customer ID</div>C1</td></tr></table><table class=\"lines\"><thead><tr><th>Date</th><th>Description</th>"
        "<th class=\"num\">Amount</th></tr></thead><tbody>");
    // The one number fills every place marked %1, so the third row reads 03/3/2026, Goods, lot 3
    // and $3,234.50.
    for (int i = 0; i < 12; ++i)
        statement += QStringLiteral("<tr><td>03/%1/2026</td><td>Goods, lot %1</td><td class=\"num\">$%1,234.50</td></tr>").arg(i + 1);
    statement += QStringLiteral(
        "</tbody></table><table class=\"totals\"><tr class=\"grand\"><td>Total</td><td class=\"num\">$99,999.00</td></tr>"
        "</table></body>");
    QString labels = QStringLiteral("<body class=\"labels avery-5160\"><div class=\"sheet\">");
    // Thirty labels fill the 5160 sheet exactly, so each place on it is in the picture.
    for (int i = 0; i < 30; ++i)
        labels += QStringLiteral("<div class=\"label\">Customer %1<br>%1 Main Street<br>Oslo, NO 0150</div>").arg(i);
    labels += QStringLiteral("</div></body>");
    const std::vector<std::pair<QString, QString>> sheets = {{QStringLiteral("report"), manyGroups(6, 5)},
                                                             {QStringLiteral("statement"), statement},
                                                             {QStringLiteral("labels"), labels}};
    // The kept pictures lie in the source tree, so a run that writes them anew changes the files
    // that are under version control there.
    const QString folder = QStringLiteral(QT_TESTCASE_SOURCEDIR) + QStringLiteral("/reports/pictures/");
    for (const auto& [name, html] : sheets) {
        SCOPED_TRACE(name.toStdString());
        const QImage drawn = firstSheet(html);
        const QString file = folder + name + QStringLiteral(".png");
        // A run that updates compares nothing and goes on to the next picture; it fails only when
        // a file cannot be written.
        if (qEnvironmentVariableIntValue("TORVIK_UPDATE_PICTURES") == 1) {
            QDir().mkpath(folder);
            ASSERT_TRUE(drawn.save(file));
            continue;
        }
        // A PNG may load in another format than it was saved from, and differing reads one byte a
        // dot. A file that is not there gives a null picture, which stays null here and is
        // reported by the next line.
        const QImage kept = QImage(file).convertToFormat(QImage::Format_Grayscale8);
        ASSERT_FALSE(kept.isNull()) << file.toStdString() << " is missing (TORVIK_UPDATE_PICTURES=1 writes it)";
        // Asserted before the comparison, which walks both pictures by the size of the first. For
        // 510 by 660 dots the tolerance below comes to 336.
        ASSERT_EQ(kept.size(), drawn.size());
        // A dot in a thousand may differ (the font's rendering), no more.
        EXPECT_LE(differing(kept, drawn), kept.width() * kept.height() / 1000);
    }
}
