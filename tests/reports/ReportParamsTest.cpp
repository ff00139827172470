// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Parameter markers and placeholders: prompts in template order, the replacement rules, and the data
// source's placeholders sent as bound parameters so that no typed text can change the SQL.
#include "ReportTestSupport.h"
#include "support/TestCompany.h"

namespace {

// Each test builds a small template from markers, hands the runner a queue of typed answers, and
// compares the expanded page, prompts and messages with what is expected. The fixture fills three
// sample rows, so a filter's effect can be read from which names come out. namesFor carries one
// answer through a parameter, a WHERE clause and a detail section, while the other tests drive the
// runner directly. Answers must be queued before a run, as prompts use them up in order. The
// runner is shared by the calls within a test, so each case sets its own answers.
QString param(const QString& name, const QString& format, const QString& title = QStringLiteral("T"),
              const QString& caption = QStringLiteral("C"), const QString& def = QString())
{
    // The five values go in through one arg call, so a percent sign and digit inside a title or
    // default is not taken for a further slot, as it could be with chained calls.
    return QStringLiteral("<!userparam name=\"%1\" default=\"%2\" title=\"%3\" caption=\"%4\" Format=\"%5\"!>")
        .arg(name, def, title, caption, format);
}

// Prints each selected name followed by a semicolon, so two matching rows come out as two anchors
// with a semicolon after each, and no match prints nothing.
const QString kNames = QStringLiteral(
    "<!section type=\"detail\"!><field type=\"field\" datasource=\"Sample Name\" format=\"\">;<!/section:detail!>");

} // namespace

class ReportParamsTest : public CompanyTest {
protected:
    // The company starts without tables of its own; SetUp creates the one these tests read.
    TestCompany::Schema schema() const override { return TestCompany::Schema::Empty; }
    void SetUp() override
    {
        CompanyTest::SetUp();
        createReportSample(db());
        insertSample(db(), {QStringLiteral("Alpha"), QStringLiteral("B"), units(12345000), 10.0, 1, QDate(2024, 1, 5), 1});
        // Beta has no rate and O'Neil has neither amount nor date. A comparison with NULL is never
        // true, so these rows drop out of filters on those columns whatever is typed.
        insertSample(db(), {QStringLiteral("Beta"), QStringLiteral("A"), units(-50000), QVariant(), 2, QDate(2024, 2, 29), 0});
        insertSample(db(), {QStringLiteral("O'Neil"), QStringLiteral("B"), QVariant(), 20.0, 3, QVariant(), 1});
        runner = std::make_unique<TemplateRunner>(&db());
    }
    // The names a data source selects, through one prompt answered with `answer`.
    QString namesFor(const QString& format, const QString& where, const QString& answer, QStringList* messages = nullptr)
    {
        runner->answers = {answer};
        // The fixed order lets callers compare the whole output as one string.
        const QString marker = reportMarker(QStringLiteral("SELECT * FROM [Report Sample] WHERE ") + where
                                            + QStringLiteral(" ORDER BY [Sample ID]"));
        // The parameter marker stands ahead of the data source that uses its placeholder.
        const Expansion e = runner->run(param(QStringLiteral("p"), format) + marker + kNames);
        if (messages)
            *messages = e.messages;
        EXPECT_FALSE(e.failed);
        // The parameter and data source markers leave blanks behind, which are trimmed so that
        // callers see just the names.
        return e.main.trimmed();
    }
    std::unique_ptr<TemplateRunner> runner;
};

TEST_P(ReportParamsTest, PromptsComeInTemplateOrderWithTheirAttributes)
{
    runner->answers = {QStringLiteral("one"), QStringLiteral("two")};
    // The second placeholder is written in capitals although its marker is not, and the first
    // answer is no integer although its format says so: in page text it is printed as typed.
    const Expansion e = runner->run(param("first", "integer", "Title 1", "Caption 1", "5") + "[?first]"
                                    + param("second", "", "Title 2", "Caption 2") + "[?SECOND]");
    EXPECT_FALSE(e.failed);
    ASSERT_EQ(e.prompts.size(), 2u);
    EXPECT_EQ(e.prompts[0].name, QStringLiteral("first"));
    EXPECT_EQ(e.prompts[0].defaultText, QStringLiteral("5"));
    EXPECT_EQ(e.prompts[0].title, QStringLiteral("Title 1"));
    EXPECT_EQ(e.prompts[0].caption, QStringLiteral("Caption 1"));
    EXPECT_EQ(e.prompts[0].format, QStringLiteral("integer"));
    EXPECT_EQ(e.prompts[1].title, QStringLiteral("Title 2"));
    // A marker is replaced by blanks rather than removed, and the default 5 appears nowhere
    // because the typed answer takes its place.
    EXPECT_EQ(e.main, blanks(param("first", "integer", "Title 1", "Caption 1", "5")) + "[one]"
                          + blanks(param("second", "", "Title 2", "Caption 2")) + "[two]");
}

