// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The template format and its engine: each construct on a small template over a small table, with
// the exact page and navigation page it gives.
#include "ReportTestSupport.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/Transaction.h"
#include "support/TcpRelay.h"
#include "support/TestCompany.h"

namespace {

// Ordered by [Sample ID], so the rows come in the order the tests insert them. Expected pages, and
// the meaning of "first row" and "last row" in the cases below, rest on that order.
const QString kAll = QStringLiteral("SELECT * FROM [Report Sample] ORDER BY [Sample ID]");
// The condition is false for each row, so the query is valid and has its columns but gives no
// rows. That is a different state from a refused query, which leaves the data closed.
const QString kNone = QStringLiteral("SELECT * FROM [Report Sample] WHERE 1 = 0");

// One template with the two pages it has to give. The expected main page is compared character by
// character, blanks included.
struct PageCase {
    const char* name;
    QString templateText;
    QString expectedMain;
    // A case that builds a group must fill this in, since expectPage reads an empty text as a wish
    // for the page of clsReport::emptyNavigation(), not for an empty string.
    QString expectedLeft; // empty: the empty navigation page
};

} // namespace

// Fixture for the engine tests: a company database with one sample table and a runner that expands
// template texts against it. The table starts without rows, so each test inserts what its expected
// page needs, through seedThree or by itself.
class ReportEngineTest : public CompanyTest {
protected:
    // The company is made without the program's own tables; SetUp adds the one table the templates
    // query.
    TestCompany::Schema schema() const override { return TestCompany::Schema::Empty; }
    void SetUp() override
    {
        // The base has to go first: db() is used by the next two steps, once to create the table
        // and once to give the runner its connection.
        CompanyTest::SetUp();
        createReportSample(db());
        runner = std::make_unique<TemplateRunner>(&db());
        // This is the text that replaces ?strNumber in a template; the plain html case expects
        // INV-7 in its title.
        runner->docNumber = QStringLiteral("INV-7");
    }
    // Three rows chosen so that order and Null both show. The groups come as B, A, B, so sorted
    // groups differ from row order, and group B has rows that are not neighbours. Amount is Null
    // in Gamma, rate in Beta and date in Gamma, so each of these columns has exactly one Null for
    // the computes and formats to meet. An amount counts 10000 units to the dollar: 12345000 is
    // $1,234.50 and -50000 is ($5.00).
    void seedThree()
    {
        insertSample(db(), {QStringLiteral("Alpha"), QStringLiteral("B"), units(12345000), 10.0, 1, QDate(2024, 1, 5), 1});
        insertSample(db(), {QStringLiteral("Beta"), QStringLiteral("A"), units(-50000), QVariant(), 2, QDate(2024, 2, 29), 0});
        insertSample(db(), {QStringLiteral("Gamma"), QStringLiteral("B"), QVariant(), 20.0, 3, QVariant(), 1});
    }
    // Runs one template that must succeed without a word: no failure, no message, and both pages
    // exactly as given. The checks are EXPECT, so a wrong page does not keep the following cases
    // from running.
    void expectPage(const PageCase& c)
    {
        SCOPED_TRACE(c.name);
        const Expansion e = runner->run(c.templateText);
        EXPECT_FALSE(e.failed);
        EXPECT_EQ(e.messages, QStringList());
        EXPECT_EQ(e.main, c.expectedMain);
        // The navigation page is checked for cases without groups too, which proves that fields,
        // details and computes add no links to it.
        EXPECT_EQ(e.left, c.expectedLeft.isEmpty() ? clsReport::emptyNavigation() : c.expectedLeft);
    }
    // Made in SetUp rather than in a constructor, because it keeps the address of a database that
    // exists only after the base has been set up.
    std::unique_ptr<TemplateRunner> runner;
};

