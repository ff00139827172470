// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "SampleTables.h"
#include "platform/db/DbError.h"
#include "platform/db/Money.h"
#include "platform/db/RowsInsert.h"
#include "platform/db/Server.h"
#include "platform/db/Transaction.h"
#include "support/TestCompany.h"

#include <QFile>
#include <stdexcept>

class DatabaseTest : public CompanyTest {
protected:
    TestCompany::Schema schema() const override { return TestCompany::Schema::Empty; }
    void SetUp() override
    {
        CompanyTest::SetUp();
        createSampleTables(db());
    }
    int count(const QString& table = QStringLiteral("Torvik Sample"))
    {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(table)).toInt();
    }
};

TEST_P(DatabaseTest, MoneySumsOfAMillionTenthsAreExact)
{
    insertSample(db(), QStringLiteral("host"));
    const QVariant id = db().scalar(QStringLiteral("SELECT [Sample ID] FROM [Torvik Sample]"));
    db().exec(QStringLiteral("INSERT INTO [Torvik Sample Line] ([Sample ID], [Line Amount]) "
                             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000000) "
                             "SELECT ?, ? FROM n"),
              {id, Money::parse(QStringLiteral("0.1"))->toVariant()});
    const Money total = Money::fromVariant(db().scalar(QStringLiteral("SELECT SUM([Line Amount]) FROM [Torvik Sample Line]")));
    EXPECT_EQ(total.toPlainString(), "100000.0000");
    Money cpp;
    for (int i = 0; i < 1000000; ++i)
        cpp += *Money::parse(QStringLiteral("0.1"));
    EXPECT_EQ(cpp, total);
}

// eachRow gives a query's rows as rows() does, its values bound; a walk cut short by a failure leaves the
// statement to run again.
TEST_P(DatabaseTest, EachRowGivesTheRowsOfTheQueryAndCanBeCutShort)
{
    for (const char* name : {"a", "b", "c"})
        insertSample(db(), QString::fromLatin1(name), 100);
    const QString sql = QStringLiteral(
        "SELECT [Sample Name], [Sample Amount] FROM [Torvik Sample] WHERE [Sample Name] <> ? ORDER BY [Sample Name]");
    QStringList walked;
    db().eachRow(sql, {QStringLiteral("b")}, [&walked](const QSqlQuery& r) {
        walked << r.value(0).toString() + QLatin1Char(' ') + Money::fromStored(r.value(1)).toPlainString(2);
    });
    QStringList read;
    for (const QSqlRecord& r : db().rows(sql, {QStringLiteral("b")}))
        read << r.value(0).toString() + QLatin1Char(' ') + Money::fromStored(r.value(1)).toPlainString(2);
    EXPECT_EQ(walked, (QStringList{"a 0.01", "c 0.01"}));
    EXPECT_EQ(walked, read);

    EXPECT_THROW(db().eachRow(sql, {QStringLiteral("x")}, [](const QSqlQuery&) { throw std::runtime_error("stop"); }), std::runtime_error);
    int again = 0;
    db().eachRow(sql, {QStringLiteral("x")}, [&again](const QSqlQuery&) { ++again; });
    EXPECT_EQ(again, 3);
}

// rows() and eachRow() read a cached statement forward only where that is cheaper; the same statement run
// through execCached afterwards can still be moved about in, after a walk cut short too.
TEST_P(DatabaseTest, AStatementReadFromFirstRowToLastStaysScrollable)
{
    for (const char* name : {"a", "b", "c"})
        insertSample(db(), QString::fromLatin1(name), 100);
    const QString sql = QStringLiteral("SELECT [Sample Name] FROM [Torvik Sample] ORDER BY [Sample Name]");
    const auto scrolls = [&] {
        QSqlQuery& q = db().execCached(sql);
        const bool last = q.last() && q.value(0).toString() == QLatin1String("c");
        const bool back = q.seek(0) && q.value(0).toString() == QLatin1String("a");
        q.finish();
        return last && back;
    };
    EXPECT_EQ(db().rows(sql).size(), 3);
    EXPECT_TRUE(scrolls());
    EXPECT_THROW(db().eachRow(sql, {}, [](const QSqlQuery&) { throw std::runtime_error("stop"); }), std::runtime_error);
    EXPECT_TRUE(scrolls());
    EXPECT_EQ(db().rows(sql).size(), 3);
}

