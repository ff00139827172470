// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/CompanyCreator.h"

#include "platform/db/CompanyDb.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/FaultSeam.h"
#include "platform/db/Money.h"
#include "platform/db/ResourceFiles.h"
#include "platform/db/SchemaUpgrade.h"
#include "platform/db/Server.h"
#include "platform/db/SqlScript.h"
#include "platform/db/Transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlRecord>
#include <QUuid>

namespace {

void removeSqliteFiles(const QString& file)
{
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(file + QLatin1String(suffix));
}

// The folder of the company files cannot take a new one: said naming the folder and why, as a failure
// of the surroundings, which a new try as it stands would only meet again.
DbError folderRefuses(const QString& folder, const QString& why, const QString& detail)
{
    return DbError::withDetail(DbError::Kind::FileReadOnly,
                               QStringLiteral("No company can be made in the folder \"%1\": %2, so the company file cannot be "
                                              "written there. Nothing was made. Allow writing to the folder, then choose New "
                                              "Company again.")
                                   .arg(QDir::toNativeSeparators(folder), why),
                               detail);
}

void checkStoreFolder(const QString& folder)
{
    const QFileInfo info(folder);
    if (!info.isDir())
        throw folderRefuses(folder, QStringLiteral("the folder does not exist and could not be made"), QStringLiteral("no folder"));
    if (!info.isWritable())
        throw folderRefuses(folder, QStringLiteral("the folder is read-only"), QStringLiteral("read-only folder"));
}

} // namespace

CompanyCreator::CompanyCreator(QString scriptPath) : scriptPath_(std::move(scriptPath))
{
    if (scriptPath_.isEmpty())
        scriptPath_ = ResourceFiles::path(QStringLiteral("new.sql"));
}

void CompanyCreator::create(const Server& server, const QString& database) const
{
    // A script that cannot be read or is cut short fails before anything is made.
    const QString script = SqlScript::readFile(scriptPath_);
    SqlScript::splitBatches(script);
    if (server.isLocal())
        createLocal(server, database, script);
    else
        createOnServer(server, database, script);
}

void CompanyCreator::build(Database& db, const QString& script) const
{
    Transaction t(db);
    SqlScript::run(db, script);
    SchemaUpgrade::stamp(db);
    seed(db);
    t.commit();
}

void CompanyCreator::createLocal(const Server& server, const QString& database, const QString& script) const
{
    server.checkNewName(database);
    checkStoreFolder(Server::storeFolder());
    // Built under a hidden name that the list of companies does not show, renamed once complete.
    const QString building = QDir(Server::storeFolder())
                                 .filePath(
                                     QStringLiteral(".%1.%2.building").arg(database, QUuid::createUuid().toString(QUuid::WithoutBraces)));
    try {
        ConnectionString cs;
        cs.set(ConnKeys::Provider, QStringLiteral("SQLite"));
        cs.set(ConnKeys::DataSource, building);
        {
            std::unique_ptr<Database> db;
            try {
                db = Database::open(cs, true);
            } catch (const DbError& e) {
                // SQLITE_CANTOPEN: the folder took no new file, whatever its permissions say.
                if (e.nativeCode() == QLatin1String("14"))
                    throw folderRefuses(Server::storeFolder(), QStringLiteral("the folder does not take a new file"),
                                        e.detail().isEmpty() ? e.text() : e.detail());
                throw;
            }
            build(*db, script);
            // Folds the write-ahead log into the file, so that the one file is the whole company.
            db->query(QStringLiteral("PRAGMA journal_mode=DELETE"));
            FaultSeam::reach(*db, kFaultPoint, 1);
        }
        if (!QFile::rename(building, server.companyFile(database))) {
            server.checkNewName(database);
            throw DbError(DbError::Kind::Other, QStringLiteral("Cannot store company file \"%1\".").arg(server.companyFile(database)));
        }
    } catch (...) {
        removeSqliteFiles(building);
        throw;
    }
    try {
        CompanyDb::open(server.connectionFor(database));
    } catch (...) {
        removeSqliteFiles(server.companyFile(database));
        throw;
    }
}

