// The copy a report page is printed from: where its base and screen style go, when the page itself is
// printed instead, and that a PDF written from the copy holds the sheets the page itself prints.
#include "reports/ReportPrintPage.h"
#include "ReportTestSupport.h"
#include "reports/ReportPdf.h"
#include "reports/ReportPdfWriter.h"
#include "reports/ReportWindows.h"
#include "reports/frmReportViewer.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

namespace {

// Checks the printing copy of a page in three steps: the bytes that forPrint builds, the choice
// prepare makes between copy and page, and the PDF that ReportPdfWriter produces. The first two
// compare text and addresses. The last prints the same page directly in a browser page, reads both
// PDFs back with qpdf, and compares them sheet by sheet and link by link. The direct print is the
// yardstick, so both sides must use the same page layout.
const QByteArray kInserted = "<base href=\"file:///r/main2.htm\"><style>@media screen { html { display: none !important; } }</style>";

// A file that cannot be opened gives the same empty result as an empty one.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool saveBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// What each sheet of the PDF file draws (its content streams, decoded) and where each link goes.
struct Sheets {
    std::vector<std::string> drawn;
    std::vector<std::string> links;
};

Sheets sheetsOf(const QString& file)
{
    Sheets s;
    QPDF pdf;
    // qpdf throws when the file cannot be read as a PDF, which ends the calling test as failed.
    pdf.processFile(QFile::encodeName(file).constData());
    for (QPDFPageObjectHelper& sheet : QPDFPageDocumentHelper(pdf).getAllPages()) {
        std::string drawn;
        // A sheet's content may be split over several streams; joined in order they make up its
        // whole drawing. The data is decoded first, so a difference in compression alone does not
        // count.
        for (QPDFObjectHandle& stream : sheet.getPageContents()) {
            const std::shared_ptr<Buffer> data = stream.getStreamData();
            drawn.append(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
        }
        s.drawn.push_back(drawn);
        QPDFObjectHandle annots = sheet.getObjectHandle().getKey("/Annots");
        // A sheet without links has no annotation array, and the loop then ends before its first
        // step.
        for (int i = 0; annots.isArray() && i < annots.getArrayNItems(); ++i) {
            QPDFObjectHandle link = annots.getArrayItem(i);
            // A link outside carries an address, a link to a place in the same PDF a destination.
            // The prefix keeps the two kinds apart in one list, and annotations with neither are
            // passed over.
            if (link.hasKey("/A") && link.getKey("/A").getKey("/URI").isString())
                s.links.push_back(link.getKey("/A").getKey("/URI").getUTF8Value());
            else if (link.hasKey("/Dest"))
                s.links.push_back("within the file: " + link.getKey("/Dest").unparse());
        }
    }
    return s;
}

// Prints the page as the browser loads it from its own address, without a copy.
bool printDirectly(const QUrl& page, const QString& file)
{
    ReportWindows::prepareWebEngine();
    QWebEnginePage browser;
    ReportWindows::secure(&browser);
    // The spy has to listen before the load starts, or the signal could be missed.
    QSignalSpy loaded(&browser, &QWebEnginePage::loadFinished);
    browser.load(page);
    // Waiting gives up after two minutes; a load that finishes but reports failure is refused as
    // well, so that no error page gets printed.
    if (!loaded.wait(120000) || !loaded.value(0).value(0).toBool())
        return false;
    QSignalSpy printed(&browser, &QWebEnginePage::pdfPrintingFinished);
    browser.printToPdf(file, frmReportViewer::pdfLayout());
    // The signal carries the file's path first and the success flag second.
    return printed.wait(120000) && printed.value(0).value(1).toBool();
}

} // namespace

TEST(ReportPrintPageTest, PutsTheBaseAndTheScreenStyleFirstInTheHead)
{
    // This address must stay the one written in kInserted, as the expected copies are built from
    // both.
    const QUrl page(QStringLiteral("file:///r/main2.htm"));
    struct Case {
        const char* what;
        QByteArray page, copy;
    };
    // The base has to precede the style sheet link, because relative addresses are resolved
    // against it. The style hides the page on screen media only, so print is untouched. The place
    // is sought after the head tag, then the html tag, then the doctype, and else at the very
    // start. In the last case the head tag ends after 21 characters but 24 bytes, so an insertion
    // counted in characters would split the tag.
    const std::vector<Case> cases = {
        {"after the head's tag", "<!DOCTYPE html><html><head><title>T</title></head><body>x</body></html>",
         "<!DOCTYPE html><html><head>" + kInserted + "<title>T</title></head><body>x</body></html>"},
        {"a head with attributes, in capitals", "<HTML><HEAD lang=\"en\"><LINK rel=\"stylesheet\" href=\"report.css\"></HEAD>",
         "<HTML><HEAD lang=\"en\">" + kInserted + "<LINK rel=\"stylesheet\" href=\"report.css\"></HEAD>"},
        {"a header is no head", "<html><body><header>H</header></body></html>",
         "<html>" + kInserted + "<body><header>H</header></body></html>"},
        {"no html either: after the doctype", "<!doctype html>\n<p>x</p>", "<!doctype html>" + kInserted + "\n<p>x</p>"},
        {"nothing of either: first", "<p>x</p>", kInserted + "<p>x</p>"},
        {"placed by bytes after text of several bytes a letter", "<!-- Zoë → -->\n<head><title>Zoë</title>",
         "<!-- Zoë → -->\n<head>" + kInserted + "<title>Zoë</title>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ReportPrintPage::forPrint(c.page, page), std::optional<QByteArray>(c.copy));
    }
    {
        SCOPED_TRACE("the page's address written as an attribute's value");
        // The folder's name needs two kinds of escaping: the blank and the quote are
        // percent-encoded in the address, while the ampersand stays legal there and has to become
        // an entity inside the attribute.
        const QUrl odd = QUrl::fromLocalFile(QStringLiteral("/r/a b&\"c/main.htm"));
        const std::optional<QByteArray> copy = ReportPrintPage::forPrint("<head></head>", odd);
        // Stops here if no copy was made, since the next line reads through the optional.
        ASSERT_TRUE(copy);
        EXPECT_TRUE(copy->startsWith("<head><base href=\"file:///r/a%20b&amp;%22c/main.htm\">")) << copy->constData();
    }
    // The second base sets only a target and is written in capitals with a closing slash; it still
    // counts, so no copy is offered for either page.
    for (const QByteArray& own :
         {QByteArray("<head><base href=\"http://x/\"></head>"), QByteArray("<HEAD><BASE target=\"_top\"/></HEAD>")}) {
        SCOPED_TRACE(own.constData());
        EXPECT_EQ(ReportPrintPage::forPrint(own, page), std::nullopt) << "a base of the page's own stays the base";
    }
}

TEST(ReportPrintPageTest, PrintsFromACopyWhereItCanAndFromThePageOtherwise)
{
    QTemporaryDir folder;
    const QString copy = folder.filePath(QStringLiteral("copy.htm"));
    const QString page = folder.filePath(QStringLiteral("main.htm"));
    ASSERT_TRUE(saveBytes(page, "<html><head></head><body>x</body></html>"));
    // On success the returned address is the copy's, and the file has been written by then.
    EXPECT_EQ(ReportPrintPage::prepare(QUrl::fromLocalFile(page), copy), QUrl::fromLocalFile(copy));
    EXPECT_EQ(bytesOf(copy), *ReportPrintPage::forPrint(bytesOf(page), QUrl::fromLocalFile(page)));
    // The first copy must go, or the check at the end could not tell that the later calls wrote
    // none.
    ASSERT_TRUE(QFile::remove(copy));

    const QString own = folder.filePath(QStringLiteral("own.htm"));
    ASSERT_TRUE(saveBytes(own, "<html><head><base href=\"http://x/\"></head></html>"));
    // When no copy can be made, the address handed in comes back unchanged, so the caller can load
    // the result either way. The same holds below for a file that does not exist and for a page
    // that is not local.
    EXPECT_EQ(ReportPrintPage::prepare(QUrl::fromLocalFile(own), copy), QUrl::fromLocalFile(own));
    const QUrl gone = QUrl::fromLocalFile(folder.filePath(QStringLiteral("gone.htm")));
    EXPECT_EQ(ReportPrintPage::prepare(gone, copy), gone);
    const QUrl remote(QStringLiteral("http://example.com/main.htm"));
    EXPECT_EQ(ReportPrintPage::prepare(remote, copy), remote);
    EXPECT_FALSE(QFile::exists(copy));
}

TEST(ReportPrintPageTest, APdfWrittenFromTheCopyHoldsTheSheetsThePageItselfPrints)
{
    // The page's look comes from a style sheet beside it (the sheets break where its sizes put them),
    // and it links to its own anchors, to another page beside it and outside; its folder's name needs
    // escaping in an address.
    QTemporaryDir root;
    const QString folder = root.filePath(QStringLiteral("a report & its pages"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // If the copy lost this style sheet, row heights would change and the sheets would break
    // elsewhere. The header group setting also repeats the table's head on each sheet it runs
    // over.
    ASSERT_TRUE(saveBytes(folder + QStringLiteral("/report.css"),
                          "table { border-collapse: collapse; width: 100%; } td { font-size: 14pt; border-bottom: 1px solid #999; }\n"
                          "@media print { tr { page-break-inside: avoid; } thead { display: table-header-group; } }\n"));
    QByteArray rows;
    // Row 8, for example, is anchor r8, links to main2.htm#r8 and back to #r1, and shows $1096.00.
    // The page main2.htm is never created; only the link to it matters.
    for (int i = 0; i < 120; ++i)
        rows += QStringLiteral("<tr><td><a name=\"r%1\">Row %1</a></td><td>Customer %1 &amp; Sons of a longer name</td><td>"
                               "<a href=\"main2.htm#r%1\">next</a></td><td><a href=\"#r%2\">first</a></td><td>$%3.00</td></tr>\n")
                    .arg(i)
                    .arg(i % 7)
                    .arg(i * 137)
                    .toUtf8();
    const QString page = folder + QStringLiteral("/main.htm");
    ASSERT_TRUE(saveBytes(page, "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Zoë</title>"
                                "<link rel=\"stylesheet\" href=\"report.css\"></head><body><h1>Zoë's report</h1>"
                                "<p><a href=\"https://example.com/help?a=1&amp;b=2\">help</a></p>"
                                "<table><thead><tr><td>Row</td><td>Name</td><td>Link</td><td>Back</td><td>Amount</td></tr></thead>"
                                "<tbody>"
                                    + rows + "</tbody></table></body></html>"));

    const QString direct = root.filePath(QStringLiteral("direct.pdf"));
    ASSERT_TRUE(printDirectly(QUrl::fromLocalFile(page), direct));
    const Sheets expected = sheetsOf(direct);
    // With a single sheet, neither page breaks nor repeated heads would be put to the test.
    ASSERT_GT(expected.drawn.size(), 3U) << "the style sheet sets the sheets";
    // Two empty link lists would compare equal and prove nothing.
    ASSERT_FALSE(expected.links.empty());

    const QString written = root.filePath(QStringLiteral("written.pdf"));
    ReportPdfWriter writer;
    // Connected before the start so that the finishing signal cannot be missed; its first argument
    // tells whether the PDF was written.
    QSignalSpy done(&writer, &ReportPdfWriter::finished);
    writer.start({QUrl::fromLocalFile(page)}, written, frmReportViewer::pdfLayout(), 1);
    ASSERT_TRUE(done.wait(120000));
    ASSERT_TRUE(done.value(0).value(0).toBool());
    const Sheets got = sheetsOf(written);
    // The loop below indexes both lists by one count, so unequal counts must stop the test here.
    ASSERT_EQ(got.drawn.size(), expected.drawn.size());
    for (size_t i = 0; i < got.drawn.size(); ++i)
        EXPECT_TRUE(got.drawn[i] == expected.drawn[i]) << "sheet " << i + 1 << " draws otherwise";
    EXPECT_EQ(got.links, expected.links);
    // Directory entries come sorted by name, which fixes the order of the expected list.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList({QStringLiteral("main.htm"), QStringLiteral("report.css")}))
        << "the copy is written outside the report's folder";
}
