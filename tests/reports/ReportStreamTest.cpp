// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A page rendered while its rows are read is the page rendered from all rows read first: each template
// shape runs both ways, to memory and to a device, and the pages, navigation and messages must agree.
#include "ReportTestSupport.h"
#include "platform/db/Transaction.h"
#include "reports/ReportFiles.h"
#include "reports/ReportOutput.h"
#include "support/TestCompany.h"

#include <QBuffer>
#include <QSaveFile>

namespace {

// The clause in `by` goes into the SQL as it stands, so column names with spaces need their
// brackets. The order passed here largely decides whether a grouped template can be rendered while
// its rows are read.
QString ordered(const QString& by)
{
    return reportMarker(QStringLiteral("SELECT * FROM [Report Sample] ORDER BY ") + by);
}

} // namespace

// Outside the anonymous namespace: the fixture holds one.
struct Outcome : Expansion {
    // Stays empty unless the run was given a device; filled from the buffer after the run, as
    // UTF-8 bytes.
    QByteArray written; // what went to the device
};

// Renders one template three ways through run() and compares the results in expectSame(), with the
// snapshot run as the reference. A test then adds its own checks on the returned snapshot and on
// last_, which tells whether the page really streamed.
class ReportStreamTest : public CompanyTest {
protected:
    TestCompany::Schema schema() const override { return TestCompany::Schema::Empty; }
    void SetUp() override
    {
        // The base set-up comes first, since the sample table is created through db().
        CompanyTest::SetUp();
        createReportSample(db());
    }
    // Groups B, A, Null, A, C, Null in ID order, with amounts, rates and counts to add up.
    void seed()
    {
        // B, A and Null come twice each and not next to each other, so ordering by ID splits these
        // groups while ordering by group joins them. C is a group of one row.
        const char* groups[] = {"B", "A", nullptr, "A", "C", nullptr, "B"};
        int n = 0;
        for (const char* g : groups) {
            ++n;
            // Nulls fall on different columns in different rows: the amount in row 4, the rate in
            // rows 3 and 6. Row 1 gets units(-27655) and 0.25, row 5 gets units(21725) and 1.25,
            // so sums meet both signs. The "<&>" in the name shows whether fields are escaped for
            // HTML.
            insertSample(db(), {QStringLiteral("n%1 <&>").arg(n), g ? QVariant(QString::fromLatin1(g)) : QVariant(),
                                n == 4 ? QVariant() : units(n * 12345 - 40000), n % 3 ? QVariant(n / 4.0) : QVariant(), n,
                                QDate(2024, 1, n), n % 2});
        }
    }
    Outcome run(const QString& templateText, bool streaming, bool toDevice, std::deque<std::optional<QString>> answers)
    {
        // A new runner and buffer for each run keep one mode's state out of the next.
        TemplateRunner runner(&db());
        runner.answers = std::move(answers);
        runner.streaming = streaming;
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        if (toDevice)
            runner.output = &buffer;
        Outcome o;
        // Assigns just the Expansion part of the outcome; `written` is filled separately on the
        // next line.
        static_cast<Expansion&>(o) = runner.run(templateText);
        o.written = buffer.data();
        // Messages can contain the path of the template just run. A fixed word in its place lets
        // runs be compared with each other and with literal expectations.
        for (QString& m : o.messages)
            m.replace(runner.path(runner.count()), QStringLiteral("<template>"));
        return o;
    }
    // The streamed page, in memory and through a device, is the snapshot's.
    Outcome expectSame(const char* name, const QString& templateText, std::deque<std::optional<QString>> answers = {})
    {
        SCOPED_TRACE(name);
        // `answers` is passed by copy to all three runs, because each run hands its deque over to
        // its runner. Moving it here would leave the later runs without prompt answers.
        const Outcome snapshot = run(templateText, false, false, answers);
        const Outcome streamed = run(templateText, true, false, answers);
        const Outcome device = run(templateText, true, true, answers);
        EXPECT_EQ(streamed.failed, snapshot.failed);
        EXPECT_EQ(streamed.cancelled, snapshot.cancelled);
        EXPECT_EQ(streamed.main, snapshot.main);
        EXPECT_EQ(streamed.left, snapshot.left);
        EXPECT_EQ(streamed.messages, snapshot.messages);
        EXPECT_EQ(device.failed, snapshot.failed);
        // After a failure, part of the page may already be on the device, so the bytes are
        // compared for successful runs only. There the in-memory page must be empty and the device
        // must hold the snapshot page in UTF-8.
        if (!snapshot.failed) {
            EXPECT_EQ(device.main, QString());
            EXPECT_EQ(device.written, snapshot.main.toUtf8());
        }
        EXPECT_EQ(device.left, snapshot.left);
        EXPECT_EQ(device.messages, snapshot.messages);
        // Guards the reference itself: if this run streamed too, the comparisons above would prove
        // nothing.
        EXPECT_FALSE(snapshot.streamed);
        EXPECT_EQ(device.streamed, streamed.streamed);
        // Keeps the in-memory streamed run, not the device run. The next call overwrites it, so a
        // test must look at last_ before calling again.
        last_ = streamed;
        return snapshot;
    }