void CompanyCreator::createOnServer(const Server& server, const QString& database, const QString& script) const
{
    server.checkNewName(database);
    // What builds killed midway left goes first; this one is held against the same sweep at other
    // workstations.
    server.removeLeftBuilds();
    // Built under a name that the list of companies does not show and no company can have, and given its
    // own name once complete: an interrupted build leaves no empty company behind that opens or takes
    // the name.
    const QString building = Server::buildingName();
    const std::unique_ptr<Database> held = server.holdBuilding(building);
    server.createDatabase(building);
    bool renamed = false;
    try {
        {
            auto db = Database::open(server.connectionFor(building));
            build(*db, script);
            FaultSeam::reach(*db, kFaultPoint, 1);
        }
        // Complete: the list of companies may take it for one without looking into it.
        server.markCompany(building);
        server.renameDatabase(building, database);
        renamed = true;
        CompanyDb::open(server.connectionFor(database));
    } catch (...) {
        bool dropped = true;
        try {
            server.dropDatabase(renamed ? database : building);
        } catch (const DbError&) {
            dropped = false; // the first failure is the one to report
        }
        // A company made whole and given its name stays when it can be neither opened nor taken away
        // again (the server was lost between the two): said so, rather than that nothing was saved.
        if (renamed && !dropped) {
            try {
                throw;
            } catch (const DbError& e) {
                if (e.kind() != DbError::Kind::ConnectionLost)
                    throw;
                throw DbError(e.kind(), QStringLiteral("The company \"%1\" was made on the server, but the server could not be reached "
                                                       "to open it. It is kept: open it from Open Company once the server can be reached.")
                                            .arg(database));
            }
        }
        throw;
    }
}

void CompanyCreator::seed(Database& db)
{
    for (const char* type : {"Never", "Monthly", "Quarterly", "Annually"})
        db.exec(QStringLiteral("INSERT INTO [RECUR_TYPE] ([RECURR TYPE]) VALUES (?)"), {QString::fromLatin1(type)});

    seedPayrollItems(db, 6);
    seedPayrollSetup(db);
}

void CompanyCreator::seedPayrollItems(Database& db, int count)
{
    struct Item {
        const char* id;
        const char* description;
        const char* basis;
        const char* type;
        const char* account;
        const char* tracking; // null: not set
    };
    static const Item items[] = {
        {"401k", "401k Retirement Plan", "Gross", "Deduction", "241500", "408(k)(6) SEP Plan"},
        {"AEIC", "Advanced EIC", "AGI", "Addition", "231100", nullptr},
        {"EntExp", "Entertainment Exp", "Net", "Addition", "800000", "Local Income Tax"},
        {"LocalTax", "Local Income Taxes", "AGI", "Local Tax", "231600", "Local Income Tax"},
        {"StateTax", "State Income Tax", "AGI", "State Tax", "231500", "State Income Tax"},
        {"Tips", "Tip Income", "Gross", "Addition", "720000", "Tips"},
        {"TravExp", "Travel Expense Reimbursement", "Net", "Addition", "790000", "User Defined or None"},
        {"Uniforms", "Warehouse uniforms", "Net", "Deduction", "121500", "User Defined or None"},
    };
    for (int n = 0; n < count && n < int(std::size(items)); ++n) {
        const Item& i = items[n];
        db.exec(QStringLiteral("INSERT INTO [Pyrl - Payroll Items] ([PyrlItemID], [Description], [Basis], [Type], [Account], [Default]) "
                               "VALUES (?, ?, ?, ?, ?, ?)"),
                {QString::fromLatin1(i.id), QString::fromLatin1(i.description), QString::fromLatin1(i.basis), QString::fromLatin1(i.type),
                 QString::fromLatin1(i.account),
                 i.tracking ? QVariant(QString::fromLatin1(i.tracking)) : QVariant(QMetaType::fromType<QString>())});
    }
}

const QList<CompanyCreator::PayrollPlaceholder>& CompanyCreator::payrollPlaceholders()
{
    // Every figure seedPayrollSetup writes that a pay run computes with, in the window's order: they are
    // no year's own, so each counts as not set until it is typed or the window confirms it for the year.
    static const QList<PayrollPlaceholder> list{
        {"FICASS", "FICA Social Sec Rate", 16.6, QStringLiteral("16.6%")},
        {"FICAMED", "FICA Medicare Rate", 2.9, QStringLiteral("2.9%")},
        {"FICA EMPL PERCENT", "FICA Employer Posting", 50.0, QStringLiteral("50%")},
        {"MEDIWAGEBASE", "Medicare Wage Base", QVariant::fromValue(Money::fromWhole(0)), QStringLiteral("$0.00")},
        {"SSWAGEBASE", "Social Sec Wage Base", QVariant::fromValue(Money::fromWhole(65400)), QStringLiteral("$65,400.00")},
        {"FUTARATE", "FUTA Rate", 6.2, QStringLiteral("6.2%")},
        {"FUTAWAGEBASE", "FUTA Wage Base", QVariant::fromValue(Money::fromWhole(7000)), QStringLiteral("$7,000.00")},
        {"SUIRATE", "SUI Rate", 5.9, QStringLiteral("5.9%")},
        {"SUIWAGEBASE", "SUI Wage Base", QVariant::fromValue(Money::fromWhole(9000)), QStringLiteral("$9,000.00")},
        {"State", "State Addreviation", QStringLiteral("TX"), QStringLiteral("TX")}};
    return list;
}

