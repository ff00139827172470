// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
// An employee's payroll item list: loaded from the catalogue or the employee's stored items, merged with
// new catalogue items, stored under its own employee only, all or nothing, private to its window.
#include "PayrollFixture.h"

#include "payroll/EmployeeItemList.h"
#include "platform/db/DbError.h"

// These tests load an EmployeeItemList, change its rows by SQL as the grid would, save it and
// compare what the employee then has stored. The list is a work table of its own: loadEmployee
// fills it for one employee, mergeCatalogue adds new catalogue items to it, and save writes the
// applied rows back under that employee. Nothing reaches the stored items before save, so the
// checks on `applies` look at the list and those on `storedItems` at the result.
class EmployeeItemListTest : public PayrollTest {
protected:
    QString table(const EmployeeItemList& l) { return db().dialect().quoteIdentifier(l.table()); }
    // Sets both columns at once, the amount in cents. Leaving the amount out therefore sets it to
    // zero.
    void apply(const EmployeeItemList& l, const QString& item, const QVariant& on, qlonglong amountCents = 0)
    {
        db().exec(QStringLiteral("UPDATE %1 SET [ApplyItem] = ?, [ItemAmount] = ? WHERE [PyrlItemID] = ?").arg(table(l)),
                  {on, QVariant::fromValue(Money::fromCents(amountCents)), item});
    }
    // item -> Apply as the grid shows it ("Yes", "No", "N/A").
    QMap<QString, QString> applies(const EmployeeItemList& l)
    {
        // Null has to be tested before the number, because a null read as an integer is 0 and
        // would pass for "No". "N/A" marks an item that is new to the employee and not yet decided
        // on.
        QMap<QString, QString> out;
        for (const QSqlRecord& r : db().rows(QStringLiteral("SELECT [PyrlItemID], [ApplyItem] FROM %1").arg(table(l))))
            out[r.value(0).toString()] = r.value(1).isNull()  ? QStringLiteral("N/A")
                                         : r.value(1).toInt() ? QStringLiteral("Yes")
                                                              : QStringLiteral("No");
        return out;
    }
};

TEST_P(EmployeeItemListTest, AnEmployeeWithoutItemsGetsTheCatalogueAndStoresOnlyWhatApplies)
{
    addEmployee(QStringLiteral("E1"), QStringLiteral("Ann"));
    EmployeeItemList list(db(), EmployeeItemList::Owner::EmployeeSetup);
    list.loadEmployee(QStringLiteral("E1"));
    EXPECT_EQ(applies(list).size(), 6);
    EXPECT_EQ(applies(list).value(QStringLiteral("Tips")), QStringLiteral("No"));
    // The rows carry the employee even when they come from the catalogue, so all six are already
    // E1's before the first save.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE [EMP ID] = 'E1'").arg(table(list))), 6);
    apply(list, QStringLiteral("Tips"), 1, 1250);
    apply(list, QStringLiteral("401k"), 1, 5000);
    list.save();
    // Only the two applied items are stored. The four left at "No" are not.
    EXPECT_EQ(storedItems(QStringLiteral("E1")), (QMap<QString, qlonglong>{{"401k", 5000}, {"Tips", 1250}}));

    // An item set to No goes with its amounts.
    apply(list, QStringLiteral("Tips"), 0, 1250);
    // The row still holds 12.50, so it is the "No" that decides. Saving also removes the Tips
    // stored before.
    list.save();
    EXPECT_EQ(storedItems(QStringLiteral("E1")), (QMap<QString, qlonglong>{{"401k", 5000}}));
}

