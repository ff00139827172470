// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A report's rows read on the report connection of a server are the company connection's, value by value,
// whatever runs on the company connection meanwhile; what that connection alone sees, or a report
// connection that fails, leaves the read where it always was.
#include "platform/db/ReportRead.h"
#include "ReportTestSupport.h"
#include "platform/db/Money.h"
#include "platform/db/ResourceFiles.h"
#include "platform/db/Transaction.h"
#include "support/TestCompany.h"

#include <QRegularExpression>

namespace {

using Rows = std::vector<std::vector<QVariant>>;

std::vector<QVariant> rowOf(const QSqlQuery& q)
{
    std::vector<QVariant> row;
    for (int i = 0; i < q.record().count(); ++i)
        row.push_back(q.value(i));
    return row;
}

Rows readAll(QSqlQuery& q)
{
    Rows rows;
    while (q.next())
        rows.push_back(rowOf(q));
    EXPECT_FALSE(q.lastError().isValid()) << q.lastError().text().toStdString();
    return rows;
}

// The next row of a read, batch after batch.
bool nextRow(ReportRead& read)
{
    while (!read.query().next()) {
        EXPECT_FALSE(read.query().lastError().isValid()) << read.query().lastError().text().toStdString();
        if (!read.nextBatch())
            return false;
    }
    return true;
}

Rows readAll(ReportRead& read)
{
    Rows rows;
    while (nextRow(read))
        rows.push_back(rowOf(read.query()));
    return rows;
}

// Whole numbers 1 to n, in order.
QString counting(int n)
{
    return QStringLiteral("WITH RECURSIVE s(g) AS (SELECT 1 UNION ALL SELECT g + 1 FROM s WHERE g < %1) SELECT g FROM s").arg(n);
}

// The same values of the same types, row by row.
void expectSameRows(const Rows& got, const Rows& want)
{
    ASSERT_EQ(got.size(), want.size());
    for (size_t r = 0; r < got.size(); ++r) {
        ASSERT_EQ(got[r].size(), want[r].size());
        for (size_t c = 0; c < got[r].size(); ++c) {
            SCOPED_TRACE(testing::Message() << "row " << r << " column " << c);
            EXPECT_EQ(got[r][c].metaType().id(), want[r][c].metaType().id());
            EXPECT_EQ(got[r][c].isNull(), want[r][c].isNull());
            EXPECT_EQ(got[r][c], want[r][c]);
        }
    }
}

QString journalFile()
{
    return ResourceFiles::path(QStringLiteral("Reports/gl_by_acct.htm"));
}

// The shipped journal's data source.
QString journalSql()
{
    QFile f(journalFile());
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    static const QRegularExpression ds(QStringLiteral("<!report datasource=\"([^\"]*)\""));
    const QRegularExpressionMatch m = ds.match(QString::fromUtf8(f.readAll()));
    EXPECT_TRUE(m.hasMatch());
    return m.captured(1);
}

// What the server lists of the report connection that is not idle (running, or in a transaction).
int reportConnectionsBusy(Database& db)
{
    return db
        .scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() "
                               "AND application_name = 'Torvik reports' AND state <> 'idle'"))
        .toInt();
}

} // namespace

class ReportReadTest : public CompanyTest {
protected:
    bool server() const { return GetParam() == Backend::PostgreSQL; }
    // Entries posted on two days, with amounts to the cent, lines with and without a project, and an
    // unposted entry the journal leaves out.
    void postJournal(Database& db, int first, int entries)
    {
        for (int n = first; n < first + entries; ++n) {
            const QVariant number = db.insertReturning(
                QStringLiteral("INSERT INTO [GL Transaction] ([GL TRANS Document #], [GL TRANS Type], [GL TRANS Date], "
                               "[GL TRANS Reference], [GL TRANS Description], [GL TRANS Posted YN]) VALUES (?, ?, ?, ?, ?, ?) "
                               "RETURNING [GL TRANS Number]"),
                {QStringLiteral("GL %1").arg(n), QStringLiteral("General"), QDate(2024, 2, 28 + n % 2), QStringLiteral("Ref %1").arg(n),
                 n % 3 ? QStringLiteral("Entry \"%1\" <&>").arg(n) : QString(), n % 5 == 4 ? 0 : 1});
            const qlonglong cents = 100LL * (1000 + n * 37) + n % 100;
            const QString line = QStringLiteral("INSERT INTO [GL Transaction Detail] ([GL TRANSD Number], [GL TRANSD Account], "
                                                "[GL TRANSD Debit Amount], [GL TRANSD Credit Amount], [GL TRANSD Project]) "
                                                "VALUES (?, ?, ?, ?, ?)");
            db.exec(line, {number, QStringLiteral("1%1").arg(n % 3 * 100), cents * 100, QVariant(),
                           n % 2 ? QVariant() : QVariant(QStringLiteral("P-7"))});
            db.exec(line, {number, QStringLiteral("4000"), 0, cents * 100, QVariant()});
        }
    }
};