TEST_P(DatabaseTest, AServerConnectionRunsWithoutJitCompilation)
{
    if (GetParam() != Backend::PostgreSQL)
        GTEST_SKIP() << "the server's setting";
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT current_setting('jit')")).toString(), QStringLiteral("off"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT current_setting('client_min_messages')")).toString(), QStringLiteral("warning"));
}

TEST_P(DatabaseTest, ValuesRoundTripByKind)
{
    db().exec(QStringLiteral(
                  "INSERT INTO [Torvik Sample] ([Sample Name], [Sample Amount], [Sample Rate], [Sample Date], [Sample Active YN]) "
                  "VALUES (?, ?, ?, ?, ?)"),
              {QStringLiteral("a"), QVariant::fromValue(Money::fromCents(-123456789)), 0.0825, QDate(2026, 2, 28), true});
    const QSqlRecord r = db().recordOf(QStringLiteral("SELECT * FROM [Torvik Sample]"));
    EXPECT_EQ(Money::fromVariant(r.value(2)), Money::fromCents(-123456789));
    EXPECT_DOUBLE_EQ(r.value(3).toDouble(), 0.0825);
    EXPECT_EQ(DbValue::toDate(r.value(4)), QDate(2026, 2, 28));
    EXPECT_TRUE(DbValue::toFlag(r.value(5)));
    // Dates compare as dates in SQL on both backends.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM [Torvik Sample] WHERE [Sample Date] BETWEEN ? AND ?"),
                          {QDate(2026, 2, 1), QDate(2026, 3, 1)})
                  .toInt(),
              1);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT %1 FROM [Torvik Sample]")
                              .arg(db().dialect().daysBetween(QStringLiteral("[Sample Date]"), QStringLiteral("?"))),
                          {QDate(2026, 3, 30)})
                  .toInt(),
              30);
}