TEST_P(EmployeeItemListTest, StoredItemsMeetTheCatalogueOfToday)
{
    addEmployee(QStringLiteral("E1"), QStringLiteral("Ann"));
    {
        EmployeeItemList list(db(), EmployeeItemList::Owner::EmployeeSetup);
        list.loadEmployee(QStringLiteral("E1"));
        apply(list, QStringLiteral("Tips"), 1, 700);
        apply(list, QStringLiteral("StateTax"), 1, 300);
        list.save();
    }
    // Description and amount both change in the catalogue. The list must take the new description
    // but keep the employee's own 7.00.
    db().exec(
        QStringLiteral("UPDATE [Pyrl - Payroll Items] SET [Description] = 'Tips reported', [ItemAmount] = 99 WHERE [PyrlItemID] = 'Tips'"));
    db().exec(QStringLiteral("DELETE FROM [Pyrl - Payroll Items] WHERE [PyrlItemID] = 'StateTax'"));
    // The new item has a default, an employer part and a second account in the catalogue, so the
    // nulls checked below come from the merge and not from empty source columns.
    db().exec(QStringLiteral("INSERT INTO [Pyrl - Payroll Items] ([PyrlItemID], [Description], [Type], [Basis], [Account], [Default], "
                             "[EmployerYN], [Account2]) VALUES ('Bonus', 'Bonus', 'Addition', 'Gross', '700000', 'Other', 1, '600000')"));

    EmployeeItemList list(db(), EmployeeItemList::Owner::EmployeeSetup);
    list.loadEmployee(QStringLiteral("E1"));
    const auto a = applies(list);
    EXPECT_EQ(a.value(QStringLiteral("Tips")), QStringLiteral("Yes"));
    EXPECT_EQ(a.value(QStringLiteral("StateTax")), QStringLiteral("Yes")); // gone from the catalogue, kept here
    EXPECT_EQ(a.value(QStringLiteral("Bonus")), QStringLiteral("N/A"));
    EXPECT_EQ(a.size(), 7); // the six of the catalogue less StateTax, Bonus, and StateTax kept
    const QSqlRecord tips = db().rows(QStringLiteral("SELECT * FROM %1 WHERE [PyrlItemID] = 'Tips'").arg(table(list))).first();
    EXPECT_EQ(tips.value(QStringLiteral("Description")).toString(), QStringLiteral("Tips reported"));
    EXPECT_EQ(Money::fromVariant(Database::fromDb(tips.value(QStringLiteral("ItemAmount")), ColumnInfo::Kind::Money)),
              Money::fromCents(700));
    // A new item comes without its employer part, accounts or tracking.
    const QSqlRecord bonus = db().rows(QStringLiteral("SELECT * FROM %1 WHERE [PyrlItemID] = 'Bonus'").arg(table(list))).first();
    EXPECT_TRUE(bonus.value(QStringLiteral("Default")).isNull());
    EXPECT_TRUE(bonus.value(QStringLiteral("EmployerYN")).isNull());
    EXPECT_TRUE(bonus.value(QStringLiteral("Account2")).isNull());
    EXPECT_EQ(bonus.value(QStringLiteral("Account")).toString(), QStringLiteral("700000"));
}

// Create Payroll: new catalogue items join the shown employee's list, whose own amounts stay.
TEST_P(EmployeeItemListTest, MergingTheCatalogueKeepsTheEmployeesAmounts)
{
    addEmployee(QStringLiteral("E1"), QStringLiteral("Ann"));
    EmployeeItemList list(db(), EmployeeItemList::Owner::EmployeeSetup);
    list.loadEmployee(QStringLiteral("E1"));
    apply(list, QStringLiteral("401k"), 1, 4200);
    db().exec(QStringLiteral("INSERT INTO [Pyrl - Payroll Items] ([PyrlItemID], [Description], [Type], [Basis], [Account]) "
                             "VALUES ('Dental', 'Dental plan', 'Deduction', 'Gross', '241700')"));
    // The 42.00 has not been saved yet and exists only in the list, so the merge must add to the
    // list in place and not load it again.
    list.mergeCatalogue();
    EXPECT_EQ(applies(list).value(QStringLiteral("401k")), QStringLiteral("Yes"));
    EXPECT_EQ(applies(list).value(QStringLiteral("Dental")), QStringLiteral("N/A"));
    list.save();
    // Dental is still undecided and is not stored.
    EXPECT_EQ(storedItems(QStringLiteral("E1")), (QMap<QString, qlonglong>{{"401k", 4200}}));
}

