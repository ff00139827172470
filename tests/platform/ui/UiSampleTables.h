// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/db/Database.h"
#include "support/TestCompany.h"

// A small table of every kind of column the boxes and grids show, and a table of lines under it.
inline void createUiSampleTables(Database& db)
{
    // An insert that names only some columns gets 0 for the amount and the active flag, and null
    // for the date, rate, kind and note.
    db.execDdl(QStringLiteral("CREATE TABLE [UI Sample] ("
                              " [UI ID] INTEGER PRIMARY KEY AUTOINCREMENT,"
                              " [UI Name] VARCHAR(20) NOT NULL,"
                              " [UI Amount] BIGINT DEFAULT 0,"
                              " [UI Date] DATE,"
                              " [UI Active YN] SMALLINT DEFAULT 0,"
                              " [UI Rate] DOUBLE PRECISION,"
                              " [UI Kind] INTEGER,"
                              " [UI Note] VARCHAR(255))"));
    // Names are unique, so a test can look a row up by name alone, as stored() does.
    db.execDdl(QStringLiteral("CREATE UNIQUE INDEX [IX UI Sample Name] ON [UI Sample] ([UI Name])"));
    // Created second because it refers to [UI Sample]. Deleting a sample deletes its lines with
    // it.
    db.execDdl(QStringLiteral("CREATE TABLE [UI Sample Line] ("
                              " [UI Line ID] INTEGER PRIMARY KEY AUTOINCREMENT,"
                              " [UI ID] INTEGER NOT NULL REFERENCES [UI Sample] ([UI ID]) ON DELETE CASCADE,"
                              " [UI Line Text] VARCHAR(30))"));
}

// Runs once per backend on an empty company with the sample tables.
class UiCompanyTest : public CompanyTest {
protected:
    TestCompany::Schema schema() const override { return TestCompany::Schema::Empty; }
    void SetUp() override
    {
        CompanyTest::SetUp();
        createUiSampleTables(db());
    }

    // Returns the key the database gave the row, for use with addLine. The amount goes into the
    // BIGINT column as the raw integer, unscaled, and a name already used breaks the unique index.
    qlonglong addSample(const QString& name, qint64 amountUnits = 0)
    {
        return db()
            .insertReturning(QStringLiteral("INSERT INTO [UI Sample] ([UI Name], [UI Amount]) VALUES (?, ?) RETURNING [UI ID]"),
                             {name, QVariant::fromValue<qlonglong>(amountUnits)})
            .toLongLong();
    }
    // The sample id must be that of an existing row, since the column is a foreign key.
    void addLine(qlonglong sampleId, const QString& text)
    {
        db().exec(QStringLiteral("INSERT INTO [UI Sample Line] ([UI ID], [UI Line Text]) VALUES (?, ?)"), {sampleId, text});
    }
    int countOf(const QString& table = QStringLiteral("UI Sample"))
    {
        // A table name cannot be a bound value, so it is put into the text between brackets.
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(table)).toInt();
    }
    QVariant stored(const QString& column, const QString& name)
    {
        // The column is put into the text while the name is bound. At most one row can match.
        return db().scalar(QStringLiteral("SELECT [%1] FROM [UI Sample] WHERE [UI Name] = ?").arg(column), {name});
    }
};