// Rows written many a statement store what one statement a row stores, value for value; a refused row
// leaves none of the statement's rows behind.
TEST_P(DatabaseTest, RowsWrittenManyAStatementStoreWhatSingleRowsStore)
{
    const QString head = QStringLiteral(
        "INSERT INTO [Torvik Sample] ([Sample Name], [Sample Amount], [Sample Rate], [Sample Date], [Sample Active YN], [Sample Note])");
    const QString row = QStringLiteral("(?, ?, ?, ?, ?, ?)");
    const QList<QVariantList> rows = {
        {QStringLiteral("plain"), QVariant::fromValue(Money::fromCents(-123456789)), 0.0825, QDate(2026, 2, 28), true,
         QStringLiteral("O'Neil")},
        {QStringLiteral("Tröndelag 🙂"), QVariant::fromValue(Money()), -0.5, QVariant(QMetaType::fromType<QDate>()), false, QString()},
        {QStringLiteral("empty"), QVariant(qlonglong(9007199254740993LL)), QVariant(), QDate(2024, 2, 29), 0, QStringLiteral("")},
        {QStringLiteral("marks"), QVariant(42), 1e-9, QDate(1999, 12, 31), 1, QStringLiteral("a\\b $1 ? \"c\" --")},
    };
    {
        RowsInsert many(db(), head, row, 3); // a full statement and the rest
        for (const QVariantList& r : rows)
            many.add(r);
        many.flush();
    }
    for (const QVariantList& r : rows) {
        QVariantList one = r;
        one[0] = QStringLiteral("one ") + r[0].toString();
        db().exec(head + QStringLiteral(" VALUES ") + row, one);
    }
    const auto stored = [&](const QString& prefix) {
        QList<QVariantList> out;
        for (const QSqlRecord& r :
             db().rows(QStringLiteral("SELECT [Sample Name], [Sample Amount], [Sample Rate], [Sample Date], [Sample Active YN], "
                                      "[Sample Note] FROM [Torvik Sample] ORDER BY [Sample ID]"))) {
            const QString name = r.value(0).toString();
            if (prefix.isEmpty() == name.startsWith(QLatin1String("one ")))
                continue;
            out << QVariantList{
                name.mid(prefix.size()),     r.value(1).toLongLong(),     r.isNull(2) ? QVariant() : QVariant(r.value(2).toDouble()),
                DbValue::toDate(r.value(3)), DbValue::toFlag(r.value(4)), r.isNull(5) ? QStringLiteral("<null>") : r.value(5).toString()};
        }
        return out;
    };
    const QList<QVariantList> many = stored(QString()), single = stored(QStringLiteral("one "));
    ASSERT_EQ(many.size(), rows.size());
    EXPECT_EQ(many, single);
    EXPECT_EQ(many[0][5], QStringLiteral("O'Neil"));
    EXPECT_EQ(many[1][0], QStringLiteral("Tröndelag 🙂"));

    const int before = count();
    RowsInsert refused(db(), head, row);
    refused.add({QStringLiteral("new"), 1, 0.0, QDate(2026, 1, 1), 0, QString()});
    refused.add({QStringLiteral("plain"), 1, 0.0, QDate(2026, 1, 1), 0, QString()}); // the name is taken
    try {
        refused.flush();
        ADD_FAILURE() << "a taken name was stored";
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), DbError::Kind::UniqueViolation);
    }
    EXPECT_EQ(count(), before);
    // Within a transaction rolled back, nothing stays; the connection goes on.
    {
        Transaction t(db());
        RowsInsert kept(db(), head, row);
        kept.add({QStringLiteral("rolled back"), 1, 0.0, QDate(2026, 1, 1), 0, QString()});
        kept.flush();
        EXPECT_EQ(count(), before + 1);
    }
    EXPECT_EQ(count(), before);
    insertSample(db(), QStringLiteral("after"));
    EXPECT_EQ(count(), before + 1);
}

TEST_P(DatabaseTest, ErrorsCarryTheirKind)
{
    insertSample(db(), QStringLiteral("dup"));
    auto kindOf = [&](auto&& f) {
        try {
            f();
        } catch (const DbError& e) {
            return e.kind();
        }
        return DbError::Kind::Other;
    };
    EXPECT_EQ(kindOf([&] { insertSample(db(), QStringLiteral("dup")); }), DbError::Kind::UniqueViolation);
    EXPECT_EQ(kindOf([&] { db().exec(QStringLiteral("INSERT INTO [Torvik Sample Line] ([Sample ID]) VALUES (?)"), {999}); }),
              DbError::Kind::ForeignKey);
    EXPECT_EQ(kindOf([&] { insertSample(db(), QString(21, QLatin1Char('x'))); }), DbError::Kind::TooLong);
    EXPECT_EQ(kindOf([&] { db().exec(QStringLiteral("SELEC nothing")); }), DbError::Kind::Syntax);
    EXPECT_EQ(count(), 1); // nothing half-written
}