// Each case pairs a template with its whole page, so text around a construct is checked as well as
// the construct. A used report marker leaves blanks in the page, which is why the expected texts
// begin with blanks(all) or blanks(none).
TEST_P(ReportEngineTest, SmallTemplatesRenderExactly)
{
    seedThree();
    const QString all = reportMarker(kAll);
    const QString none = reportMarker(kNone);
    // Picks Gamma, the third row inserted, whose amount is Null. The case built on it needs the
    // rows to be numbered from 1 in insertion order.
    const QString one3 = reportMarker(QStringLiteral("SELECT * FROM [Report Sample] WHERE [Sample ID] = 3"));
    // The computes over the seed: the amounts give 12345000 - 50000 = 12295000 units, or
    // $1,229.50, and count 2. The rates 10, Null and 20 average to 30 / 3 = 10, where leaving out
    // the Null row would give 15. In the group cases A holds Beta alone with count 2, and B holds
    // Alpha and Gamma with 1 + 3 = 4. A field after a group shows Alpha again, so a group leaves
    // the data on its first row, while a detail leaves it on the last.
    const PageCase cases[] = {
        {"plain html: only ?strNumber is replaced, in exact letter case",
         QStringLiteral("<html><title>?strNumber</title><body>No ?StrNumber here</body></html>"),
         QStringLiteral("<html><title>INV-7</title><body>No ?StrNumber here</body></html>"),
         {}},
        {"date tags need no data",
         QStringLiteral("<p><field type=\"date\" format=\"shortdate\"></p><p><field type=\"date\" format=\"longdate\"></p>"),
         QStringLiteral("<p>03/09/2024</p><p>Saturday, March 9, 2024</p>"),
         {}},
        {"two identical field tags show the same row",
         all + field("Sample Name", "") + "/" + field("Sample Name", ""),
         blanks(all) + anchor("Alpha") + "/" + anchor("Alpha"),
         {}},
        {"detail repeats its body per row",
         all + "[" + detail(field("[Sample Name]", "") + ";") + "]",
         blanks(all) + "[" + anchor("Alpha") + ";" + anchor("Beta") + ";" + anchor("Gamma") + ";]",
         {}},
        {"detail over no rows renders nothing", none + "[" + detail("x" + field("Sample Name", "")) + "]", blanks(none) + "[]", {}},
        {"compute over no rows is empty, not 0",
         none + "(" + computeTag("Sample Amount", "currency", "sum") + ")",
         blanks(none) + "()",
         {}},
        {"sum of amounts skips Null", all + computeTag("Sample Amount", "currency", "sum"), blanks(all) + "$1,229.50", {}},
        {"count skips Null", all + computeTag("[Sample Amount]", "", "count"), blanks(all) + "2", {}},
        {"avg over 10, Null, 20 divides by all rows", all + computeTag("Sample Rate", "", "avg"), blanks(all) + "10", {}},
        {"avg as integer", all + computeTag("Sample Count", "integer", "avg"), blanks(all) + "2", {}},
        {"sum as real", all + computeTag("Sample Rate", "real", "sum"), blanks(all) + "30.00", {}},
        {"unknown computetype gives 0", all + computeTag("Sample Rate", "", "max"), blanks(all) + "0", {}},
        {"currency over Null is an empty anchor", one3 + field("Sample Amount", "currency"), blanks(one3) + anchor(""), {}},
        {"an HTML comment swallows a section opener",
         all + "<!-- note --><!section type=\"detail\"!>R" + field("Sample Name", "") + "<!/section:detail!>.",
         blanks(all) + "R" + anchor("Alpha") + ".",
         {}},
        {"current row: first before a detail, last after it, first after a compute",
         all + field("Sample Name", "") + "|" + detail("x") + "|" + field("Sample Name", "") + computeTag("Sample Count", "", "count")
             + field("[Sample Name]", ""),
         blanks(all) + anchor("Alpha") + "|xxx|" + anchor("Gamma") + "3" + anchor("Alpha"),
         {}},
        {"a left-out attribute is taken from the next tag that has it",
         all + "<field type=\"field\" datasource=\"Sample Amount\"> " + field("Sample Amount", "currency"),
         blanks(all) + anchor("$1,234.50") + " " + anchor("$1,234.50"),
         {}},
        {"type found inside computetype first makes the tag unknown, and it is removed",
         all + "<field computetype=\"sum\" type=\"compute\" datasource=\"Sample Count\" format=\"\">!",
         blanks(all) + "!",
         {}},
        {"a field tag of another type is removed",
         all + "<field type=\"other\" datasource=\"Sample Name\" format=\"\">!",
         blanks(all) + "!",
         {}},
        {"a section of another type is dropped, its text stays",
         all + "<!section type=\"header\"!>H" + field("Sample Name", "") + "<!/section:header!>",
         blanks(all) + "H" + anchor("Alpha"),
         {}},
        {"only the first report marker counts",
         all + reportMarker(QStringLiteral("SELECT * FROM [No Such Table]")) + field("Sample Name", ""),
         blanks(all) + anchor("Alpha"),
         {}},
        {"group with nested detail, header on the group's first row, tail on its last",
         all
             + group("[Sample Group]", "<h1>" + field("Sample Group", "") + "</h1>" + detail(field("Sample Name", "") + ",") + "<p>"
                                           + field("Sample Name", "") + "</p>")
             + field("Sample Name", ""),
         blanks(all) + "<h1>" + anchor("A") + "</h1>" + anchor("Beta") + ",<p>" + anchor("Beta") + "</p>" + "<h1>" + anchor("B") + "</h1>"
             + anchor("Alpha") + "," + anchor("Gamma") + ",<p>" + anchor("Gamma") + "</p>" + anchor("Alpha"),
         navPage(navLink("A", "A") + navLink("B", "B"))},
        {"group without detail renders its body once per value on its first row",
         all + group("Sample Group", field("Sample Name", "") + computeTag("Sample Count", "", "sum") + ";"),
         blanks(all) + anchor("Beta") + "2;" + anchor("Alpha") + "4;", navPage(navLink("A", "A") + navLink("B", "B"))},
        {"a second detail in a group is part of its tail, copied as it stands", all + group("Sample Group", detail("d") + detail("e")),
         blanks(all) + "d" + detail("e") + "dd" + detail("e"), navPage(navLink("A", "A") + navLink("B", "B"))},
    };
    // All cases share one seeded table and one runner, so a case must not change the rows or leave
    // settings on the runner.
    for (const PageCase& c : cases)
        expectPage(c);
}

