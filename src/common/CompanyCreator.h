// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class Database;
class Server;

// Makes a new company database: creates it, runs the schema script on it, seeds the recurrence types
// and the payroll defaults, and opens it as the company (CompanyDb). All or nothing: on any failure the
// new database is removed again (an embedded company is built in a hidden file of the store folder and
// takes its name only once complete) and the DbError is passed on; nothing else has changed then. One
// exception: a company on a server that was complete and named when the server was lost, so that it
// could be neither opened nor removed, stays, and the error says so.
class CompanyCreator {
public:
    // Reached once a new company is complete and before it takes its name (write 1).
    static inline const QString kFaultPoint = QStringLiteral("new company");

    // The schema script to run; by default new.sql beside the program.
    explicit CompanyCreator(QString scriptPath = {});

    // Throws DbError: InvalidName (a name that is not a valid database name), UniqueViolation (a company
    // of that name exists), NotFound (no script), Syntax (a script that does not run), or the server's.
    void create(const Server& server, const QString& database) const;

    // The rows every new company starts with.
    static void seed(Database& db);
    // The payroll defaults, also written by the payroll windows into an empty table: the settings row,
    // and the first `count` of the eight default payroll items (a new company gets six).
    static void seedPayrollSetup(Database& db);
    static void seedPayrollItems(Database& db, int count);

    // The figures of that settings row that stand in for the company's own until they are typed or
    // confirmed for the year: a setting still holding its stand-in counts as never set.
    struct PayrollPlaceholder {
        const char* column;
        const char* caption; // as the payroll setup window names it
        QVariant stored;     // the stand-in as stored
        QString shown;       // and as the window shows it
    };
    static const QList<PayrollPlaceholder>& payrollPlaceholders();
    // SQL, with the year as its one parameter, that counts the settings rows confirmed for that year (0:
    // still to be set or confirmed).
    static QString payrollRatesSetSql();
    // Every figure of the payroll settings row as "caption value", in the window's order, while the row is
    // not confirmed for `year` (a figure still holding its stand-in in a row never confirmed says so);
    // nothing once it was confirmed for that year.
    static QStringList payrollRatesUnconfirmed(Database& db, int year);
    // The settings row's column holding the year its figures were confirmed for in the setup window.
    static inline const QString kRatesSetYear = QStringLiteral("RATES SET YEAR");

private:
    void build(Database& db, const QString& script) const;
    void createLocal(const Server& server, const QString& database, const QString& script) const;
    void createOnServer(const Server& server, const QString& database, const QString& script) const;

    QString scriptPath_;
};