// On SQLite, exec() and scalar() run past Qt's driver (SqliteStatements), query() through it: what each
// binds and reads back must be the same, value for value, or a posting would store what a window
// would not.
TEST_P(DatabaseTest, StatementsPastTheDriverBindAndReadAsTheDriverDoes)
{
    if (GetParam() != Backend::SQLite)
        GTEST_SKIP() << "on a server every statement goes through the driver";
    db().execDdl(QStringLiteral("CREATE TABLE [Bind Probe] ([Probe ID] INTEGER PRIMARY KEY, [Probe Way] TEXT, [Probe Value])"));
    const QVariantList values = {QVariant(),
                                 QVariant(QString()),
                                 QVariant(QStringLiteral("")),
                                 QVariant(QStringLiteral("Tröndelag 🙂")),
                                 QVariant(42),
                                 QVariant(qlonglong(9007199254740993LL)),
                                 QVariant(uint(4000000000U)),
                                 QVariant(-0.5),
                                 QVariant(true),
                                 QVariant(QDate(2024, 2, 29)),
                                 QVariant(QDate()),
                                 QVariant(QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58))),
                                 QVariant(QByteArray("\0\xff", 2)),
                                 QVariant(QByteArray()),
                                 QVariant::fromValue(Money::fromCents(-12345)),
                                 QVariant(short(7))};
    for (const QVariant& v : values) {
        const QString what = QString::fromLatin1(v.typeName() ? v.typeName() : "invalid") + QLatin1Char(' ') + v.toString();
        db().exec(QStringLiteral("DELETE FROM [Bind Probe]"));
        db().exec(QStringLiteral("INSERT INTO [Bind Probe] ([Probe Way], [Probe Value]) VALUES ('exec', ?)"), {v});
        db().query(QStringLiteral("INSERT INTO [Bind Probe] ([Probe Way], [Probe Value]) VALUES ('query', ?)"), {v});
        const auto stored = [&](const char* way) {
            QSqlQuery q = db().query(QStringLiteral("SELECT typeof([Probe Value]), [Probe Value] FROM [Bind Probe] WHERE [Probe Way] = ?"),
                                     {QString::fromLatin1(way)});
            EXPECT_TRUE(q.next()) << way;
            return std::make_pair(q.value(0).toString(), q.value(1));
        };
        const auto byExec = stored("exec"), byQuery = stored("query");
        EXPECT_EQ(byExec.first, byQuery.first) << what.toStdString();
        EXPECT_EQ(byExec.second, byQuery.second) << what.toStdString();

        // Read back both ways: the same type, nullness and value.
        const QString read = QStringLiteral("SELECT [Probe Value] FROM [Bind Probe] WHERE [Probe Way] = 'query'");
        const QVariant byScalar = db().scalar(read);
        QSqlQuery q = db().query(read);
        ASSERT_TRUE(q.next());
        EXPECT_EQ(byScalar.metaType(), q.value(0).metaType()) << what.toStdString();
        EXPECT_EQ(byScalar.isNull(), q.value(0).isNull()) << what.toStdString();
        EXPECT_EQ(byScalar, q.value(0)) << what.toStdString();
    }
    EXPECT_FALSE(db().scalar(QStringLiteral("SELECT 1 FROM [Bind Probe] WHERE 1 = 0")).isValid());

    // A failure is the same failure both ways.
    const auto failureOf = [&](auto&& run) {
        try {
            run();
        } catch (const DbError& e) {
            return std::make_pair(e.kind(), e.nativeCode());
        }
        return std::make_pair(DbError::Kind::Other, QStringLiteral("none"));
    };
    const QString duplicate = QStringLiteral("INSERT INTO [Bind Probe] ([Probe ID]) VALUES (?)");
    const QVariant id = db().scalar(QStringLiteral("SELECT MIN([Probe ID]) FROM [Bind Probe]"));
    EXPECT_EQ(failureOf([&] { db().exec(duplicate, {id}); }), failureOf([&] { db().query(duplicate, {id}); }));
    EXPECT_EQ(failureOf([&] { db().exec(duplicate, {id}); }).first, DbError::Kind::UniqueViolation);
    const QString missing = QStringLiteral("SELECT [Nothing] FROM [No Such Table] WHERE 1 = ?");
    EXPECT_EQ(failureOf([&] { db().scalar(missing, {1}); }), failureOf([&] { db().query(missing, {1}); }));
    EXPECT_EQ(failureOf([&] { db().scalar(missing, {1}); }).first, DbError::Kind::Syntax);
    // A second statement in one text is refused, not left unrun.
    const QString two = QStringLiteral("UPDATE [Bind Probe] SET [Probe Way] = ? WHERE 1 = 0; DELETE FROM [Bind Probe]");
    EXPECT_THROW(db().exec(two, {QStringLiteral("y")}), DbError);
    EXPECT_THROW(db().query(two, {QStringLiteral("y")}), DbError);
    // The connection goes on.
    EXPECT_EQ(db().exec(QStringLiteral("UPDATE [Bind Probe] SET [Probe Way] = ? WHERE [Probe Way] = 'exec'"), {QStringLiteral("x")}), 1);
}

