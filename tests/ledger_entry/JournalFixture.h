// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "../ledger/LedgerFixture.h"
#include "ledger/engine/GL_Entry_Module.h"

#include <QDate>

// The ledger company with monthly periods over the current year, so that entries dated today (as the
// journal entry window dates them) fall in an open period.
class JournalTest : public LedgerTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because openYear writes its periods into the company opened
        // there.
        LedgerTest::SetUp();
        openYear();
    }

    // Passes setPeriods the first day of each month and 31 December as the year's end, so period
    // numbers match month numbers: an entry dated 15 March falls in period 3. thisPeriod depends
    // on that match.
    void openYear(const std::set<int>& closed = {})
    {
        const int year = QDate::currentDate().year();
        QList<QDate> monthly;
        for (int m = 1; m <= 12; ++m)
            monthly << QDate(year, m, 1);
        setPeriods(monthly, QDate(year, 12, 31), closed);
    }
    static int thisPeriod() { return QDate::currentDate().month(); }

    // An unposted journal entry as the window saves one.
    int addEntry(const QString& documentNo, const QString& description = QStringLiteral("Office supplies"),
                 const QDate& date = QDate::currentDate())
    {
        // The INSERT names no posted flag, so the entry keeps the column's default until PostEntry
        // runs. RETURNING hands back the generated number, which addLine and the lookups below
        // take as their key.
        return db()
            .insertReturning(QStringLiteral("INSERT INTO [GL Transaction] ([GL TRANS Document #], [GL TRANS Type], "
                                            "[GL TRANS Date], [GL TRANS Reference], [GL TRANS Description]) "
                                            "VALUES (?, 'System', ?, '-Created by ', ?) RETURNING [GL TRANS Number]"),
                             {documentNo, date, description})
            .toInt();
    }
    void addLine(int entryNo, const QString& account, double debit, double credit, const QVariant& project = {})
    {
        // Without a project the bound value is a null QString variant, so the column holds NULL
        // and not an empty text; the reversal tests see it as P<null>.
        db().exec(QStringLiteral("INSERT INTO [GL Transaction Detail] ([GL TRANSD Number], [GL TRANSD Account], "
                                 "[GL TRANSD Debit Amount], [GL TRANSD Credit Amount], [GL TRANSD Project]) VALUES (?, ?, ?, ?, ?)"),
                  {entryNo, account, QVariant::fromValue(usd(debit)), QVariant::fromValue(usd(credit)),
                   project.isValid() ? project : QVariant(QMetaType::fromType<QString>())});
    }
    QVariant headerValue(int entryNo, const QString& column)
    {
        // A column name cannot be bound as a parameter, so it is spliced into the SQL text; pass
        // only fixed names. The entry number is bound.
        return db().scalar(QStringLiteral("SELECT [%1] FROM [GL Transaction] WHERE [GL TRANS Number] = ?").arg(column), {entryNo});
    }
    bool posted(int entryNo) { return DbValue::toFlag(headerValue(entryNo, QStringLiteral("GL TRANS Posted YN"))); }
    int lineCount(int entryNo)
    {
        // Zero can mean an entry without lines or no such entry, so check the header as well where
        // that matters.
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM [GL Transaction Detail] WHERE [GL TRANSD Number] = ?"), {entryNo}).toInt();
    }
};
