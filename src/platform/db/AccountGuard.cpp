// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/db/AccountGuard.h"

#include "platform/db/Database.h"

#include <QStringList>

namespace AccountGuard {

namespace {

// Builds the triggers that keep an account in use from being deleted or renumbered, in the SQL of
// whichever backend the company runs on. make() runs the chosen list in order, and inPlace() looks
// in the database's catalog for the same trigger names. Both refusal texts are spliced into SQL
// between single quotes, so neither may hold an apostrophe.
const QString kDeleteRefused = QStringLiteral("The account has ledger entries or a balance and can not be deleted.");
const QString kRenumberRefused = QStringLiteral("The account has ledger entries or a balance and its number can not be changed.");

// The guard, per backend: triggers are the one piece of the schema the two write differently.
const QString kSQLiteGuardNames[] = {QStringLiteral("GL Account Guard Delete"), QStringLiteral("GL Account Guard Renumber")};

QStringList sqliteGuard()
{
    // OLD is the row as stored, since ledger lines still carry the old number during a
    // renumbering. A null balance counts as zero; one ledger line is enough even when the balance
    // is 0.
    const QString inUse = QStringLiteral(
        "(EXISTS (SELECT 1 FROM [GL Transaction Detail] WHERE [GL TRANSD Account] = OLD.[GL COA Account No]) "
        "OR COALESCE(OLD.[GL COA Account Balance], 0) <> 0)");
    // IS NOT compares nulls as values, so an update that writes the same number back passes.
    return {QStringLiteral("CREATE TRIGGER [%1] BEFORE DELETE ON [GL Chart Of Accounts] WHEN %2 "
                           "BEGIN SELECT RAISE(ABORT, '%3'); END")
                .arg(kSQLiteGuardNames[0], inUse, kDeleteRefused),
            QStringLiteral("CREATE TRIGGER [%1] BEFORE UPDATE OF [GL COA Account No] ON [GL Chart Of Accounts] "
                           "WHEN NEW.[GL COA Account No] IS NOT OLD.[GL COA Account No] AND %2 "
                           "BEGIN SELECT RAISE(ABORT, '%3'); END")
                .arg(kSQLiteGuardNames[1], inUse, kRenumberRefused)};
}

// Must match the trigger name spelled out in postgresGuard(), as inPlace() searches by it.
const QString kPgGuardName = QStringLiteral("gl_account_guard");

// In a trigger function every query takes a fresh snapshot, and a row trigger fires once the row is
// locked: lines committed by a posting that held the row are seen.
QStringList postgresGuard()
{
    // The function comes first because the trigger names it. A delete has to return OLD: NEW is
    // null there, and a null from a BEFORE row trigger silently skips the row.
    return {QStringLiteral(
                "CREATE OR REPLACE FUNCTION gl_account_guard() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                "IF TG_OP = 'UPDATE' AND NEW.\"gl coa account no\" IS NOT DISTINCT FROM OLD.\"gl coa account no\" THEN RETURN NEW; END IF; "
                "IF EXISTS (SELECT 1 FROM \"gl transaction detail\" WHERE \"gl transd account\" = OLD.\"gl coa account no\") "
                "OR COALESCE(OLD.\"gl coa account balance\", 0) <> 0 THEN "
                "RAISE EXCEPTION USING ERRCODE = '23503', MESSAGE = CASE WHEN TG_OP = 'DELETE' THEN '%1' ELSE '%2' END; END IF; "
                "IF TG_OP = 'DELETE' THEN RETURN OLD; END IF; RETURN NEW; END $$")
                .arg(kDeleteRefused, kRenumberRefused),
            QStringLiteral("CREATE TRIGGER gl_account_guard BEFORE DELETE OR UPDATE OF \"gl coa account no\" "
                           "ON \"gl chart of accounts\" FOR EACH ROW EXECUTE FUNCTION gl_account_guard()")};
}

} // namespace

bool inPlace(Database& db)
{
    // SQLite needs one trigger per operation, so finding just one of the two does not count as
    // guarded.
    if (db.backend() == Backend::SQLite)
        return db.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger' AND name IN (?, ?)"),
                         {kSQLiteGuardNames[0], kSQLiteGuardNames[1]})
                   .toInt()
               == 2;
    // One trigger covers both operations here. The visibility test leaves out a table of the same
    // name in a schema off the search path.
    return db
        .scalar(QStringLiteral("SELECT 1 FROM pg_trigger t JOIN pg_class c ON c.oid = t.tgrelid "
                               "WHERE t.tgname = ? AND c.relname = 'gl chart of accounts' AND pg_table_is_visible(c.oid)"),
                {kPgGuardName})
        .isValid();
}

void make(Database& db)
{
    for (const QString& sql : db.backend() == Backend::SQLite ? sqliteGuard() : postgresGuard())
        db.exec(sql);
}

} // namespace AccountGuard
