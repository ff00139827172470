// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/db/SchemaUpgrade.h"
#include "common/CompanyCreator.h"
#include "platform/db/AccountGuard.h"
#include "platform/db/CompanyDb.h"
#include "platform/db/DbError.h"
#include "platform/db/DocumentVersions.h"
#include "platform/db/Money.h"
#include "platform/db/ResourceFiles.h"
#include "platform/db/SqlScript.h"
#include "posting/AccountBalances.h"
#include "support/TestCompany.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <functional>

namespace {

const ColumnInfo& columnOf(Database& db, const QString& table, const QString& column)
{
    for (const ColumnInfo& c : db.columns(table))
        if (c.name.compare(column, Qt::CaseInsensitive) == 0)
            return c;
    throw DbError(DbError::Kind::NotFound, column);
}

// A company as the program made it before the amount paid of a sale was required and before commission
// lines took 50-character document numbers: the schema of then, no version kept.
class SchemaUpgradeTest : public CompanyTest {
protected:
    void TearDown() override
    {
        const Server server = company_->server();
        CompanyTest::TearDown();
        if (!old_.isEmpty())
            try {
                server.dropDatabase(old_);
            } catch (...) {
            }
    }

    // `fill` writes rows into the earlier company before it is closed.
    void makeEarlierCompany(const std::function<void(Database&)>& fill = {})
    {
        QString script = SqlScript::readFile(ResourceFiles::path(QStringLiteral("new.sql")));
        const auto previous = [&](const QString& now, const QString& then) {
            ASSERT_EQ(script.count(now), 1) << now.toStdString();
            script.replace(now, then);
        };
        previous(QStringLiteral("[AR SALE Amount Paid] BIGINT NOT NULL DEFAULT 0"),
                 QStringLiteral("[AR SALE Amount Paid] BIGINT DEFAULT 0"));
        previous(QStringLiteral("[ExtDocNo] VARCHAR(50)"), QStringLiteral("[ExtDocNo] VARCHAR(20)"));
        // Purchase document numbers not yet kept apart by kind.
        const QRegularExpression kindNumber(
            QStringLiteral("--[^\n]*\n--[^\n]*\nCREATE UNIQUE INDEX \\[AP Purchase Kind Number\\][^G]*GO\n"));
        ASSERT_EQ(script.count(kindNumber), 1);
        script.remove(kindNumber);
        // Journal entry numbers not yet kept one entry's alone.
        const QRegularExpression journalNumber(
            QStringLiteral("--[^\n]*\n--[^\n]*\nCREATE UNIQUE INDEX \\[GL Transaction Journal Number\\][^\n]*\nGO\n"));
        ASSERT_EQ(script.count(journalNumber), 1);
        script.remove(journalNumber);
        // Unposted documents and a bank's check numbers found only by reading them all.
        const QRegularExpression scans(
            QStringLiteral("(?<=GO\n)(--[^\n]*\n)*CREATE INDEX \\[[^\\]]*(Unposted|Bank Digits)\\][^\n]*\nGO\n"));
        ASSERT_EQ(script.count(scans), 3);
        script.remove(scans);
        // The sales documents' kinds indexed without their numbers.
        previous(QStringLiteral("CREATE INDEX [AR Sales Type Number] ON [AR Sales] ([AR SALE Document Type], [AR SALE Document #])"),
                 QStringLiteral("CREATE INDEX [AR Sales Type] ON [AR Sales] ([AR SALE Document Type])"));
        // The ledger's entries indexed by their dates alone.
        const QRegularExpression dateReference(
            QStringLiteral("--[^\n]*\n--[^\n]*\nCREATE INDEX \\[GL Transaction Date Reference\\][^\n]*\n"));
        ASSERT_EQ(script.count(dateReference), 1);
        script.replace(dateReference, QStringLiteral("CREATE INDEX [GL Transaction Date] ON [GL Transaction] ([GL TRANS Date])\n"));
        // Tables without storage settings of their own.
        script.replace(QRegularExpression(QStringLiteral("\\) WITH \\([^)]*\\)\n")), QStringLiteral(")\n"));
        ASSERT_FALSE(script.contains(QStringLiteral("WITH (fillfactor")));
        const QString path = scripts_.filePath(QStringLiteral("earlier.sql"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(script.toUtf8());
        f.close();

        old_ = QStringLiteral("torvik_su%1").arg(QCoreApplication::applicationPid());
        if (company_->server().exists(old_))
            company_->server().dropDatabase(old_);
        CompanyCreator(path).create(company_->server(), old_);
        Database& db = CompanyDb::db();
        db.exec(QStringLiteral("DROP TABLE [SYS Schema Version]"));
        db.exec(QStringLiteral("DROP TABLE [BANK Deposit Slip Receipts]"));
        ASSERT_EQ(SchemaUpgrade::version(db), 1);

        sale1_ = addSale(db, QStringLiteral("INV-1"), QVariant(QMetaType::fromType<qlonglong>()));
        sale2_ = addSale(db, QStringLiteral("INV-2"), QVariant::fromValue(Money::fromCents(12550)));
        const qlonglong sale3 = addSale(db, QStringLiteral("INV-3"), QVariant::fromValue(Money::fromCents(100)));
        for (qlonglong doc : {sale1_, sale1_, sale2_})
            db.exec(QStringLiteral("INSERT INTO [AR Sales Detail] ([AR SALED Document #], [AR SALED Item Id]) VALUES (?, 'W')"), {doc});
        db.exec(QStringLiteral("DELETE FROM [AR Sales] WHERE [AR SALE Document #] = ?"), {sale3});
        lastSale_ = sale3;
        const qlonglong check = db.insertReturning(QStringLiteral("INSERT INTO [Pyrl - Register] ([EMP ID]) VALUES ('E1') RETURNING [ID]"))
                                    .toLongLong();
        db.exec(
            QStringLiteral(
                "INSERT INTO [Pyrl - Register Detail Commissions] ([ID], [DocType], [ExtDocNo], [Commission]) VALUES (?, 'Invoice', ?, ?)"),
            {check, QString(20, QLatin1Char('7')), QVariant::fromValue(Money::fromCents(500))});
        check_ = check;
        if (fill)
            fill(db);
        CompanyDb::close();
    }

    static qlonglong addSale(Database& db, const QString& number, const QVariant& paid)
    {
        return db
            .insertReturning(QStringLiteral(
                                 "INSERT INTO [AR Sales] ([AR SALE Ext Document #], [AR SALE Document Type], [AR SALE Amount Paid]) "
                                 "VALUES (?, 'Invoice', ?) RETURNING [AR SALE Document #]"),
                             {number, paid})
            .toLongLong();
    }

    // The server's storage settings of a table ("fillfactor=50", ...); none on SQLite.
    static QStringList storageOf(Database& db, const QString& table)
    {
        if (db.backend() != Backend::PostgreSQL)
            return {};
        return db
            .scalar(QStringLiteral(
                        "SELECT array_to_string(reloptions, ',') FROM pg_class WHERE relname = lower(?) AND pg_table_is_visible(oid)"),
                    {table})
            .toString()
            .split(QLatin1Char(','), Qt::SkipEmptyParts);
    }

    // The rows every posting updates keep room for their new versions and are vacuumed often, on a server.
    static void expectHotRowSettings(Database& db)
    {
        for (const char* table : {"GL Chart Of Accounts", "GL Account Totals", "AR Customer", "INV Items", "AP Vendor", "BANK Accounts"}) {
            const QStringList settings = storageOf(db, QString::fromLatin1(table));
            if (db.backend() == Backend::SQLite) {
                EXPECT_TRUE(settings.isEmpty());
                continue;
            }
            EXPECT_TRUE(settings.contains(QStringLiteral("autovacuum_vacuum_threshold=100")))
                << table << " " << settings.join(' ').toStdString();
            const QStringList fill = settings.filter(QStringLiteral("fillfactor="));
            ASSERT_EQ(fill.size(), 1) << table;
            EXPECT_LT(fill.front().mid(11).toInt(), 100) << table;
        }
    }

    static bool hasIndex(Database& db, const QString& name)
    {
        return db
            .scalar(db.backend() == Backend::SQLite ? QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ?")
                                                    : QStringLiteral("SELECT 1 FROM pg_indexes WHERE lower(indexname) = lower(?)"),
                    {name})
            .isValid();
    }

    ConnectionString earlier() const { return company_->server().connectionFor(old_); }

    int count(const QString& sql, const QVariantList& params = {}) { return CompanyDb::db().scalar(sql, params).toInt(); }

    QTemporaryDir scripts_;
    QString old_;
    qlonglong sale1_ = 0, sale2_ = 0, lastSale_ = 0, check_ = 0;
};

TEST_P(SchemaUpgradeTest, CompanyOfTheEarlierSchemaIsBroughtUpToDateWhenItOpens)
{
    ASSERT_NO_FATAL_FAILURE(makeEarlierCompany());
    CompanyDb::open(earlier());
    Database& db = CompanyDb::db();

    EXPECT_EQ(SchemaUpgrade::version(db), SchemaUpgrade::currentVersion());
    EXPECT_FALSE(columnOf(db, QStringLiteral("AR Sales"), QStringLiteral("AR SALE Amount Paid")).nullable);
    EXPECT_EQ(columnOf(db, QStringLiteral("Pyrl - Register Detail Commissions"), QStringLiteral("ExtDocNo")).definedSize, 50);
    EXPECT_TRUE(db.relationExists(QStringLiteral("BANK Deposit Slip Receipts")));
    expectHotRowSettings(db);
    EXPECT_TRUE(hasIndex(db, QStringLiteral("AR Sales Unposted")));
    EXPECT_TRUE(hasIndex(db, QStringLiteral("AP Purchase Unposted")));
    EXPECT_TRUE(hasIndex(db, QStringLiteral("AP Payment Bank Digits")));
    EXPECT_TRUE(hasIndex(db, QStringLiteral("AR Sales Type Number")));
    EXPECT_FALSE(hasIndex(db, QStringLiteral("AR Sales Type")));
    EXPECT_TRUE(hasIndex(db, QStringLiteral("GL Transaction Date Reference")));
    EXPECT_FALSE(hasIndex(db, QStringLiteral("GL Transaction Date")));
    for (const char* index :
         {"AR Payment Header Bank Date", "AR Payment Header Bank Open", "AP Payment Header Bank Date", "AP Payment Header Bank Open"})
        EXPECT_TRUE(hasIndex(db, QString::fromLatin1(index))) << index;

    // Every row is kept; an empty amount paid became zero.
    const auto paid = [&](qlonglong doc) {
        return Money::fromVariant(
            db.scalar(QStringLiteral("SELECT [AR SALE Amount Paid] FROM [AR Sales] WHERE [AR SALE Document #] = ?"), {doc}));
    };
    EXPECT_EQ(paid(sale1_), Money());
    EXPECT_EQ(paid(sale2_), Money::fromCents(12550));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [AR Sales]")), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [AR Sales Detail]")), 3);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT [ExtDocNo] FROM [Pyrl - Register Detail Commissions]")).toString(),
              QString(20, QLatin1Char('7')));

    // The new limits hold.
    EXPECT_THROW(addSale(db, QStringLiteral("INV-4"), QVariant(QMetaType::fromType<qlonglong>())), DbError);
    const auto addCommission = [&](int length) {
        db.exec(QStringLiteral("INSERT INTO [Pyrl - Register Detail Commissions] ([ID], [ExtDocNo]) VALUES (?, ?)"),
                {check_, QString(length, QLatin1Char('9'))});
    };
    EXPECT_NO_THROW(addCommission(50));
    EXPECT_THROW(addCommission(51), DbError);

    // The table keeps what came with it: numbering that never reuses an id, the unique document number,
    // the lines that go with their sale, and the views over it.
    const qlonglong newest = addSale(db, QStringLiteral("INV-5"), QVariant::fromValue(Money()));
    EXPECT_GT(newest, lastSale_);
    EXPECT_THROW(addSale(db, QStringLiteral("INV-2"), QVariant::fromValue(Money())), DbError);
    EXPECT_THROW(db.exec(QStringLiteral("INSERT INTO [AR Sales Detail] ([AR SALED Document #]) VALUES (?)"), {lastSale_ + 100}), DbError);
    db.exec(QStringLiteral("DELETE FROM [AR Sales] WHERE [AR SALE Document #] = ?"), {sale1_});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [AR Sales Detail]")), 1);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT [max_ID] FROM [projARSales5]")).toLongLong(), newest);
    if (db.backend() == Backend::SQLite) {
        EXPECT_EQ(count(QStringLiteral(
                      "SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND tbl_name = 'AR Sales' AND sql IS NOT NULL")),
                  6);
        for (const QSqlRecord& view : db.rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'view'")))
            EXPECT_NO_THROW(db.rows(QStringLiteral("SELECT * FROM \"%1\" LIMIT 1").arg(view.value(0).toString())))
                << view.value(0).toString().toStdString();
    }

    // Opened again, there is nothing left to do.
    CompanyDb::open(earlier());
    EXPECT_EQ(SchemaUpgrade::version(CompanyDb::db()), SchemaUpgrade::currentVersion());
}