    Outcome last_; // the last streamed run
};

TEST_P(ReportStreamTest, StreamedPagesAreTheSnapshotPages)
{
    seed();
    // The ID as second key fixes the order inside a group: A is row 2, then row 4. First-row and
    // last-row fields depend on that.
    const QString byGroup = ordered(QStringLiteral("[Sample Group], [Sample ID]"));
    const QString byId = ordered(QStringLiteral("[Sample ID]"));
    // Mixes sum, avg, count and max over three columns with several formats, so one string covers
    // many ways of adding up. The bars keep neighbouring results apart.
    const QString grand = computeTag("Sample Amount", "currency", "sum") + "|" + computeTag("Sample Rate", "", "avg") + "|"
                          + computeTag("Sample Rate", "real", "sum") + "|" + computeTag("Sample Amount", "", "count") + "|"
                          + computeTag("Sample Count", "integer", "avg") + "|" + computeTag("Sample Count", "currency", "count") + "|"
                          + computeTag("Sample Count", "", "max");
    struct Case {
        const char* name;
        QString text;
        int streams; // 1: rendered while the rows are read, 0: from the snapshot, -1: as the database's collation orders
    };
    // The expected mode follows from what the template needs and when. Computes after the rows can
    // be added up on the way, but one ahead of the data section needs all rows first. With byId
    // the groups arrive as B, A, Null, A, so A returns after another group and the snapshot has to
    // sort. A compute over the absent column "Nope" falls back when there are rows, yet streams
    // over an empty source.
    const Case cases[] = {
        {"group with computes in its header and footer, grand totals after",
         "<h1>" + field("Sample Name") + "</h1>" + byGroup
             + group("[Sample Group]", "<h2>" + field("Sample Group") + computeTag("Sample Count", "", "sum") + "</h2>"
                                           + detail(field("Sample Name") + field("Sample Amount", "currency") + ";") + "<p>"
                                           + computeTag("Sample Amount", "currency", "sum") + field("Sample Name") + "</p>")
             + "<b>" + grand + "</b>" + field("Sample Name"),
         1},
        {"group with plain footer fields, grand computes, then a field (the first row of all, a Null group's)",
         byGroup + group("Sample Group", field("Sample Group") + detail("r") + field("Sample Date", "shortdate")) + field("Sample Name")
             + grand + field("Sample Name"),
         1},
        {"group footer: the last row's field, the group's computes, then its first row's field",
         byGroup
             + group("Sample Group", "<h2>" + field("Sample Name") + "</h2>" + detail(field("Sample Amount", "currency") + ";")
                                         + field("Sample Name") + computeTag("Sample Amount", "currency", "sum") + "/"
                                         + computeTag("Sample Rate", "real", "avg") + "/" + computeTag("Sample Amount", "", "count") + "/"
                                         + computeTag("Sample Count", "", "max") + field("Sample Name"))
             + grand,
         1},
        {"group footer without computes after a nested detail",
         byGroup + group("Sample Group", detail(field("Sample Name")) + field("Sample Date", "shortdate")), 1},
        {"group without a detail", byGroup + group("Sample Group", field("Sample Name") + computeTag("Sample Count", "", "sum") + ";"), 1},
        {"top-level detail with a footer: last row, compute, first row",
         byId + "<t>" + field("Sample Name") + "</t>" + detail(field("Sample Name") + field("Sample Active YN", "yesno") + ",")
             + field("Sample Name") + grand + field("Sample Name"),
         1},
        {"rows out of group order: the snapshot sorts them",
         byId + group("Sample Group", field("Sample Group") + detail(field("Sample Name"))) + grand, 0},
        {"letter case that the database orders otherwise",
         reportMarker(QStringLiteral("SELECT *, CASE WHEN [Sample ID] % 2 = 0 THEN 'a' ELSE 'A' END AS [Mixed] "
                                     "FROM [Report Sample] ORDER BY [Mixed], [Sample ID]"))
             + group("Mixed", field("Mixed") + detail(field("Sample Name")) + ";"),
         -1},
        {"an empty data source",
         reportMarker(QStringLiteral("SELECT * FROM [Report Sample] WHERE 1 = 0")) + "[" + field("Sample Name") + "]"
             + group("Sample Group", "g") + "(" + grand + ")" + field("Sample Name"),
         1},
        {"an empty data source under a detail",
         reportMarker(QStringLiteral("SELECT * FROM [Report Sample] WHERE 1 = 0")) + detail("x") + field("Sample Name")
             + computeTag("Nope", "", "sum"),
         1},
        {"a compute before the data section reads all rows first", byGroup + grand + group("Sample Group", "g"), 0},
        {"a compute in a top-level detail", byId + detail(computeTag("Sample Count", "", "sum") + ","), 0},
        {"two data sections", byGroup + detail("d") + group("Sample Group", "g") + grand, 0},
        {"a group column that is not there", byGroup + "x" + group("Nope", "g"), 0},
        {"a compute over a column that is not there, after the rows", byGroup + group("Sample Group", "g") + computeTag("Nope", "", "sum"),
         0},
        {"a text column added up after the rows", byGroup + group("Sample Group", "g") + computeTag("Sample Name", "", "sum"), 0},
        {"a text column added up inside a group", byGroup + group("Sample Group", "g" + computeTag("Sample Name", "", "sum")), 0},
        {"a text column as a number in a detail", byId + detail(field("Sample Name", "real")), 0},
        {"a detail opener without its closer inside a group", byGroup + group("Sample Group", "<!section type=\"detail\"!>x"), 0},
        {"a field tag without its end after the rows", byId + detail("d") + "<field type=\"field\" datasource=\"Sample Name\"", 0},
    };
    for (const Case& c : cases) {
        expectSame(c.name, c.text);
        // A case marked -1 still has its pages compared; just the mode is left open, as it depends
        // on the backend's collation.
        if (c.streams >= 0) {
            EXPECT_EQ(last_.streamed, c.streams == 1) << c.name;
        }
    }
}

