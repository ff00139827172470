// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "support/CompanyRows.h"
#include "support/EmployeeTyping.h"
#include "support/MessageScript.h"
#include "support/TestCompany.h"
#include "support/UiDriver.h"

#include "platform/db/Clock.h"
#include "platform/db/Database.h"
#include "platform/db/Money.h"
#include "platform/ui/Forms.h"

#include <QLineEdit>
#include <QPushButton>
#include <optional>

// Amounts as the tests write them: "12.50" as money, and as a value to bind.
inline Money $(const char* text)
{
    return *Money::parse(QString::fromLatin1(text));
}
inline QVariant m(const char* text)
{
    return QVariant::fromValue($(text));
}

// A fresh company for each payroll test, today fixed at May 15, 2026. Any message a test does not
// script fails it; windows still open at the end are closed before the company goes.
class PayrollTest : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        Clock::setToday(QDate(2026, 5, 15));
        unexpected_.emplace();
    }
    void TearDown() override
    {
        Forms::closeAll();
        UiDriver::processDeferredDeletes();
        unexpected_.reset();
        Clock::setToday(std::nullopt);
        CompanyTest::TearDown();
    }

    // An employee with both rows.
    void addEmployee(const QString& id, const QString& name, const QString& payType = QStringLiteral("Salary"))
    {
        db().exec(QStringLiteral(
                      "INSERT INTO [EMP Employees] ([EMP ID], [EMP Name], [EMP City], [EMP Phone]) VALUES (?, ?, 'Oslo', '555')"),
                  {id, name});
        db().exec(QStringLiteral("INSERT INTO [Pyrl - Employee Data] ([EMP ID], [PAYTYPE], [PAYFREQUENCY], [DEPARTMENT]) "
                                 "VALUES (?, ?, 'Weekly', 'Office')"),
                  {id, payType});
    }
    // An ID typed into the employee window that no employee has, and Yes to the question whether to
    // create that employee.
    static void createTyped(QWidget* employees, const QString& id) { EXPECT_TRUE(EmployeeTyping::createTyped(employees, id)); }
    void addAccount(const QString& no, const QString& name, const QString& type = QStringLiteral("Expense"))
    {
        CompanyRows::addAccount(db(), no, name, type);
    }
    // The stored items of an employee: id -> ItemAmount in cents.
    QMap<QString, qlonglong> storedItems(const QString& employee)
    {
        QMap<QString, qlonglong> out;
        for (const QSqlRecord& r : db().rows(QStringLiteral("SELECT [PyrlItemID], [ItemAmount] FROM [Pyrl - Empl Payroll Items] "
                                                            "WHERE [EMP ID] = ? ORDER BY [PyrlItemID]"),
                                             {employee}))
            out[r.value(0).toString()] = Money::fromVariant(Database::fromDb(r.value(1), ColumnInfo::Kind::Money)).units() / 100;
        return out;
    }
    // From now on every change of a row of `table` fails in the database: as a full disk fails it, or
    // refused by the database for a reason of its own. dropFailingUpdates() ends it.
    void failUpdatesOf(const QString& table, bool diskFull)
    {
        ::failUpdatesOf(db(), table, diskFull ? UpdateFailure::DiskFull : UpdateFailure::Refused);
        failingTable_ = table;
    }
    void dropFailingUpdates() { ::dropFailingUpdates(db(), failingTable_); }
    qlonglong count(const QString& sql, const QVariantList& params = {}) { return db().scalar(sql, params).toLongLong(); }
    Money moneyOf(const QString& sql, const QVariantList& params = {})
    {
        return Money::fromVariant(Database::fromDb(db().scalar(sql, params), ColumnInfo::Kind::Money));
    }

    // Every message must be scripted; tests that expect some make a MessageScript of their own.
    std::optional<MessageScript> unexpected_;
    QString failingTable_;
};