// Purchase documents that two windows numbered alike: the later unposted ones are renumbered, posted
// ones and other kinds keep their numbers, and the kind's numbers are then unique. A company whose
// posted documents share a number keeps them as they are, without the rule.
TEST_P(SchemaUpgradeTest, PurchaseDocumentsSharingTheirKindsNumberAreRenumberedOnce)
{
    struct Doc {
        const char* type;
        QString number;
        int posted;
    };
    const auto addDocs = [](Database& db, const QList<Doc>& docs) {
        QList<qlonglong> keys;
        for (const Doc& d : docs)
            keys << db.insertReturning(QStringLiteral(
                                           "INSERT INTO [AP Purchase] ([AP PO Document Type], [AP PO Ext Document No], [AP PO Posted YN]) "
                                           "VALUES (?, ?, ?) RETURNING [AP PO Document No]"),
                                       {QString::fromLatin1(d.type), d.number, d.posted})
                        .toLongLong();
        return keys;
    };
    const QString longNumber(50, QLatin1Char('8'));
    QList<qlonglong> keys;
    ASSERT_NO_FATAL_FAILURE(makeEarlierCompany([&](Database& db) {
        keys = addDocs(db, {{"Voucher", "5512", 0},
                            {"Voucher", "5512", 0},
                            {"Receiving", "5512", 0},
                            {"PO", "77", 0},
                            {"PO", "77", 1},
                            {"Beginning Balance", "BB1", 1},
                            {"Beginning Balance", "BB1", 1},
                            {"Voucher", longNumber, 0},
                            {"Voucher", longNumber, 0}});
    }));
    CompanyDb::open(earlier());
    Database& db = CompanyDb::db();
    QStringList numbers;
    for (const QSqlRecord& r : db.rows(QStringLiteral("SELECT [AP PO Ext Document No] FROM [AP Purchase] ORDER BY [AP PO Document No]")))
        numbers << r.value(0).toString();
    const QString k1 = QString::number(keys[1]), k3 = QString::number(keys[3]), k8 = QString::number(keys[8]);
    EXPECT_EQ(numbers, (QStringList{"5512", "5512-" + k1, "5512", "77-" + k3, "77", "BB1", "BB1", longNumber,
                                    longNumber.left(44 - k8.size()) + "-" + k8}));
    EXPECT_THROW(addDocs(db, {{"Voucher", "5512", 0}}), DbError);
    EXPECT_NO_THROW(addDocs(db, {{"RMA", "5512", 0}, {"Beginning Balance", "BB1", 1}}));

    // Posted documents sharing a number: nothing is renumbered, and the kind's numbers stay as they are.
    CompanyDb::close();
    ASSERT_NO_FATAL_FAILURE(makeEarlierCompany([&](Database& db) {
        addDocs(db, {{"Voucher", "9", 1}, {"Voucher", "9", 1}, {"Voucher", "9", 0}});
    }));
    CompanyDb::open(earlier());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [AP Purchase] WHERE [AP PO Ext Document No] = '9'")), 2);
    EXPECT_NO_THROW(addDocs(CompanyDb::db(), {{"Voucher", "9", 0}}));
    EXPECT_EQ(SchemaUpgrade::version(CompanyDb::db()), SchemaUpgrade::currentVersion());
}