TEST_P(ReportParamsTest, PlaceholderReplacementRules)
{
    struct Case {
        const char* name;
        QString templateText;
        QStringList answers;
        QString expected;
    };
    const QString pn = param("n", "");
    const QString pnx = param("nx", "");
    const QString withOwnName = QStringLiteral("<!userparam name=\"who\" default=\"\" title=\"For ?who\" caption=\"\" Format=\"\"!>");
    // Parameters are replaced one after another over the whole text, even above their marker. With
    // n answered A before nx, [?nx] becomes [Ax] and B finds no placeholder left. In the who case
    // the marker's title holds ?who, 4 characters, which turns into Ann Lee, 7, so the blanks are
    // 3 longer than the marker as written.
    const Case cases[] = {
        {"any letter case, every occurrence", "<title>?n</title>" + pn + "?N ?n", {"v"}, "<title>v</title>" + blanks(pn) + "v v"},
        {"a shorter name takes the start of a longer placeholder", pn + pnx + "[?nx]", {"A", "B"}, blanks(pn) + blanks(pnx) + "[Ax]"},
        {"the longer name first keeps both", pnx + pn + "[?nx][?n]", {"B", "A"}, blanks(pnx) + blanks(pn) + "[B][A]"},
        {"a marker holding its own placeholder is blanked at its replaced length",
         withOwnName + "|?who",
         {"Ann Lee"},
         QString(withOwnName.size() - 4 + 7, QLatin1Char(' ')) + "|Ann Lee"},
        {"a typed value is text in the page",
         pn + "?n",
         {"<b>&<!section type=\"detail\"!>"},
         blanks(pn) + "&lt;b&gt;&amp;&lt;!section type=&quot;detail&quot;!&gt;"},
        {"a typed value is no placeholder for a later parameter",
         pn + param("m", "") + "?n",
         {"?m", "z"},
         blanks(pn) + blanks(param("m", "")) + "?m"},
        {"a typed value cannot choose a section type", pn + "<!section type=\"?n\"!>x<!/section:detail!>", {"detail"}, blanks(pn) + "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runner->answers.clear();
        for (const QString& a : c.answers)
            runner->answers.push_back(a);
        const Expansion e = runner->run(c.templateText);
        EXPECT_FALSE(e.failed) << e.messages.join('\n').toStdString();
        EXPECT_EQ(e.main, c.expected);
        // Every answer must have been asked for, including one whose placeholder was already taken
        // by a shorter name.
        EXPECT_TRUE(runner->answers.empty());
    }
}

TEST_P(ReportParamsTest, ClosingThePromptCancelsTheReport)
{
    // The empty optional stands for a prompt that is closed without an answer.
    runner->answers = {QStringLiteral("x"), std::nullopt};
    const Expansion e = runner->run(param("a", "") + param("b", "") + "?a ?b");
    EXPECT_TRUE(e.failed);
    EXPECT_TRUE(e.cancelled);
    // Cancelling counts as a failed run but brings no message, unlike an error; the closed prompt
    // is still among those recorded.
    EXPECT_EQ(e.messages, QStringList());
    EXPECT_EQ(e.prompts.size(), 2u);
}

TEST_P(ReportParamsTest, QuotedPlaceholdersAreOneBoundValue)
{
    EXPECT_EQ(namesFor("", "[Sample Name] = '?p'", "Beta"), anchor("Beta") + ";");
    EXPECT_EQ(namesFor("", "[Sample Name] = '?p'", "O'Neil"), anchor("O'Neil") + ";");
    // Spliced into the text, this answer would make the condition true for every row; as one value
    // it is merely a name that nobody has.
    EXPECT_EQ(namesFor("", "[Sample Name] = '?p'", "x' OR '1'='1"), QString());
    EXPECT_EQ(namesFor("", "[Sample Name] = '?p'", "x'; DELETE FROM [Report Sample]; --"), QString());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM [Report Sample]")).toInt(), 3);
    EXPECT_EQ(namesFor("", "[Sample Name] LIKE '%?p%'", "et"), anchor("Beta") + ";");
    // Binding keeps the answer out of the SQL but does not take away its meaning in a LIKE
    // pattern: a typed percent sign still matches every name.
    EXPECT_EQ(namesFor("", "[Sample Name] LIKE '%?p%'", "%"), anchor("Alpha") + ";" + anchor("Beta") + ";" + anchor("O'Neil") + ";");
}

TEST_P(ReportParamsTest, PlaceholdersAreConvertedByTheirFormat)
{
    // The month comes first: January 31 lies after Alpha's January 5 and before Beta's February
    // 29, and O'Neil has no date.
    EXPECT_EQ(namesFor("shortdate", "[Sample Date] >= '?p'", "1/31/2024"), anchor("Beta") + ";");
    EXPECT_EQ(namesFor("longdate", "[Sample Date] < '?p'", "January 6, 2024"), anchor("Alpha") + ";");
    EXPECT_EQ(namesFor("currency", "[Sample Amount] > ?p", "$1,000"), anchor("Alpha") + ";");
    // Parentheses mean a negative amount, so only Beta's lies below it. The format's name is
    // matched in either letter case, and quotes around the placeholder do no harm to a number.
    EXPECT_EQ(namesFor("Currency", "[Sample Amount] < '?p'", "(1.00)"), anchor("Beta") + ";");
    EXPECT_EQ(namesFor("integer", "[Sample Count] >= ?p", "2"), anchor("Beta") + ";" + anchor("O'Neil") + ";");
    EXPECT_EQ(namesFor("real", "[Sample Rate] > ?p", "12.5"), anchor("O'Neil") + ";");
    // If the number ended at the comma, the value 1 would match Alpha's count and list it.
    EXPECT_EQ(namesFor("integer", "[Sample Count] = ?p", "1,234"), QString());
}

TEST_P(ReportParamsTest, AnUnquotedPlaceholderThatIsNoNumberIsRefused)
{
    const QString invalid = QStringLiteral("Invalid report datasource. Check the field and table names.");
    struct Case {
        const char* format;
        const char* where;
        const char* answer;
    };
    // Without quotes only a number can stand in for the placeholder. The date is refused even with
    // a date format, since as bare SQL it would be two divisions, and a column's name is refused
    // although that column exists.
    const Case cases[] = {
        {"", "[Sample Count] = ?p", "1 OR 1=1"},
        {"integer", "[Sample Count] = ?p", "0; DROP TABLE [Report Sample]"},
        {"shortdate", "[Sample Date] = ?p", "1/5/2024"},
        {"", "[?p] = 1", "Sample Count"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        QStringList messages;
        runner->answers = {QString::fromLatin1(c.answer)};
        const Expansion e = runner->run(param("p", c.format)
                                        + reportMarker(QStringLiteral("SELECT * FROM [Report Sample] WHERE ") + c.where) + "text");
        // A refused data source gives a message but does not fail the report, and the text after
        // it is still printed.
        EXPECT_FALSE(e.failed);
        EXPECT_EQ(e.messages, QStringList{invalid});
        EXPECT_TRUE(e.main.endsWith(QStringLiteral("text")));
    }
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM [Report Sample]")).toInt(), 3);
}

TEST_P(ReportParamsTest, DocumentNumberIsBoundInTheDataSourceAndEscapedInThePage)
{
    runner->docNumber = QStringLiteral("O'Neil");
    const QString marker = reportMarker(QStringLiteral("SELECT * FROM [Report Sample] WHERE [Sample Name] = '?strNumber'"));
    const Expansion e = runner->run(marker + "<h1>?strNumber</h1>" + kNames);
    EXPECT_FALSE(e.failed);
    // The marker is blanked as long as it is once the number stands in it.
    const QString blanked(marker.size() - 10 + 6, QLatin1Char(' '));
    EXPECT_EQ(e.main, blanked + "<h1>O'Neil</h1>" + anchor("O'Neil") + ";");

    runner->docNumber = QStringLiteral("x' OR 'a'='a");
    const Expansion injected = runner->run(marker + kNames);
    EXPECT_FALSE(injected.failed);
    // The number is 12 characters long and its placeholder 10, so the blanks are 2 longer than the
    // marker. No row matches, so the detail section adds nothing.
    EXPECT_EQ(injected.main, QString(marker.size() - 10 + 12, QLatin1Char(' ')));
}

TORVIK_ON_EVERY_BACKEND(ReportParamsTest);