// Puts one value into one column and reads it back through one format. The page holds a single
// anchor, so a difference can come only from the conversion of that value or from its escaping.
TEST_P(ReportEngineTest, FieldFormats)
{
    // The value goes into the named column and the other columns get none, so a case stands by
    // itself. An invalid QVariant stands for Null, which gives an empty anchor in the cases that
    // use it.
    struct FormatCase {
        const char* column;
        QVariant value;
        const char* format;
        QString expected;
    };
    // Currency and real round a half away from zero: 12350 units are 1.235 and give $1.24, and
    // -0.125 gives -0.13. Integer rounds a half to the even neighbour, so 2.5 gives 2 and 3.5
    // gives 4. An amount of -49 units rounds to zero and loses its parentheses. With an empty
    // format an amount shows its stored units, 12345000, not dollars. Format names are taken in
    // any of the letter cases tried here, such as "Currency" and "INTEGER".
    const FormatCase cases[] = {
        {"Sample Amount", units(12345000), "currency", "$1,234.50"},
        {"Sample Amount", units(-50000), "currency", "($5.00)"},
        {"Sample Amount", units(-123456789), "Currency", "($12,345.68)"},
        {"Sample Amount", units(12345), "currency", "$1.23"},
        {"Sample Amount", units(12350), "currency", "$1.24"},
        {"Sample Amount", units(-49), "currency", "$0.00"},
        {"Sample Amount", units(12345000), "", "12345000"},
        {"Sample Rate", 1234.5, "real", "1,234.50"},
        {"Sample Rate", -0.125, "real", "-0.13"},
        {"Sample Rate", 1.005, "real", "1.01"},
        {"Sample Rate", 1234.5, "", "1234.5"},
        {"Sample Rate", 2.5, "integer", "2"},
        {"Sample Rate", 3.5, "integer", "4"},
        {"Sample Rate", -2.5, "INTEGER", "-2"},
        {"Sample Count", 32767, "integer", "32767"},
        {"Sample Active YN", 1, "yesno", "Yes"},
        {"Sample Active YN", 0, "yesno", "No"},
        {"Sample Active YN", 1, "truefalse", "True"},
        {"Sample Active YN", 0, "truefalse", "False"},
        {"Sample Active YN", 1, "onoff", "On"},
        {"Sample Active YN", 0, "onoff", "Off"},
        {"Sample Date", QDate(2024, 2, 29), "shortdate", "2/29/2024"},
        {"Sample Date", QDate(2024, 2, 29), "longdate", "Thursday, February 29, 2024"},
        {"Sample Date", QDate(2024, 2, 29), "", "2024-02-29"},
        {"Sample Date", QVariant(), "shortdate", ""},
        {"Sample Rate", QVariant(), "yesno", ""},
        {"Sample Name", QStringLiteral("a & b <c> \"d\""), "", "a &amp; b &lt;c&gt; &quot;d&quot;"},
        {"Sample Name", QStringLiteral("Zoë – ü"), "", "Zoë – ü"},
    };
    const QString all = reportMarker(kAll);
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " " + c.format + " " + c.expected.toStdString());
        // A field outside a section shows the first row, so the row of the previous case has to go
        // before the next one is inserted.
        db().exec(QStringLiteral("DELETE FROM [Report Sample]"));
        // A column name cannot be a bound parameter, so it is put into the SQL text; the value is
        // bound, which keeps its type and lets quotes and markup through unchanged.
        db().exec(QStringLiteral("INSERT INTO [Report Sample] ([%1]) VALUES (?)").arg(QLatin1String(c.column)), {c.value});
        const Expansion e = runner->run(all + field(QLatin1String(c.column), QLatin1String(c.format)));
        EXPECT_FALSE(e.failed) << e.messages.join('\n').toStdString();
        EXPECT_EQ(e.main, blanks(all) + anchor(c.expected));
    }
}