TEST_P(ReportStreamTest, AWrongColumnAfterARowFailsAsBefore)
{
    seed();
    const Outcome o = expectSame("a detail field over a column that is not there",
                                 ordered(QStringLiteral("[Sample ID]")) + detail(field("Nope")));
    EXPECT_TRUE(o.failed);
    // The whole list is compared, so an attempt that reported the error and then started over and
    // reported it again would fail here.
    EXPECT_EQ(o.messages,
              (QStringList{QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal."),
                           error1002(QStringLiteral("<template>"))}));
}

TEST_P(ReportStreamTest, ACancelledPromptRendersNothing)
{
    seed();
    // The answer replaces ?g inside the SQL quotes, so "A" selects rows 2 and 4.
    const QString text = QStringLiteral("<!userparam name=\"g\" default=\"\" title=\"T\" caption=\"C\" Format=\"\"!>")
                         + reportMarker(QStringLiteral("SELECT * FROM [Report Sample] WHERE [Sample Group] = '?g' ORDER BY [Sample ID]"))
                         + detail(field("Sample Name"));
    // An empty optional stands for a prompt the user cancelled, as opposed to one answered with
    // text.
    const Outcome cancelled = expectSame("cancelled", text, {std::nullopt});
    EXPECT_TRUE(cancelled.cancelled);
    const Outcome answered = expectSame("answered", text, {QStringLiteral("A")});
    EXPECT_FALSE(answered.failed);
    EXPECT_TRUE(last_.streamed);
    // Row 2 is the first of group A; its name "n2 <&>" must come out escaped.
    EXPECT_TRUE(answered.main.contains(anchor("n2 &lt;&amp;&gt;")));
}