// Journal entries two desks numbered alike: the later unposted ones are renumbered once, posted ones
// keep theirs (their source carries it), a posting's entries are left alone, and from then on the
// index holds the numbers. A company whose posted entries share one opens without it.
TEST_P(SchemaUpgradeTest, JournalEntriesSharingANumberAreRenumberedOnce)
{
    const auto addEntries = [](Database& db, const QList<std::pair<QString, int>>& entries) {
        QList<qlonglong> keys;
        for (const auto& [number, posted] : entries)
            keys << db.insertReturning(QStringLiteral("INSERT INTO [GL Transaction] ([GL TRANS Document #], [GL TRANS Type], "
                                                      "[GL TRANS Posted YN]) VALUES (?, 'System', ?) RETURNING [GL TRANS Number]"),
                                       {number, posted})
                        .toLongLong();
        return keys;
    };
    QList<qlonglong> keys;
    ASSERT_NO_FATAL_FAILURE(makeEarlierCompany([&](Database& db) {
        keys = addEntries(db, {{"GL 7122526", 0}, {"GL 7122526", 0}, {"GL 8122526", 1}, {"GL 8122526", 0}, {"INV 5", 1}, {"INV 5", 1}});
    }));
    CompanyDb::open(earlier());
    Database& db = CompanyDb::db();
    QStringList numbers;
    for (const QSqlRecord& r : db.rows(QStringLiteral("SELECT [GL TRANS Document #] FROM [GL Transaction] ORDER BY [GL TRANS Number]")))
        numbers << r.value(0).toString();
    const QString k1 = QString::number(keys[1]), k3 = QString::number(keys[3]);
    EXPECT_EQ(numbers, (QStringList{"GL 7122526", "GL 7122526-" + k1, "GL 8122526", "GL 8122526-" + k3, "INV 5", "INV 5"}));
    EXPECT_TRUE(hasIndex(db, QStringLiteral("GL Transaction Journal Number")));
    EXPECT_THROW(addEntries(db, {{"GL 7122526", 0}}), DbError);
    EXPECT_NO_THROW(addEntries(db, {{"INV 5", 1}}));

    CompanyDb::close();
    ASSERT_NO_FATAL_FAILURE(makeEarlierCompany([&](Database& d) { addEntries(d, {{"GL 9", 1}, {"GL 9", 1}}); }));
    CompanyDb::open(earlier());
    EXPECT_EQ(SchemaUpgrade::version(CompanyDb::db()), SchemaUpgrade::currentVersion());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [GL Transaction] WHERE [GL TRANS Document #] = 'GL 9'")), 2);
    EXPECT_FALSE(hasIndex(CompanyDb::db(), QStringLiteral("GL Transaction Journal Number")));
}

// Posted invoices that owed nothing though unpaid (made from an order) owe their total less what was
// paid, and are open again where a month close had cleared them; other documents keep their balances.
TEST_P(SchemaUpgradeTest, PostedInvoicesOweTheirTotalLessWhatWasPaid)
{
    struct Doc {
        const char* type;
        int posted, cleared;
        double total, paid, balance;
    };
    const QList<Doc> docs{
        {"Invoice", 1, 1, 257, 0, 0},    // from an order, cleared by a close: owes 257 again
        {"Invoice", 1, 0, 257, 100, 0},  // paid in part: owes 157
        {"Invoice", 1, 1, 50, 50, 0},    // paid in full and cleared: stays so
        {"Invoice", 0, 0, 80, 0, 0},     // not posted: its window computes it
        {"Credit Memo", 1, 0, 30, 0, 0}, // another kind: as it was
    };
    ASSERT_NO_FATAL_FAILURE(makeEarlierCompany([&](Database& db) {
        int n = 0;
        for (const Doc& d : docs)
            db.exec(QStringLiteral(
                        "INSERT INTO [AR Sales] ([AR SALE Ext Document #], [AR SALE Document Type], [AR SALE Posted YN], "
                        "[AR SALE Cleared], [AR SALE Total], [AR SALE Amount Paid], [AR SALE Balance Due]) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                    {QStringLiteral("UPG-%1").arg(++n), QString::fromLatin1(d.type), d.posted, d.cleared,
                     QVariant::fromValue(Money::fromDouble(d.total)), QVariant::fromValue(Money::fromDouble(d.paid)),
                     QVariant::fromValue(Money::fromDouble(d.balance))});
    }));
    CompanyDb::open(earlier());
    QStringList rows;
    for (const QSqlRecord& r : CompanyDb::db().rows(
             QStringLiteral("SELECT [AR SALE Balance Due], [AR SALE Cleared] FROM [AR Sales] WHERE [AR SALE Ext Document #] LIKE 'UPG-%' "
                            "ORDER BY [AR SALE Document #]")))
        rows << Money::fromStored(r.value(0)).toPlainString(2) + QLatin1Char('/') + QString::number(r.value(1).toInt());
    EXPECT_EQ(rows, (QStringList{"257.00/0", "157.00/0", "0.00/1", "0.00/0", "0.00/0"}));
}

// A company made before the ledger kept its totals and guarded its accounts: opening it fills the totals
// from the posted lines (an amount posted without lines counts on its side) and makes the guard.
TEST_P(SchemaUpgradeTest, TheLedgersTotalsAreFilledAndItsAccountsGuardedWhenTheCompanyOpens)
{
    ASSERT_NO_FATAL_FAILURE(makeEarlierCompany([](Database& db) {
        db.exec(QStringLiteral("DROP TABLE [GL Account Totals]"));
        if (db.backend() == Backend::SQLite) {
            db.exec(QStringLiteral("DROP TRIGGER [GL Account Guard Delete]"));
            db.exec(QStringLiteral("DROP TRIGGER [GL Account Guard Renumber]"));
        } else {
            db.execRaw(QStringLiteral("DROP TRIGGER gl_account_guard ON \"gl chart of accounts\""));
        }
        ASSERT_FALSE(AccountGuard::inPlace(db));
        for (const auto& [account, balance] : {std::pair{"110", 30}, std::pair{"410", -20}, std::pair{"120", 5}})
            db.exec(QStringLiteral("INSERT INTO [GL Chart Of Accounts] ([GL COA Account No], [GL COA Account Balance], "
                                   "[GL COA CY Period 1 Amt]) VALUES (?, ?, ?)"),
                    {QString::fromLatin1(account), QVariant::fromValue(Money::fromWhole(balance)),
                     QVariant::fromValue(Money::fromWhole(balance))});
        const int entry = db.insertReturning(QStringLiteral("INSERT INTO [GL Transaction] ([GL TRANS Document #], [GL TRANS Posted YN]) "
                                                            "VALUES ('JE 1', 1) RETURNING [GL TRANS Number]"))
                              .toInt();
        for (const auto& [account, debit, credit] : {std::tuple{"110", 50, 0}, std::tuple{"110", 0, 20}, std::tuple{"410", 0, 30}})
            db.exec(QStringLiteral(
                        "INSERT INTO [GL Transaction Detail] ([GL TRANSD Number], [GL TRANSD Account], [GL TRANSD Debit Amount], "
                        "[GL TRANSD Credit Amount]) VALUES (?, ?, ?, ?)"),
                    {entry, QString::fromLatin1(account), QVariant::fromValue(Money::fromWhole(debit)),
                     QVariant::fromValue(Money::fromWhole(credit))});
    }));
    CompanyDb::open(earlier());
    Database& db = CompanyDb::db();
    QStringList totals;
    for (const QSqlRecord& r : db.rows(QStringLiteral("SELECT [GL ACT Account], SUM([GL ACT Debit Amount]), SUM([GL ACT Credit Amount]) "
                                                      "FROM [GL Account Totals] GROUP BY [GL ACT Account] ORDER BY [GL ACT Account]")))
        totals << QStringLiteral("%1 %2 %3")
                      .arg(r.value(0).toString(), Money::fromStored(r.value(1)).toPlainString(2),
                           Money::fromStored(r.value(2)).toPlainString(2));
    // 410's period amount is 10 above its lines: the rest counts as a debit.
    EXPECT_EQ(totals, (QStringList{"110 50.00 20.00", "120 5.00 0.00", "410 10.00 30.00"}));
    EXPECT_TRUE(AccountGuard::inPlace(db));
    for (const char* account : {"110", "120"})
        EXPECT_THROW(db.exec(QStringLiteral("DELETE FROM [GL Chart Of Accounts] WHERE [GL COA Account No] = ?"),
                             {QString::fromLatin1(account)}),
                     DbError)
            << account;
    EXPECT_EQ(SchemaUpgrade::version(db), SchemaUpgrade::currentVersion());
}

// A company made before documents had versions gets them: every document kind's header has its
// version column, and a write of a line or of the header moves it from then on.
TEST_P(SchemaUpgradeTest, DocumentsGetTheirVersionsWhenTheCompanyOpens)
{
    ASSERT_NO_FATAL_FAILURE(makeEarlierCompany([](Database& db) {
        // A table made by a later step (a deposit slip's receipts) is not there yet, nor its triggers.
        for (const DocumentVersions::Document& d : DocumentVersions::documents()) {
            if (db.backend() == Backend::SQLite) {
                for (const char* what : {"Header", "Line Insert", "Line Update", "Line Delete"})
                    db.execRaw(QStringLiteral("DROP TRIGGER IF EXISTS [%1 Version %2]").arg(d.header, QLatin1String(what)));
            } else {
                for (const char* what : {"header", "lines"})
                    db.execRaw(
                        QStringLiteral("DROP FUNCTION IF EXISTS \"%1 version %2\"() CASCADE").arg(d.header.toLower(), QLatin1String(what)));
            }
            db.execDdl(QStringLiteral("ALTER TABLE [%1] DROP COLUMN [%2]").arg(d.header, d.version));
        }
        ASSERT_FALSE(DocumentVersions::inPlace(db));
    }));
    CompanyDb::open(earlier());
    Database& db = CompanyDb::db();
    EXPECT_TRUE(DocumentVersions::inPlace(db));
    auto version = [&] {
        return db.scalar(QStringLiteral("SELECT COALESCE([AR SALE Version], 0) FROM [AR Sales] WHERE [AR SALE Document #] = ?"), {sale1_})
            .toLongLong();
    };
    const qlonglong before = version();
    db.exec(QStringLiteral("UPDATE [AR Sales Detail] SET [AR SALED Qty] = 4 WHERE [AR SALED Document #] = ?"), {sale1_});
    EXPECT_EQ(version(), before + 2); // its two lines
    db.exec(QStringLiteral("UPDATE [AR Sales] SET [AR SALE Description] = 'Changed' WHERE [AR SALE Document #] = ?"), {sale1_});
    EXPECT_EQ(version(), before + 3);
    // A row held, not changed, keeps its version.
    db.exec(QStringLiteral("UPDATE [AR Sales] SET [AR SALE Posted YN] = [AR SALE Posted YN] WHERE [AR SALE Document #] = ?"), {sale1_});
    EXPECT_EQ(version(), before + 3);
    db.exec(QStringLiteral("DELETE FROM [AR Sales Detail] WHERE [AR SALED Document #] = ?"), {sale1_});
    EXPECT_EQ(version(), before + 5);
    for (const DocumentVersions::Document& d : DocumentVersions::documents())
        EXPECT_NO_THROW(columnOf(db, d.header, d.version)) << d.header.toStdString();
    EXPECT_EQ(SchemaUpgrade::version(db), SchemaUpgrade::currentVersion());
}

// A company made before the employees' stored totals kept their year gets the column, empty: its
// totals take every check until the next year end gives them a year.
TEST_P(SchemaUpgradeTest, EmployeesTotalsGetTheYearTheyBelongTo)
{
    ASSERT_NO_FATAL_FAILURE(makeEarlierCompany([](Database& db) {
        db.execDdl(QStringLiteral("ALTER TABLE [Pyrl - Employee Data] DROP COLUMN [YTD YEAR]"));
        db.exec(QStringLiteral("INSERT INTO [Pyrl - Employee Data] ([EMP ID], [YTDGROSS]) VALUES ('E1', 5000)"));
    }));
    CompanyDb::open(earlier());
    Database& db = CompanyDb::db();
    EXPECT_NO_THROW(columnOf(db, QStringLiteral("Pyrl - Employee Data"), QStringLiteral("YTD YEAR")));
    EXPECT_TRUE(db.scalar(QStringLiteral("SELECT [YTD YEAR] FROM [Pyrl - Employee Data] WHERE [EMP ID] = 'E1'")).isNull());
    EXPECT_EQ(SchemaUpgrade::version(db), SchemaUpgrade::currentVersion());
}

// The fill of the totals is the ledger's, handed to the upgrade by the program as it starts: a program
// that has not handed it over refuses a company without totals, in words, and leaves it as it was.
TEST_P(SchemaUpgradeTest, WithoutTheLedgersFillACompanyWithoutTotalsIsRefusedAndLeftAsItWas)
{
    ASSERT_NO_FATAL_FAILURE(makeEarlierCompany([](Database& db) { db.exec(QStringLiteral("DROP TABLE [GL Account Totals]")); }));
    SchemaUpgrade::provideTotalsFill(nullptr);
    const auto giveBack = qScopeGuard([] { AccountBalances::giveTotalsFillToUpgrade(); });
    try {
        CompanyDb::open(earlier());
        FAIL() << "a company without totals was opened";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.text().contains(QLatin1String("cannot fill the ledger's totals"))) << e.text().toStdString();
    }
    EXPECT_FALSE(CompanyDb::isOpen());
    auto db = Database::open(earlier());
    EXPECT_EQ(SchemaUpgrade::version(*db), 1);
    EXPECT_FALSE(db->relationExists(QStringLiteral("GL Account Totals")));
}