// Each template here stops the parse. The messages are compared as a whole list, so their number
// and order count as well as their words.
TEST_P(ReportEngineTest, FailuresShowTheirTexts)
{
    // The conversion cases need a first row with real values: "Alpha" is what cannot become an
    // amount or a date, and a Null there would give an empty anchor instead of a failure.
    seedThree();
    const QString all = reportMarker(kAll);
    struct FailCase {
        const char* name;
        QString templateText;
        QString description; // shown before the Error 1002 message
        QString before;      // a message shown earlier, if any
    };
    // Shown when the marker's query is refused. That alone does not stop the parse; it is the
    // field after it that fails, because the data was never opened.
    const QString invalidDs = QStringLiteral("Invalid report datasource. Check the field and table names.");
    // The overflow case reads the amount as its stored 12345000 units, far above 32767; the
    // 1,234.50 dollars it stands for would have fitted into 16 bits. The cases with a missing
    // closer each expect the text of the closer in the message, and the nested one names the
    // detail's closer although the group around it is closed.
    const FailCase cases[] = {
        {"a column the data lacks",
         all + field("No Such Column", ""),
         "Item cannot be found in the collection corresponding to the requested name or ordinal.",
         {}},
        {"a compute over a column the data lacks",
         all + computeTag("No Such Column", "", "count"),
         "Item cannot be found in the collection corresponding to the requested name or ordinal.",
         {}},
        {"integer outside 16 bits", all + field("Sample Amount", "integer"), "Overflow", {}},
        {"text as currency", all + field("Sample Name", "currency"), "Type mismatch", {}},
        {"text as date", all + field("Sample Name", "shortdate"), "Type mismatch", {}},
        {"fields without a report marker", field("Sample Name", ""), "Operation is not allowed when the object is closed.", {}},
        {"sections without a report marker", detail("x"), "Operation is not allowed when the object is closed.", {}},
        {"a refused data source, then a field", reportMarker("SELECT * FROM [No Such Table]") + field("Sample Name", ""),
         "Operation is not allowed when the object is closed.", invalidDs},
        {"a field with an empty datasource",
         all + "<field type=\"field\" datasource=\"\" format=\"\">",
         "Invalid procedure call or argument",
         {}},
        {"a group without datasource", all + "<!section type=\"group\"!>x<!/section:group!>", "Invalid procedure call or argument", {}},
        {"a group over a column the data lacks",
         all + group("Nope", "x"),
         "Item cannot be found in the collection corresponding to the requested name or ordinal.",
         {}},
        {"a detail opener without closer", all + "<!section type=\"detail\"!>x", "\"<!/section:detail!>\" expected.", {}},
        {"a group opener without closer",
         all + "<!section type=\"group\" datasource=\"Sample Group\"!>x",
         "\"<!/section:group!>\" expected.",
         {}},
        {"a nested detail without closer",
         all + group("Sample Group", "<!SECTION type=\"detail\"!>x"),
         "\"<!/section:detail!>\" expected.",
         {}},
        {"a marker without its end", QStringLiteral("text <!-- no end"), "\"!>\" expected.", {}},
        {"a field tag without its end",
         all + "<field type=\"field\" datasource=\"Sample Name\" format=\"\"",
         "Invalid procedure call or argument",
         {}},
    };
    // The runner goes on to the next template after a failure, so a failed parse must leave
    // nothing behind that changes the following one.
    for (const FailCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Expansion e = runner->run(c.templateText);
        EXPECT_TRUE(e.failed);
        QStringList expected;
        if (!c.before.isEmpty())
            expected << c.before;
        // The cause comes first and Error 1002 with the template's path last. The path is asked
        // for after the run, because count() has to stand for the template just expanded.
        expected << c.description << error1002(runner->path(runner->count()));
        EXPECT_EQ(e.messages, expected);
    }
}