QString CompanyCreator::payrollRatesSetSql()
{
    // Last year's figures are no year's own: a new year's rates and bases are confirmed in the window.
    return QStringLiteral("SELECT COUNT(*) FROM [Pyrl - Setup] WHERE COALESCE([%1] = ?, 0 = 1)").arg(kRatesSetYear);
}

QStringList CompanyCreator::payrollRatesUnconfirmed(Database& db, int year)
{
    QStringList left;
    const QList<QSqlRecord> rows = db.rows(QStringLiteral("SELECT * FROM [Pyrl - Setup] ORDER BY [PYRL Setup ID] LIMIT 1"));
    if (rows.isEmpty())
        return left;
    const QVariant confirmed = rows.first().value(kRatesSetYear);
    if (!confirmed.isNull() && confirmed.toInt() == year)
        return left;
    for (const PayrollPlaceholder& p : payrollPlaceholders()) {
        const QVariant stored = rows.first().value(QLatin1String(p.column));
        const bool isText = p.stored.typeId() == QMetaType::QString, isRate = p.stored.typeId() == QMetaType::Double;
        QString shown = QStringLiteral("(empty)");
        bool standIn = false;
        if (!stored.isNull() && !(isText && stored.toString().trimmed().isEmpty())) {
            shown = isText   ? stored.toString().trimmed()
                    : isRate ? QString::number(stored.toDouble()) + QLatin1Char('%')
                             : Money::fromStored(stored).toCurrencyString();
            standIn = isText   ? stored.toString().trimmed() == p.stored.toString()
                      : isRate ? stored.toDouble() == p.stored.toDouble()
                               : Money::fromStored(stored) == Money::fromVariant(p.stored);
        }
        // Only a row never confirmed can still hold what a new company was given.
        const QString mark = standIn && confirmed.isNull() ? QStringLiteral(" (a new company's stand-in)") : QString();
        left << QStringLiteral("%1 %2%3").arg(QLatin1String(p.caption), shown, mark);
    }
    return left;
}

void CompanyCreator::seedPayrollSetup(Database& db)
{
    db.exec(QStringLiteral(
                "INSERT INTO [Pyrl - Setup] ([PYRL CASH ACCT], [FIT PAY ACCT], [FICA PAY ACCT], [FICA EXP ACCT], [SUI PAY ACCT], "
                "[SUI EXP ACCT], [FUTA PAY ACCT], [FUTA EXP ACCT], [SALES EXP ACCT], [OFFICE EXP ACCT], [WHSE EXP ACCT], "
                "[PROD EXP ACCT], [WAGES PAY ACCT], [FICASS], [FICAMED], [FICA EMPL PERCENT], [SUIRATE], [FUTARATE], "
                "[CREATE PYRL YN], [OTAfter], [PAYALLCOMMISSIONS], [SSWAGEBASE], [MEDIWAGEBASE], [FUTAWAGEBASE], "
                "[SUIWAGEBASE], [State], [FederalIDNo], [StateIDNo]) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {QStringLiteral("111000"),
             QStringLiteral("112000"),
             QStringLiteral("111000"),
             QStringLiteral("110000"),
             QStringLiteral("112000"),
             QStringLiteral("131000"),
             QStringLiteral("112000"),
             QStringLiteral("110000"),
             QStringLiteral("122000"),
             QStringLiteral("124000"),
             QStringLiteral("111000"),
             QStringLiteral("111000"),
             QStringLiteral("241000"),
             16.6,
             2.9,
             50.0,
             5.9,
             6.2,
             false,
             40.0,
             true,
             QVariant::fromValue(Money::fromWhole(65400)),
             QVariant::fromValue(Money::fromWhole(0)),
             QVariant::fromValue(Money::fromWhole(7000)),
             QVariant::fromValue(Money::fromWhole(9000)),
             QStringLiteral("TX"),
             QStringLiteral("12-3456789"),
             QStringLiteral("1234567890")});
}