TEST_P(EmployeeItemListTest, ListsArePrivateToTheirWindowAndWorkstation)
{
    addEmployee(QStringLiteral("E1"), QStringLiteral("Ann"));
    addEmployee(QStringLiteral("E2"), QStringLiteral("Bea"));
    EmployeeItemList setup(db(), EmployeeItemList::Owner::EmployeeSetup);
    EmployeeItemList check(db(), EmployeeItemList::Owner::ManualCheck);
    setup.loadEmployee(QStringLiteral("E1"));
    apply(setup, QStringLiteral("Tips"), 1, 100);
    // Filling and emptying the manual check's list on the same connection must leave the setup
    // window's list alone.
    check.loadCatalogue();
    check.clear();
    EXPECT_EQ(applies(setup).value(QStringLiteral("Tips")), QStringLiteral("Yes"));

    auto other = company_->openSecondConnection();
    // The same owner on a second connection. Loading and saving E2 there must neither replace the
    // rows of E1 here nor change which employee they are saved under.
    EmployeeItemList elsewhere(*other, EmployeeItemList::Owner::EmployeeSetup);
    elsewhere.loadEmployee(QStringLiteral("E2"));
    elsewhere.save();
    EXPECT_EQ(applies(setup).size(), 6);
    setup.save();
    EXPECT_EQ(storedItems(QStringLiteral("E1")), (QMap<QString, qlonglong>{{"Tips", 100}}));
    EXPECT_TRUE(storedItems(QStringLiteral("E2")).isEmpty());
}

TEST_P(EmployeeItemListTest, AListOfNoEmployeeIsNeverStored)
{
    EmployeeItemList list(db(), EmployeeItemList::Owner::EmployeeSetup);
    list.loadCatalogue();
    // Every item is set to apply, so the lack of an employee is the only reason left for storing
    // nothing.
    db().exec(QStringLiteral("UPDATE %1 SET [ApplyItem] = 1").arg(table(list)));
    list.save();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Pyrl - Empl Payroll Items]")), 0);
}

// A store that fails half-way leaves the employee's stored items as they were.
TEST_P(EmployeeItemListTest, StoringIsAllOrNothing)
{
    addEmployee(QStringLiteral("E1"), QStringLiteral("Ann"));
    EmployeeItemList list(db(), EmployeeItemList::Owner::EmployeeSetup);
    list.loadEmployee(QStringLiteral("E1"));
    apply(list, QStringLiteral("Tips"), 1, 500);
    // The stored state that the failed save must leave behind.
    list.save();
    // The stored table refuses one of the list's rows.
    if (GetParam() == Backend::SQLite)
        db().execDdl(QStringLiteral("ALTER TABLE [Pyrl - Empl Payroll Items] ADD COLUMN [Extra] INTEGER"));
    else
        db().exec(QStringLiteral("ALTER TABLE [Pyrl - Empl Payroll Items] ADD CONSTRAINT no401k CHECK ([PyrlItemID] <> '401k')"));
    // The table was altered behind the back of what the connection remembers about it, so that is
    // dropped before the next save.
    db().forgetCatalog();
    apply(list, QStringLiteral("401k"), 1, 900);
    EXPECT_THROW(list.save(), DbError);
    // Tips at 5.00 is still there and 401k is not, so neither the removal of old rows nor part of
    // the new ones was kept.
    EXPECT_EQ(storedItems(QStringLiteral("E1")), (QMap<QString, qlonglong>{{"Tips", 500}}));
}

// Runs each TEST_P above once per backend.
TORVIK_ON_EVERY_BACKEND(EmployeeItemListTest);