// Three reports that cannot start: one without a file name, one without a connection, and one
// whose file does not exist. Each has its own block, so each MessageLog begins empty and hears one
// report only.
TEST_P(ReportEngineTest, ParseRefusesWithoutTemplateOrConnection)
{
    {
        MessageLog log;
        clsReport report;
        report.setConnection(&db());
        report.Parse();
        EXPECT_TRUE(report.parseFailed());
        // An ASSERT, because the lines below index the first message and would read past the end
        // of an empty log.
        ASSERT_EQ(log.seen.size(), 1u);
        EXPECT_EQ(log.seen[0].text, QStringLiteral("Error 1000: No template to parse. To specify a template file, assign a "
                                                   "string representing the file name to the FileName property of the "
                                                   "clsReport object."));
        EXPECT_EQ(log.seen[0].title, QStringLiteral("Report Error"));
        EXPECT_EQ(log.seen[0].icon, Messages::Icon::Critical);
    }
    {
        MessageLog log;
        clsReport report;
        // The path leads nowhere, yet the one message is about the connection: the connection is
        // checked before the file is opened.
        report.setFilename(QStringLiteral("/nowhere/x.htm"));
        report.Parse();
        EXPECT_TRUE(report.parseFailed());
        EXPECT_EQ(log.texts(),
                  QStringList{QStringLiteral("Error 1001: There is no ADO connection available. To specify a connection, assign an "
                                             "active ADODB.Connection object to the Connection property of the clsReport object.")});
    }
    {
        const QString missing = QStringLiteral("/nowhere/Missing_Report.htm");
        // With a connection and a name both present the parse gets as far as opening the file. The
        // failure then takes the usual form, the cause followed by Error 1002 with the path.
        const Expansion e = runner->runFile(missing);
        EXPECT_TRUE(e.failed);
        EXPECT_EQ(e.messages, (QStringList{QStringLiteral("File not found"), error1002(missing)}));
    }
}

// A bad data source by itself gives a message but no failure, as long as the template asks for no
// data after it. The text behind the marker still reaches the page.
TEST_P(ReportEngineTest, DataSourceMessagesLetTheParseGoOn)
{
    seedThree();
    {
        // No double quote anywhere after the datasource attribute: the marker is dropped, not blanked.
        const Expansion e = runner->run(QStringLiteral("A<!report datasource=nothing!>B"));
        EXPECT_FALSE(e.failed);
        EXPECT_EQ(e.messages, QStringList{QStringLiteral("\" expected.")});
        // The letters meet without a gap, unlike the blanks a complete marker leaves behind.
        EXPECT_EQ(e.main, QStringLiteral("AB"));
    }
    {
        const Expansion e = runner->run(reportMarker("SELECT [Nope] FROM [Report Sample]") + "plain");
        EXPECT_FALSE(e.failed);
        EXPECT_EQ(e.messages, QStringList{QStringLiteral("Invalid report datasource. Check the field and table names.")});
        // Only the end of the page is compared, so this case proves that the plain text is kept
        // and leaves open what stands in the marker's place.
        EXPECT_TRUE(e.main.endsWith(QStringLiteral("plain")));
    }
}