// What a transaction keeps of the company row is forgotten when the connection writes that row and
// when any level of the transaction rolls back.
TEST_P(DatabaseTest, ATransactionsMemoIsForgottenWhenTheCompanyRowIsWrittenOrALevelRollsBack)
{
    struct Layout {
        int value;
    };
    const auto kept = [&]() -> int { return db().transactionMemo<Layout>() ? db().transactionMemo<Layout>()->value : 0; };
    db().keepTransactionMemo(Layout{1});
    EXPECT_EQ(kept(), 0) << "nothing is kept outside a transaction";

    Transaction outer(db());
    db().keepTransactionMemo(Layout{1});
    db().scalar(QStringLiteral("SELECT COUNT(*) FROM [Torvik Sample]"));
    db().exec(QStringLiteral("UPDATE [Torvik Sample] SET [Sample Name] = ? WHERE 1 = 0"), {QStringLiteral("x")});
    EXPECT_EQ(kept(), 1) << "reads and writes of other tables keep it";
    {
        Transaction inner(db());
        inner.commit();
    }
    EXPECT_EQ(kept(), 1) << "a released level keeps it";
    {
        Transaction inner(db());
        EXPECT_EQ(kept(), 1);
    } // rolled back
    EXPECT_EQ(kept(), 0);

    db().keepTransactionMemo(Layout{2});
    db().execDdl(QStringLiteral("CREATE TABLE [SYS Company] ([SYS COM ID] INTEGER PRIMARY KEY, [SYS COM Name] VARCHAR(50))"));
    EXPECT_EQ(kept(), 0);
    db().keepTransactionMemo(Layout{3});
    db().scalar(QStringLiteral("SELECT COUNT(*) FROM [SYS Company]"));
    EXPECT_EQ(kept(), 3) << "a read of the company row keeps it";
    db().exec(QStringLiteral("INSERT INTO [SYS Company] ([SYS COM ID], [SYS COM Name]) VALUES (1, ?)"), {QStringLiteral("A")});
    EXPECT_EQ(kept(), 0);
    db().keepTransactionMemo(Layout{4});
    outer.commit();
    EXPECT_EQ(kept(), 0);
}

TEST_P(DatabaseTest, AFailedStatementStaysOutOfTheUsersText)
{
    insertSample(db(), QStringLiteral("dup"));
    try {
        insertSample(db(), QStringLiteral("dup"));
        FAIL() << "the duplicate was accepted";
    } catch (const DbError& e) {
        EXPECT_FALSE(e.text().contains(QLatin1String("INSERT"), Qt::CaseInsensitive)) << e.text().toStdString();
        EXPECT_FALSE(e.text().isEmpty());
        EXPECT_TRUE(e.statement().startsWith(QLatin1String("INSERT"), Qt::CaseInsensitive));
        // The log keeps both.
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(e.statement()));
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(e.text()));
    }
}