TEST_P(SchemaUpgradeTest, NewCompanyIsOfTheCurrentVersion)
{
    EXPECT_EQ(SchemaUpgrade::version(db()), SchemaUpgrade::currentVersion());
    EXPECT_TRUE(AccountGuard::inPlace(db()));
    EXPECT_FALSE(columnOf(db(), QStringLiteral("AR Sales"), QStringLiteral("AR SALE Amount Paid")).nullable);
    expectHotRowSettings(db());
}

TEST_P(SchemaUpgradeTest, CompanyOfANewerProgramIsRefusedAndLeftAsItIs)
{
    const int newer = SchemaUpgrade::currentVersion() + 1;
    db().exec(QStringLiteral("UPDATE [SYS Schema Version] SET [SYS SCH Version] = ?"), {newer});
    CompanyDb::close();
    try {
        CompanyDb::open(company_->connectionString());
        FAIL() << "a newer company was opened";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.text().contains(QLatin1String("newer version of the program"))) << e.text().toStdString();
    }
    EXPECT_FALSE(CompanyDb::isOpen());
    auto second = company_->openSecondConnection();
    EXPECT_EQ(SchemaUpgrade::version(*second), newer);
}

TEST_P(SchemaUpgradeTest, FailingStepLeavesTheCompanyAsItWas)
{
    ASSERT_NO_FATAL_FAILURE(makeEarlierCompany());
    auto db = Database::open(earlier());
    std::vector<SchemaUpgrade::Step> steps = SchemaUpgrade::steps();
    steps.push_back({"a step that fails", [](Database& d) { d.exec(QStringLiteral("SELECT * FROM [No Such Table]")); }});
    try {
        SchemaUpgrade::upgrade(*db, steps);
        FAIL() << "the failing step passed";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.text().contains(QLatin1String("a step that fails"))) << e.text().toStdString();
    }
    EXPECT_EQ(db->transactionDepth(), 0);
    EXPECT_EQ(SchemaUpgrade::version(*db), 1);
    EXPECT_FALSE(db->relationExists(QStringLiteral("SYS Schema Version")));
    EXPECT_TRUE(columnOf(*db, QStringLiteral("AR Sales"), QStringLiteral("AR SALE Amount Paid")).nullable);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM [AR Sales] WHERE [AR SALE Amount Paid] IS NULL")).toInt(), 1);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM [AR Sales Detail]")).toInt(), 3);
    // Foreign keys are checked again after the upgrade.
    if (db->backend() == Backend::SQLite) {
        EXPECT_EQ(db->scalar(QStringLiteral("PRAGMA foreign_keys")).toInt(), 1);
    }
}

// A step that meets a full disk is told at Open by its cause: nothing was typed there to be kept.
TEST_P(SchemaUpgradeTest, AFullDiskAtTheUpgradeSaysItsCauseAlone)
{
    ASSERT_NO_FATAL_FAILURE(makeEarlierCompany());
    auto db = Database::open(earlier());
    std::vector<SchemaUpgrade::Step> steps = SchemaUpgrade::steps();
    steps.push_back({"a step on a full disk",
                     [](Database&) { throw DbError(DbError::Kind::DiskFull, DbError::environmentalText(DbError::Kind::DiskFull)); }});
    try {
        SchemaUpgrade::upgrade(*db, steps);
        FAIL() << "the step passed";
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), DbError::Kind::DiskFull);
        EXPECT_EQ(e.text(), QStringLiteral("The company cannot be brought up to date (a step on a full disk): The disk that holds the "
                                           "company is full. Free some space on the disk and try again."));
    }
    EXPECT_EQ(SchemaUpgrade::version(*db), 1);
}

TORVIK_ON_EVERY_BACKEND(SchemaUpgradeTest);

} // namespace