// The company cannot be read while a report expands (the server stopped, the company file written over
// by another program): the report says so once, in the program's words, and nothing of a data source
// or a template is blamed.
TEST_P(ReportEngineTest, ACompanyThatCannotBeReadIsSaidOnceAndBlamesNoTemplate)
{
    // The order of these declarations matters. Locals are destroyed in reverse, so the reading
    // connection closes before the relay or the damaged company it depends on goes away.
    std::unique_ptr<TcpRelay> relay;
    std::unique_ptr<TestCompany> damaged;
    std::unique_ptr<Database> reading;
    QString expectedStart;
    // Each backend loses its data in its own way: the server's connection is cut, the company file
    // is overwritten. Both branches leave an open database in reading and the start of the message
    // it must cause in expectedStart.
    if (GetParam() == Backend::PostgreSQL) {
        seedThree();
        // The data source is host and port joined by a colon; the relay takes the two apart and
        // forwards to that server.
        const QString server = company_->connectionString().value(ConnKeys::DataSource);
        relay = std::make_unique<TcpRelay>(server.section(QLatin1Char(':'), 0, 0).toLatin1().constData(),
                                           server.section(QLatin1Char(':'), 1).toInt());
        ConnectionString throughRelay = company_->connectionString();
        // Only the address is changed, so the rest of the connection settings stay those of the
        // test company and the seeded rows are the ones asked for.
        throughRelay.set(ConnKeys::DataSource, QStringLiteral("127.0.0.1:%1").arg(relay->port()));
        reading = Database::open(throughRelay);
        // The cut comes after the open. The other way round Database::open would meet the dead
        // address, and no report would ever get to read.
        relay->cut();
        // The message names the address the connection was opened with, which is the relay's port
        // and not the real server's.
        expectedStart = QStringLiteral("The report cannot be made. The server 127.0.0.1:%1 cannot be reached. Check that")
                            .arg(relay->port());
    } else {
        // Every page past the schema's written over: the rows cannot be read.
        damaged = std::make_unique<TestCompany>(Backend::SQLite, TestCompany::Schema::Empty);
        createReportSample(damaged->db());
        {
            // One transaction around all 400 inserts saves a commit for each row. There have to be
            // enough rows to reach pages beyond the schema's, since those are the pages written
            // over.
            Transaction t(damaged->db());
            for (int i = 0; i < 400; ++i)
                insertSample(damaged->db(),
                             {QStringLiteral("sample %1").arg(i), QStringLiteral("A"), units(i), 1.0, i, QDate(2024, 1, 5), 0});
            t.commit();
        }
        // Stops the test here if the damage could not be done; with a readable file the checks
        // below would fail for the wrong reason.
        ASSERT_TRUE(writeOverPagesAfterTheSchema(damaged->db()));
        // A new connection has not read the table yet. The one that wrote the rows may still hold
        // their pages in its cache and would then find nothing wrong.
        reading = damaged->openSecondConnection();
        expectedStart = QStringLiteral("The report cannot be made. The company file \"%1\" is damaged").arg(damaged->db().location());
    }
    // A second runner on the failing connection; the fixture's runner keeps its own database and
    // is not used here.
    TemplateRunner unreadable(reading.get());
    // Three ways for a template to come to its rows: walking them in a detail, reading the first
    // for a field, and collecting values for a group. Each has to end in the same single message.
    const struct {
        const char* name;
        QString templateText;
    } cases[] = {
        {"a detail section", reportMarker(kAll) + detail(field("Sample Name"))},
        {"fields of the first row", reportMarker(kAll) + field("Sample Name")},
        {"a group", reportMarker(kAll) + group("Sample Group", field("Sample Group"))},
    };
    // Both ways of fetching are tried, because a read error can turn up at a different moment:
    // while rows are being taken one by one, or when they are all fetched together.
    for (const bool streaming : {true, false}) {
        unreadable.streaming = streaming;
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (streaming ? ", streamed" : ", all at once"));
            const Expansion e = unreadable.run(c.templateText);
            EXPECT_TRUE(e.failed);
            // Exactly one message means that neither the invalid data source text nor Error 1002
            // is added, and those are the two that would blame the template. It is an ASSERT
            // because front() needs an element.
            ASSERT_EQ(e.messages.size(), 1) << e.messages.join(QLatin1Char('|')).toStdString();
            EXPECT_TRUE(e.messages.front().startsWith(expectedStart)) << e.messages.front().toStdString();
            // A report only reads, so sentences about saving or about typed input have no place in
            // its message.
            EXPECT_FALSE(e.messages.front().contains(QStringLiteral("Nothing was saved")));
            EXPECT_FALSE(e.messages.front().contains(QStringLiteral("what you typed")));
        }
    }
    {
        // The data source given outright says the same once.
        MessageLog log;
        clsReport report;
        report.setConnection(reading.get());
        // The message comes from setting the data source; no Parse is called and no template is
        // involved.
        report.setDataSource(kAll);
        ASSERT_EQ(log.texts().size(), 1);
        EXPECT_TRUE(log.texts().front().startsWith(expectedStart)) << log.texts().front().toStdString();
    }
}

// A refused query is reported as soon as the data source is set. Its message goes under the
// program's title, whereas Error 1000 from Parse has the title "Report Error".
TEST_P(ReportEngineTest, MessagesWithoutTitleCarryTheProgramTitle)
{
    MessageLog log;
    clsReport report;
    report.setConnection(&db());
    report.setDataSource(QStringLiteral("SELECT * FROM [No Such Table]"));
    ASSERT_EQ(log.seen.size(), 1u);
    EXPECT_EQ(log.seen[0].title, Messages::programTitle());
    EXPECT_EQ(log.seen[0].icon, Messages::Icon::Critical);
}

// Groups are the distinct values in sorted order, not in the order they first appear, and a row
// whose group is Null belongs to none of them.
TEST_P(ReportEngineTest, GroupsOrderValuesAndSkipNull)
{
    // B, A, Null, A, B in data-source order
    for (const char* g : std::initializer_list<const char*>{"B", "A", nullptr, "A", "B"})
        insertSample(db(), {QStringLiteral("n%1").arg(g ? g : "-"), g ? QVariant(QString::fromLatin1(g)) : QVariant(), units(10000), 1.0, 1,
                            QVariant(), 0});
    const QString all = reportMarker(kAll);
    const Expansion e = runner->run(all + group("Sample Group", field("Sample Group", "") + ":" + detail("r") + ";"));
    EXPECT_FALSE(e.failed);
    // Four r's for five rows: two in A, two in B, and none for the Null row.
    EXPECT_EQ(e.main, blanks(all) + anchor("A") + ":rr;" + anchor("B") + ":rr;");
    EXPECT_EQ(e.left, navPage(navLink("A", "A") + navLink("B", "B")));
}