TEST_P(ReportReadTest, RowsAreTheCompanyConnectionsValueByValueAndInOrder)
{
    postJournal(db(), 1, 12);
    const QString lines = QStringLiteral(
        "SELECT t.[GL TRANS Number], t.[GL TRANS Date], t.[GL TRANS Reference], d.[GL TRANSD Debit Amount], "
        "d.[GL TRANSD Project], ? AS [Asked] FROM [GL Transaction] t JOIN [GL Transaction Detail] d "
        "ON d.[GL TRANSD Number] = t.[GL TRANS Number] WHERE t.[GL TRANS Date] >= ? "
        "AND d.[GL TRANSD Debit Amount] > ? AND t.[GL TRANS Reference] <> ? ORDER BY d.[GL TRANSD ID]");
    const struct {
        const char* name;
        QString sql;
        QVariantList params;
        size_t rows;
    } cases[] = {
        {"the shipped journal", journalSql(), {}, 20}, // 10 posted entries of two lines
        // Bound as the company connection binds them: a date, an amount, texts with a quote.
        {"bound values",
         lines,
         {QStringLiteral("it's"), QDate(2024, 2, 29), QVariant::fromValue(Money::fromCents(100000 + 37 * 3)),
          QStringLiteral("Ref 5' OR 'x' = 'x")},
         6},
        {"a bound NULL", lines, {QVariant(), QDate(2024, 2, 28), QVariant::fromValue(Money::fromCents(0)), QStringLiteral("Ref 2")}, 11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QSqlQuery company = db().queryForwardOnly(c.sql, c.params);
        const Rows want = readAll(company);
        EXPECT_EQ(want.size(), c.rows);
        company = QSqlQuery();

        ReportRead read(db(), c.sql, c.params);
        EXPECT_EQ(read.onReportConnection(), server());
        expectSameRows(readAll(read), want);
    }
}

TEST_P(ReportReadTest, RowsOfManyBatchesComeWholeAndInOrder)
{
    const QString sql = counting(6001);
    QSqlQuery company = db().queryForwardOnly(sql);
    const Rows want = readAll(company);
    ASSERT_EQ(want.size(), 6001u);
    company = QSqlQuery();
    ReportRead read(db(), sql);
    expectSameRows(readAll(read), want);
}

TEST_P(ReportReadTest, WorkOnTheCompanyConnectionAndPostingsElsewhereDoNotCutTheRead)
{
    postJournal(db(), 1, 30);
    const QString sql = journalSql();
    QSqlQuery company = db().queryForwardOnly(sql);
    const Rows want = readAll(company);
    company = QSqlQuery();

    auto otherWorkstation = company_->openSecondConnection();
    ReportRead read(db(), sql);
    Rows got;
    int posted = 0;
    while (nextRow(read)) {
        got.push_back(rowOf(read.query()));
        // The windows go on reading while the report is written, and another workstation posts.
        EXPECT_GE(db().scalar(QStringLiteral("SELECT count(*) FROM [GL Transaction]")).toInt(), 30);
        if (posted < 3)
            postJournal(*otherWorkstation, 100 + posted++, 1);
    }
    // One moment's rows: what was posted meanwhile is not among them.
    expectSameRows(got, want);
}

TEST_P(ReportReadTest, TwoReportsReadAtOnceEachGetTheirRowsWhole)
{
    // A second report opened while the first is still written behind its first page.
    const QString sql = counting(6001);
    QSqlQuery company = db().queryForwardOnly(sql);
    const Rows want = readAll(company);
    company = QSqlQuery();
    ReportRead first(db(), sql);
    ASSERT_TRUE(nextRow(first));
    Rows firstRows{rowOf(first.query())};
    {
        ReportRead second(db(), sql);
        EXPECT_FALSE(second.onReportConnection());
        expectSameRows(readAll(second), want);
    }
    while (nextRow(first))
        firstRows.push_back(rowOf(first.query()));
    expectSameRows(firstRows, want);
}

TEST_P(ReportReadTest, AReadInsideTheCompanysTransactionSeesItsUnsavedWork)
{
    // What a transaction of the company connection has written is seen by no other connection yet.
    postJournal(db(), 1, 2);
    Transaction tx(db());
    postJournal(db(), 10, 1);
    ReportRead read(db(), journalSql());
    EXPECT_FALSE(read.onReportConnection());
    EXPECT_EQ(readAll(read).size(), 6u);
}

TEST_P(ReportReadTest, AWorkTableOfTheCompanyConnectionIsReadThere)
{
    db().createTempTable(QStringLiteral("Report Read Rows"), QStringLiteral("[n] INTEGER"));
    db().exec(QStringLiteral("INSERT INTO [Report Read Rows] ([n]) VALUES (7)"));
    ReportRead read(db(), QStringLiteral("SELECT [n] FROM [Report Read Rows]"));
    EXPECT_FALSE(read.onReportConnection());
    const Rows rows = readAll(read);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0].toInt(), 7);
}