TEST_P(DatabaseTest, FoldedTextComparesWithoutLetterCaseAlikeOnBothBackends)
{
    // The pattern the schema files use for names and IDs that must differ in more than letter case.
    db().execDdl(QStringLiteral("CREATE TABLE [Torvik Folded] ([Folded ID] VARCHAR(20) NOT NULL UNIQUE)"));
    db().execDdl(QStringLiteral("CREATE UNIQUE INDEX [Torvik Folded ID folded] ON [Torvik Folded] (torvik_fold([Folded ID]))"));
    const QString insertSql = QStringLiteral("INSERT INTO [Torvik Folded] ([Folded ID]) VALUES (?)");
    for (const char* id : {"Tools", "ÉCOLE", "Straße", "Ωmega"})
        db().exec(insertSql, {QString::fromUtf8(id)});
    const QString find = QStringLiteral("SELECT COUNT(*) FROM [Torvik Folded] WHERE %1 = %2")
                             .arg(Dialect::folded(QStringLiteral("[Folded ID]")), Dialect::folded(QStringLiteral("?")));
    for (const char* typed : {"tools", "TOOLS", "école", "École", "STRAßE", "ωMEGA"})
        EXPECT_EQ(db().scalar(find, {QString::fromUtf8(typed)}).toInt(), 1) << typed;
    EXPECT_EQ(db().scalar(find, {QStringLiteral("ecole")}).toInt(), 0);
    EXPECT_TRUE(db().scalar(QStringLiteral("SELECT torvik_fold(NULL)")).isNull());
    // Every connection folds: another workstation's insert meets the same index.
    auto other = company_->openSecondConnection();
    for (const char* twin : {"TOOLS", "école", "ωmega"}) {
        try {
            other->exec(insertSql, {QString::fromUtf8(twin)});
            ADD_FAILURE() << "took " << twin;
        } catch (const DbError& e) {
            EXPECT_EQ(e.kind(), DbError::Kind::UniqueViolation) << e.text().toStdString();
        }
    }
    other->exec(insertSql, {QStringLiteral("Tools2")});
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM [Torvik Folded]")).toInt(), 5);
}

TEST_P(DatabaseTest, CatalogGivesKindsAndSizes)
{
    const auto& cols = db().columns(QStringLiteral("torvik sample")); // any case
    ASSERT_EQ(cols.size(), 7);
    EXPECT_TRUE(cols[0].primaryKey);
    EXPECT_TRUE(cols[0].identity);
    EXPECT_EQ(cols[1].definedSize, 20);
    EXPECT_EQ(cols[2].kind, ColumnInfo::Kind::Money);
    EXPECT_EQ(cols[3].kind, ColumnInfo::Kind::Real);
    EXPECT_EQ(cols[4].kind, ColumnInfo::Kind::Date);
    EXPECT_EQ(cols[5].kind, ColumnInfo::Kind::Flag);
    EXPECT_THROW(db().columns(QStringLiteral("No Such Table")), DbError);
}

TEST_P(DatabaseTest, NestedTransactionRollsBackToItsSavepoint)
{
    {
        Transaction outer(db());
        insertSample(db(), QStringLiteral("kept"));
        {
            Transaction inner(db());
            insertSample(db(), QStringLiteral("dropped"));
        } // not committed
        {
            Transaction inner(db());
            insertSample(db(), QStringLiteral("kept too"));
            inner.commit();
        }
        outer.commit();
    }
    EXPECT_EQ(count(), 2);
    {
        Transaction outer(db());
        Transaction inner(db());
        insertSample(db(), QStringLiteral("gone"));
        inner.commit();
    } // the outer level rolls back what the inner one committed
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(db().transactionDepth(), 0);
}

// A batch posting opens a level per entry inside its own transaction (on a server a level's release
// goes with the next level's start): what each level kept, and only that, is there at the end.
TEST_P(DatabaseTest, LevelsOneAfterAnotherKeepWhatEachCommitted)
{
    {
        Transaction outer(db());
        for (const auto& [name, commit] : {std::pair{"a", true}, std::pair{"b", false}, std::pair{"c", true}}) {
            Transaction level(db());
            insertSample(db(), QString::fromLatin1(name));
            if (commit)
                level.commit();
        }
        insertSample(db(), QStringLiteral("after c"));
        {
            Transaction middle(db());
            {
                Transaction deep(db());
                insertSample(db(), QStringLiteral("deep"));
                deep.commit();
            }
            insertSample(db(), QStringLiteral("middle"));
        } // rolled back, with the deep level it had released
        {
            Transaction level(db());
            EXPECT_THROW(insertSample(db(), QStringLiteral("a")), DbError);
        } // the failed level rolls back; the transaction goes on
        {
            Transaction level(db());
            insertSample(db(), QStringLiteral("d"));
            level.commit();
        }
        outer.commit();
    }
    QStringList names;
    for (const QSqlRecord& r : db().rows(QStringLiteral("SELECT [Sample Name] FROM [Torvik Sample] ORDER BY [Sample Name]")))
        names << r.value(0).toString();
    EXPECT_EQ(names, (QStringList{QStringLiteral("a"), QStringLiteral("after c"), QStringLiteral("c"), QStringLiteral("d")}));
    EXPECT_EQ(db().transactionDepth(), 0);
}