TEST_P(ReportEngineTest, GroupsTellLetterCaseApartAndKeepRowOrder)
{
    // Out of order and mixed in case: a group per exact text, ordered by letters then by case, each
    // with its rows in data-source order.
    int n = 0;
    // The rows become n1 b, n2 A, n3 Null, n4 a, n5 B and n6 a. The counter is both the name's
    // number and the count; braced lists are evaluated from left to right, so the count sees the
    // value already raised by ++n.
    for (const char* g : std::initializer_list<const char*>{"b", "A", nullptr, "a", "B", "a"})
        insertSample(db(), {QStringLiteral("n%1").arg(++n), g ? QVariant(QString::fromLatin1(g)) : QVariant(), units(10000), 1.0, n,
                            QVariant(), 0});
    const QString all = reportMarker(kAll);
    const Expansion e = runner->run(all
                                    + group("Sample Group", field("Sample Group", "") + ":" + detail(field("Sample Name", ""))
                                                                + computeTag("Sample Count", "", "sum") + ";"));
    EXPECT_FALSE(e.failed);
    // The order A, a, B, b is neither row order nor plain character order, which would give A, B,
    // a, b. Group a holds n4 and n6, so its sum is 4 + 6 = 10; if case were ignored, n2 would join
    // it and make 12.
    EXPECT_EQ(e.main, blanks(all) + anchor("A") + ":" + anchor("n2") + "2;" + anchor("a") + ":" + anchor("n4") + anchor("n6") + "10;"
                          + anchor("B") + ":" + anchor("n5") + "5;" + anchor("b") + ":" + anchor("n1") + "1;");
    EXPECT_EQ(e.left, navPage(navLink("A", "A") + navLink("a", "a") + navLink("B", "B") + navLink("b", "b")));
}

TEST_P(ReportEngineTest, GroupValuesOfEveryKind)
{
    // Two rows share the group O'Neil and the count 0, but not the date, so the same three rows
    // fall into different groups for each column. Brown has the earliest date and is inserted
    // last, which makes sorting by date visible.
    insertSample(db(), {QStringLiteral("O'Neil & Co"), QStringLiteral("O'Neil"), units(0), 0.0, 0, QDate(2024, 5, 1), 0});
    insertSample(db(), {QStringLiteral("Smith"), QStringLiteral("Smith Jones"), units(10000), 1.5, 7, QDate(2024, 5, 1), 0});
    insertSample(db(), {QStringLiteral("Brown"), QStringLiteral("O'Neil"), units(0), 0.0, 0, QDate(2023, 12, 31), 0});
    const QString all = reportMarker(kAll);
    {
        SCOPED_TRACE("text with a quote and a blank: escaped in the page, percent-encoded in the link");
        // The quote inside O'Neil must not upset the picking of the group's rows: both of them are
        // expected, in row order.
        const Expansion e = runner->run(all + group("[Sample Group]", field("Sample Group", "") + detail(field("Sample Name", ""))));
        EXPECT_FALSE(e.failed);
        EXPECT_EQ(e.main,
                  blanks(all) + anchor("O'Neil") + anchor("O'Neil &amp; Co") + anchor("Brown") + anchor("Smith Jones") + anchor("Smith"));
        // In a link the quote becomes %27 and the blank %20, while the text the reader sees keeps
        // both characters.
        EXPECT_EQ(e.left, navPage(navLink("O%27Neil", "O'Neil") + navLink("Smith%20Jones", "Smith Jones")));
    }
    {
        SCOPED_TRACE("numbers, 0 included");
        // A count of 0 is a value and gets its group and link; only Null is left out.
        const Expansion e = runner->run(all + group("Sample Count", detail(field("Sample Name", "") + ",")));
        EXPECT_FALSE(e.failed);
        EXPECT_EQ(e.main, blanks(all) + anchor("O'Neil &amp; Co") + "," + anchor("Brown") + "," + anchor("Smith") + ",");
        EXPECT_EQ(e.left, navPage(navLink("0", "0") + navLink("7", "7")));
    }
    {
        SCOPED_TRACE("dates");
        // Without a format a date is written year first, in the page as well as in the link, and
        // 2023-12-31 comes before the two rows of 2024-05-01.
        const Expansion e = runner->run(all + group("Sample Date", field("Sample Date", "") + detail(field("Sample Name", ""))));
        EXPECT_FALSE(e.failed);
        EXPECT_EQ(e.main, blanks(all) + anchor("2023-12-31") + anchor("Brown") + anchor("2024-05-01") + anchor("O'Neil &amp; Co")
                              + anchor("Smith"));
        EXPECT_EQ(e.left, navPage(navLink("2023-12-31", "2023-12-31") + navLink("2024-05-01", "2024-05-01")));
    }
    {
        SCOPED_TRACE("two group sections put their links into one navigation page");
        // Each section has two values and so repeats its letter twice. The links follow the order
        // of the sections, counts first and then groups, and a later section does not replace
        // those of an earlier one.
        const Expansion e = runner->run(all + group("Sample Count", "c") + group("Sample Group", "g"));
        EXPECT_FALSE(e.failed);
        EXPECT_EQ(e.main, blanks(all) + "ccgg");
        EXPECT_EQ(e.left,
                  navPage(navLink("0", "0") + navLink("7", "7") + navLink("O%27Neil", "O'Neil") + navLink("Smith%20Jones", "Smith Jones")));
    }
}