TEST_P(ReportReadTest, NoReadIsLeftRunningOrHeldOpen)
{
    // A read let go after its first row leaves nothing running or held on the server, nor does one read
    // to its end; the connection serves the next report.
    {
        ReportRead read(db(), counting(50000000));
        EXPECT_EQ(read.onReportConnection(), server());
        ASSERT_TRUE(read.query().next());
        EXPECT_EQ(read.query().value(0).toInt(), 1);
    }
    if (server()) {
        EXPECT_EQ(reportConnectionsBusy(db()), 0);
    }
    postJournal(db(), 1, 3);
    {
        ReportRead read(db(), journalSql());
        EXPECT_EQ(readAll(read).size(), 6u);
    }
    if (server()) {
        EXPECT_EQ(reportConnectionsBusy(db()), 0);
    }
}

TEST_P(ReportReadTest, AReportConnectionThatFailsGivesTheSamePageAndNoMessage)
{
    postJournal(db(), 1, 12);
    TemplateRunner runner(&db());
    const Expansion own = runner.runFile(journalFile());
    ASSERT_FALSE(own.failed);
    EXPECT_TRUE(own.messages.isEmpty()) << own.messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(own.main.contains(QStringLiteral("Ref 11")));

    const struct {
        const char* name;
        std::function<void()> fail;
    } cases[] = {
        {"dropped since the last report",
         [&] {
             if (server())
                 db().exec(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = current_database() "
                                          "AND application_name = 'Torvik reports'"));
         }},
        {"cannot be opened",
         [&] {
             db().reportConnection().reset();
             FaultSeam::failAt(QStringLiteral("ReportRead.open"), 1,
                               DbError(DbError::Kind::ConnectionLost, QStringLiteral("The server cannot be reached.")));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.fail();
        const Expansion e = runner.runFile(journalFile());
        FaultSeam::disarm();
        EXPECT_FALSE(e.failed);
        EXPECT_TRUE(e.messages.isEmpty()) << e.messages.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(e.main, own.main);
    }
}

TEST_P(ReportReadTest, AReportConnectionLostHalfWayGivesTheSamePageAndNoMessage)
{
    postJournal(db(), 1, 400); // more lines than the first batch holds
    TemplateRunner runner(&db());
    const Expansion whole = runner.runFile(journalFile());
    ASSERT_FALSE(whole.failed);

    MessageLog log;
    clsReport report;
    report.setConnection(&db());
    report.setFilename(journalFile());
    report.setToday(runner.today);
    bool cut = false;
    // While the first rows render, the server drops the report connection.
    report.setProgress([&](int, int) {
        if (!cut && server())
            db().exec(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = current_database() "
                                     "AND application_name = 'Torvik reports'"));
        cut = true;
        return true;
    });
    report.Parse();
    EXPECT_TRUE(cut);
    EXPECT_FALSE(report.parseFailed());
    EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(report.mainHtml(), whole.main);
    // The next report opens the connection afresh.
    const Expansion again = runner.runFile(journalFile());
    EXPECT_TRUE(again.messages.isEmpty());
    EXPECT_EQ(again.main, whole.main);
    if (server()) {
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() "
                                             "AND application_name = 'Torvik reports'"))
                      .toInt(),
                  1);
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, ReportReadTest, ::testing::ValuesIn(testBackends()), backendName);
