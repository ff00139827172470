// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/db/Database.h"
#include "platform/db/DbError.h"

#include <functional>
#include <gtest/gtest.h>

// Two small related tables the data-layer tests work on.
inline void createSampleTables(Database& db)
{
    // Comes before the line table, whose foreign key refers to this one. Keep test names within 20
    // characters: PostgreSQL refuses a longer one, while SQLite does not enforce the length.
    db.execDdl(QStringLiteral("CREATE TABLE [Torvik Sample] ("
                              " [Sample ID] INTEGER PRIMARY KEY AUTOINCREMENT,"
                              " [Sample Name] VARCHAR(20) NOT NULL,"
                              " [Sample Amount] BIGINT DEFAULT 0,"
                              " [Sample Rate] DOUBLE PRECISION,"
                              " [Sample Date] DATE,"
                              " [Sample Active YN] SMALLINT DEFAULT 0,"
                              " [Sample Note] VARCHAR(255))"));
    // Makes a repeated name fail as a unique violation, so each sample in a test needs its own
    // name.
    db.execDdl(QStringLiteral("CREATE UNIQUE INDEX [IX Torvik Sample Name] ON [Torvik Sample] ([Sample Name])"));
    // A line must name an existing sample, and goes with it when the sample is deleted.
    db.execDdl(QStringLiteral("CREATE TABLE [Torvik Sample Line] ("
                              " [Line ID] INTEGER PRIMARY KEY AUTOINCREMENT,"
                              " [Sample ID] INTEGER NOT NULL REFERENCES [Torvik Sample] ([Sample ID]) ON DELETE CASCADE,"
                              " [Line Text] VARCHAR(50),"
                              " [Line Amount] BIGINT DEFAULT 0)"));
}

// The amount is the stored count of ten-thousandths, not currency units: 12500 stands for 1.25.
inline void insertSample(Database& db, const QString& name, qint64 amountUnits = 0)
{
    db.exec(QStringLiteral("INSERT INTO [Torvik Sample] ([Sample Name], [Sample Amount]) VALUES (?, ?)"),
            {name, QVariant::fromValue<qlonglong>(amountUnits)});
}

inline QString sampleNameInDb(Database& db, const QVariant& id)
{
    return db.scalar(QStringLiteral("SELECT [Sample Name] FROM [Torvik Sample] WHERE [Sample ID] = ?"), {id}).toString();
}

// The kind of the DbError the call throws; a test failure when it throws none.
inline DbError::Kind dbErrorKindOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const DbError& e) {
        return e.kind();
    }
    // ADD_FAILURE records the failure without leaving the function, so a value must still be
    // returned; a test that expects Other fails all the same.
    ADD_FAILURE() << "no DbError";
    return DbError::Kind::Other;
}
