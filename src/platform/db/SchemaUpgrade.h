// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class Database;

// The version of a company's schema, kept in the company itself, and the steps that bring a company made
// by an earlier program up to this one's. Version 1 is a company made before versions were kept.
//
// To change the schema: change resources/schema (what new companies get) and append one step to the list
// in SchemaUpgrade.cpp that makes the same change on an existing company.
namespace SchemaUpgrade {

struct Step {
    const char* what; // what the step changes, for the error log
    std::function<void(Database&)> apply;
};

// The program's steps, oldest first; step n takes a company from version n + 1 to n + 2.
const std::vector<Step>& steps();
// The version this program makes and opens.
int currentVersion();

// The version a company stands at: 0 when the database holds no company (no tables of one).
int version(Database& db);
// Marks a new company, made by this program's schema, as of the current version, and gives it what the
// schema files cannot write (the triggers of AccountGuard, which each backend writes its own way).
void stamp(Database& db);
// Brings an open company to the current version: the steps it lacks run in order, in one transaction,
// before anything else reads it. A company newer than the program is refused. Throws DbError; the
// company is then as it was.
void upgrade(Database& db);
// The same with a given list of steps (the program's own, or a test's).
void upgrade(Database& db, const std::vector<Step>& steps);

// The ledger fills the totals it keeps ([GL Account Totals]) from its posted lines, each placed by the
// company's periods: a rule of the engine above this layer, which each program gives here as it starts
// (AccountBalances::giveTotalsFillToUpgrade). The step that makes the totals for a company without them
// refuses to run when none was given.
void provideTotalsFill(void (*fill)(Database& db));

// Gives a column of an existing table a new definition, written as in the schema files
// ("[ExtDocNo] VARCHAR(50)", "[AR SALE Amount Paid] BIGINT NOT NULL DEFAULT 0": a type, then NOT NULL
// and DEFAULT as needed). Empty values of a column that becomes NOT NULL take its default. SQLite,
// which cannot alter a column, gets the table rebuilt with its indexes, triggers and numbering;
// PostgreSQL alters the column in place.
void redefineColumn(Database& db, const QString& table, const QString& definition);

// Makes the named tables and views of the shipped schema (new.sql) that the company lacks, with the
// indexes and triggers the schema puts on them: a step that adds tables writes them once, in
// resources/schema, and names them here. Relations the company has already are left as they are.
void createFromSchema(Database& db, const QStringList& relations);
// Gives the named tables of an existing company the storage settings (the "WITH (...)" of their CREATE TABLE)
// of the shipped schema, on PostgreSQL; SQLite has none. Rows written from then on follow them.
void applyStorageFromSchema(Database& db, const QStringList& tables);
// Makes the named indexes of the shipped schema on tables the company has already; an index the
// company has is left as it is.
void createIndexesFromSchema(Database& db, const QStringList& indexes);

} // namespace SchemaUpgrade