TEST_P(ReportEngineTest, ComputeInsideDetailEnds)
{
    seedThree();
    // The compute moves the data to its first row; the detail still walks each row once.
    const QString all = reportMarker(kAll);
    const Expansion e = runner->run(all + detail(field("Sample Name", "") + computeTag("Sample Count", "", "sum") + ";"));
    EXPECT_FALSE(e.failed);
    // The sum is 1 + 2 + 3 = 6 on each row, since a compute covers all the data and not the
    // current row. A detail that went on from the row the compute leaves would move from Alpha to
    // Beta again and again and never end.
    EXPECT_EQ(e.main, blanks(all) + anchor("Alpha") + "6;" + anchor("Beta") + "6;" + anchor("Gamma") + "6;");
}

// A value that is itself a complete field tag must come out as escaped text. If the page were
// searched again after a value was put in, the tag would be expanded once more.
TEST_P(ReportEngineTest, ValuesThatLookLikeMarkupStayText)
{
    insertSample(db(), {QStringLiteral("<field type=\"field\" datasource=\"Sample Name\" format=\"\">"), QStringLiteral("<!x!>"), units(0),
                        0.0, 0, QVariant(), 0});
    const QString all = reportMarker(kAll);
    const Expansion e = runner->run(all + field("Sample Name", "") + field("Sample Group", "") + group("Sample Group", "g"));
    EXPECT_FALSE(e.failed);
    const QString tagText = QStringLiteral("&lt;field type=&quot;field&quot; datasource=&quot;Sample Name&quot; format=&quot;&quot;&gt;");
    EXPECT_EQ(e.main, blanks(all) + anchor(tagText) + anchor("&lt;!x!&gt;") + "g");
    // The link has the characters percent-encoded, < as %3C, ! as %21 and > as %3E, while its
    // visible text is escaped for HTML like the page.
    EXPECT_EQ(e.left, navPage(navLink("%3C%21x%21%3E", "&lt;!x!&gt;")));
}

TEST_P(ReportEngineTest, LongTemplatesHaveNoPositionLimit)
{
    seedThree();
    const QString all = reportMarker(kAll);
    // One filler is already longer than 32767 characters and the two together pass 65535, so a
    // position kept in 16 bits, signed or not, would not reach the last field.
    const QString filler(40000, QLatin1Char('.'));
    const Expansion e = runner->run(all + filler + detail(field("Sample Name", "")) + filler + field("Sample Count", ""));
    EXPECT_FALSE(e.failed) << e.messages.join('\n').toStdString();
    // The closing field shows 3, Gamma's count, because the detail before it leaves the data on
    // the last row.
    EXPECT_EQ(e.main, blanks(all) + filler + anchor("Alpha") + anchor("Beta") + anchor("Gamma") + filler + anchor("3"));
}

TEST_P(ReportEngineTest, SampleTemplateFromTheTestData)
{
    seedThree();
    QFile sample(QStringLiteral(":/reports/Sample_Report.htm"));
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
    // The template asks a question while it is parsed, so the answer has to be waiting before run
    // is called.
    runner->answers = {QStringLiteral("1/1/2024")};
    const Expansion e = runner->run(QString::fromUtf8(sample.readAll()));
    ASSERT_FALSE(e.failed) << e.messages.join('\n').toStdString();
    // Checked with ASSERT before the first prompt is indexed.
    ASSERT_EQ(e.prompts.size(), 1u);
    EXPECT_EQ(e.prompts[0].title, QStringLiteral("Sample Report"));
    EXPECT_EQ(e.prompts[0].caption, QStringLiteral("Dates from"));
    EXPECT_EQ(e.prompts[0].format, QStringLiteral("shortdate"));
    QFile expected(QStringLiteral(":/reports/Sample_Report.expected.htm"));
    ASSERT_TRUE(expected.open(QIODevice::ReadOnly));
    // simplified() trims both texts and turns each run of white space into one blank, so line
    // breaks and indentation in the two files do not count. The exact spacing is left to the small
    // templates above.
    EXPECT_EQ(e.main.simplified(), QString::fromUtf8(expected.readAll()).simplified());
    EXPECT_EQ(e.left, navPage(navLink("A", "A") + navLink("B", "B")));
}

// TEST_P bodies run only for the parameters a suite is instantiated with. Here they are the
// backends, which is what GetParam() gives the test that has to break each one differently.
TORVIK_ON_EVERY_BACKEND(ReportEngineTest);