TEST_P(ReportStreamTest, LongPagesGoOutInChunksWithoutSplittingCharacters)
{
    // Enough rows for several chunks, each value with characters outside the basic plane, so some chunk
    // ends inside one unless the output takes care.
    Transaction t(db());
    // Rows 0 to 2999 form groups G000 to G029 of a hundred each, zero-padded so that text order is
    // number order. The emoji takes two UTF-16 units, and zero to six trailing x's vary the row
    // length, so chunk ends fall at shifting places within the rows.
    for (int i = 0; i < 3000; ++i)
        insertSample(db(), {QStringLiteral("%1 \U0001F600\u00e9 %2").arg(i).arg(QString(i % 7, QLatin1Char('x'))),
                            QStringLiteral("G%1").arg(i / 100, 3, 10, QLatin1Char('0')), units(i * 100), 1.0, i, QDate(2024, 1, 1), 0});
    // The last row goes back to the first group: the stream learns it only after a page of output.
    insertSample(db(), {QStringLiteral("late"), QStringLiteral("G000"), units(1), 1.0, 1, QDate(2024, 1, 1), 0});
    t.commit();
    // The group's sum stands after its detail, so it can be added up while rows go out. That is
    // what makes the small rowsHeld below possible.
    const QString text = ordered(QStringLiteral("[Sample Group], [Sample ID]"))
                         + group("Sample Group", "<h2>" + field("Sample Group") + "</h2>" + detail("<p>" + field("Sample Name") + "</p>\n")
                                                     + computeTag("Sample Amount", "currency", "sum"))
                         + computeTag("Sample Amount", "currency", "sum");
    const Outcome o = expectSame("grouped", text);
    EXPECT_GT(o.main.size(), 2 * 64 * 1024);
    EXPECT_TRUE(last_.streamed);
    // Groups of a hundred rows go out row by row: what is held does not grow with a group's rows...
    EXPECT_LE(last_.rowsHeld, 2u);
    // ...unless the group's header adds them up before they are listed.
    expectSame("a compute in the group header",
               ordered(QStringLiteral("[Sample Group], [Sample ID]"))
                   + group("Sample Group", computeTag("Sample Amount", "currency", "sum") + detail(field("Sample Name"))));
    EXPECT_TRUE(last_.streamed);
    // The sum is printed ahead of the group's first row, so the whole group must be held: 100
    // rows, or 101 for G000 with the late one.
    EXPECT_GE(last_.rowsHeld, 100u);
    // By ID the late row is number 3001 and brings G000 back after G029. By then output has gone
    // to the device, and the byte comparison in expectSame() shows that none of it remains in
    // front of the snapshot page.
    const Outcome late = expectSame("out of order at the end: the device starts over",
                                    ordered(QStringLiteral("[Sample ID]")) + group("Sample Group", detail(field("Sample Name"))));
    // Row 0 has no trailing x's, so its name ends in the space. It leads the page because G000
    // sorts first.
    EXPECT_TRUE(late.main.trimmed().startsWith(anchor("0 \U0001F600\u00e9 ")));
    EXPECT_FALSE(last_.streamed);
}

TEST_P(ReportStreamTest, ARowTheDatabaseFailsOnFailsTheParse)
{
    // The third row's value overflows when it is fetched: the rows before it are no report.
    seed();
    // The value is the smallest 64-bit integer, whose absolute value does not fit. It is written
    // as a subtraction because 9223372036854775808 is itself too large for an integer literal.
    // CASE limits the failure to row 3, after two good rows.
    const Outcome o = expectSame("a failure while the rows are fetched",
                                 reportMarker(
                                     QStringLiteral("SELECT [Sample Name], CASE WHEN [Sample ID] = 3 THEN abs(-9223372036854775807 - 1) "
                                                    "ELSE 1 END AS [X] FROM [Report Sample] ORDER BY [Sample ID]"))
                                     + detail(field("Sample Name")));
    EXPECT_TRUE(o.failed);
    // Must stop the test here, as last() on an empty list is not allowed.
    ASSERT_FALSE(o.messages.isEmpty());
    EXPECT_EQ(o.messages.last(), error1002(QStringLiteral("<template>")));
}

// Needs no database, so it is a plain TEST outside the fixture and runs once.
TEST(ReportOutputTest, StartsOverOnADevice)
{
    QTemporaryDir dir;
    // QSaveFile writes to a temporary file and puts it under the final name on commit(), so the
    // page is read back only after that.
    QSaveFile file(dir.filePath(QStringLiteral("page.htm")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ReportOutput out;
    out.setDevice(&file);
    // The abandoned text is far longer than the three bytes that follow. Had reset() moved back
    // without cutting the file, a's would still trail the new page.
    out.append(QString(70000, QLatin1Char('a')));
    out.reset();
    out.append(QStringLiteral("b\u00e9"));
    out.finish();
    EXPECT_TRUE(out.ok());
    ASSERT_TRUE(file.commit());
    QFile written(dir.filePath(QStringLiteral("page.htm")));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The accented letter is one character but two bytes in UTF-8, so the file holds three bytes
    // in all.
    EXPECT_EQ(written.readAll(), QByteArray("b\xc3\xa9"));
}

// TEST_P bodies do not run until their suite is instantiated, here with the backends as parameter.
TORVIK_ON_EVERY_BACKEND(ReportStreamTest);