// A savepoint that rewrites a few MB of rows keeps its journal in memory only so far, then in a
// temporary file; undone, every row is as it was and the rest of the transaction goes on.
TEST_P(DatabaseTest, ASavepointUndoesChangesLargerThanItsJournalInMemory)
{
    db().execDdl(QStringLiteral("CREATE TABLE [Torvik Wide] ([Wide ID] INTEGER PRIMARY KEY, [Wide Text] VARCHAR(600))"));
    const QString before = QString(500, QLatin1Char('a'));
    {
        Transaction fill(db());
        for (int i = 1; i <= 4000; ++i)
            db().exec(QStringLiteral("INSERT INTO [Torvik Wide] ([Wide ID], [Wide Text]) VALUES (?, ?)"), {i, before});
        fill.commit();
    }
    {
        Transaction outer(db());
        insertSample(db(), QStringLiteral("kept"));
        {
            Transaction entry(db());
            EXPECT_EQ(db().exec(QStringLiteral("UPDATE [Torvik Wide] SET [Wide Text] = ?"), {QString(500, QLatin1Char('b'))}), 4000);
            insertSample(db(), QStringLiteral("undone"));
        } // not committed
        {
            Transaction entry(db());
            db().exec(QStringLiteral("UPDATE [Torvik Wide] SET [Wide Text] = ? WHERE [Wide ID] = 1"), {QStringLiteral("c")});
            entry.commit();
        }
        outer.commit();
    }
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM [Torvik Wide] WHERE [Wide Text] = ?"), {before}).toInt(), 3999);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT [Wide Text] FROM [Torvik Wide] WHERE [Wide ID] = 1")).toString(), QStringLiteral("c"));
}

TEST_P(DatabaseTest, WorkTablesArePrivateToTheirConnection)
{
    db().createTempTable(QStringLiteral("Work Sample"), QStringLiteral("[N] INTEGER"));
    db().exec(QStringLiteral("INSERT INTO [Work Sample] ([N]) VALUES (?)"), {1});
    EXPECT_TRUE(db().relationExists(QStringLiteral("work sample")));
    auto other = company_->openSecondConnection();
    EXPECT_FALSE(other->relationExists(QStringLiteral("Work Sample")));
    other->createTempTable(QStringLiteral("Work Sample"), QStringLiteral("[N] INTEGER"));
    EXPECT_EQ(other->scalar(QStringLiteral("SELECT COUNT(*) FROM [Work Sample]")).toInt(), 0);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM [Work Sample]")).toInt(), 1);
    EXPECT_TRUE(db().relationExists(QStringLiteral("Torvik Sample")));
    EXPECT_FALSE(db().relationExists(QStringLiteral("Torvik Nothing")));
}

TEST_P(DatabaseTest, WorkTableLayoutsKeepTheirRowsAndTheDefaultEnforcesLengths)
{
    // The default enforces a declared length on both backends.
    db().createTempTable(QStringLiteral("Work Checked"), QStringLiteral("[Code] VARCHAR(3)"));
    EXPECT_THROW(db().exec(QStringLiteral("INSERT INTO [Work Checked] ([Code]) VALUES ('ABCD')")), DbError);
    // A table kept by its key: found by it, a second row under the same key refused.
    db().createTempTable(QStringLiteral("Work Keyed"), QStringLiteral("[Code] VARCHAR(3) PRIMARY KEY, [N] INTEGER"),
                         {.checkLengths = false, .storedByKey = true});
    db().exec(QStringLiteral("INSERT INTO [Work Keyed] ([Code], [N]) VALUES ('B', 2), ('A', 1)"));
    EXPECT_THROW(db().exec(QStringLiteral("INSERT INTO [Work Keyed] ([Code], [N]) VALUES ('A', 3)")), DbError);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT [N] FROM [Work Keyed] WHERE [Code] = ?"), {QStringLiteral("A")}).toInt(), 1);
}

TEST_P(DatabaseTest, ServerRefusesBadNamesAndMissingDatabases)
{
    const Server& server = company_->server();
    for (const QString& bad : {QStringLiteral("x\"; DROP DATABASE postgres; --"), QStringLiteral(""), QStringLiteral("1abc"),
                               QStringLiteral("a/b"), QString(64, QLatin1Char('a')), QStringLiteral(" lead")}) {
        try {
            server.createDatabase(bad);
            ADD_FAILURE() << "accepted " << bad.toStdString();
        } catch (const DbError& e) {
            EXPECT_EQ(e.kind(), DbError::Kind::InvalidName) << bad.toStdString();
        }
    }
    // A server lists only the databases that hold a company; the store lists its company files.
    EXPECT_EQ(server.databases().contains(company_->name()), server.isLocal());
    db().execDdl(QStringLiteral("CREATE TABLE [SYS Company] ([SYS COM ID] VARCHAR(20))"));
    EXPECT_TRUE(server.databases().contains(company_->name()));
    try {
        Database::open(server.connectionFor(QStringLiteral("torvik_never_made")));
        ADD_FAILURE() << "opened a database that does not exist";
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), DbError::Kind::NotFound);
    }
}

// A server that refuses the login says so, whatever was wrong with it; never that it cannot be reached.
TEST_P(DatabaseTest, RefusedLoginIsLoginFailedAndHidesThePassword)
{
    if (GetParam() != Backend::PostgreSQL)
        GTEST_SKIP() << "the embedded store has no login";
    ConnectionString cs = company_->connectionString();
    const QString user = cs.value(ConnKeys::UserId);
    const struct {
        const char* what;
        QString user, password;
    } cases[] = {{"wrong password", user, QStringLiteral("wrong-Pa55")},
                 {"no such user", QStringLiteral("torvik_nobody"), QStringLiteral("wrong-Pa55")},
                 {"no password", user, QString()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            Server::login(cs.value(ConnKeys::DataSource), c.user, c.password);
            ADD_FAILURE() << "the login was accepted";
        } catch (const DbError& e) {
            EXPECT_EQ(e.kind(), DbError::Kind::LoginFailed) << e.text().toStdString();
            EXPECT_EQ(e.text(), QStringLiteral("Login failed for user \"%1\".").arg(c.user));
            EXPECT_FALSE(e.text().contains(QStringLiteral("wrong-Pa55")));
        }
    }
}

TEST(DatabaseFiles, AFileThatIsNoDatabaseIsRefused)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("junk.torvik"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'j'));
    f.close();
    ConnectionString cs;
    cs.set(ConnKeys::Provider, QStringLiteral("SQLite"));
    cs.set(ConnKeys::DataSource, path);
    EXPECT_THROW(Database::open(cs), DbError);
    cs.set(ConnKeys::DataSource, dir.filePath(QStringLiteral("missing.torvik")));
    EXPECT_THROW(Database::open(cs), DbError);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("missing.torvik"))));
}

TORVIK_ON_EVERY_BACKEND(DatabaseTest);

TEST(Backends, PostgreSqlRunsInContinuousIntegration)
{
    // CI must exercise both backends; a missing test server would silently halve the suite.
    if (!qEnvironmentVariableIsEmpty("CI")) {
        EXPECT_FALSE(qEnvironmentVariableIsEmpty("TORVIK_TEST_PG")) << "TORVIK_TEST_PG is not set";
    }
}
