// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The setup windows and a text stored as one blank by an older save: the box shows it empty, what is
// typed into it is stored as typed, without the blank, and a box left empty on a new row is stored empty.
#include "SetupFixture.h"

#include "companydata/CompanySettings.h"
#include "setup/frm_LIST_Credit_Cards.h"
#include "setup/frm_LIST_Employee_Types.h"
#include "setup/frm_LIST_Payment_Terms.h"
#include "setup/frm_LIST_Project_Types.h"
#include "setup/frm_SYS_Setup_Company.h"

#include <QTest>
#include <functional>

namespace {

using C = CompanySettings::Col;

class StoredBlanksTest : public SetupFormTest {
protected:
    QString stored(const QString& sql) { return db().scalar(sql).toString(); }
};

TEST_P(StoredBlanksTest, AStoredBlankReadsEmptyAndWhatIsTypedIsStoredWithoutIt)
{
    struct Window {
        const char* name;
        const char* rowSql; // a row whose text column holds one blank
        std::function<RecordForm*()> open;
        int box;
        const char* storedSql; // that column of that row
    };
    const Window windows[] = {
        {"Credit Cards",
         "INSERT INTO [LIST Credit Cards] ([LIST Account Number], [LIST CC Name], [LIST CC Cardholder]) VALUES ('1000', 'Visa', ' ')",
         [this]() -> RecordForm* { return open<frm_LIST_Credit_Cards>(); }, 1,
         "SELECT [LIST CC Cardholder] FROM [LIST Credit Cards] WHERE [LIST CC Name] = 'Visa'"},
        {"Employee Types", "INSERT INTO [LIST Employee Types] ([LIST EMPLOYEE Types], [LIST EMPLOYEE Description]) VALUES ('FT', ' ')",
         [this]() -> RecordForm* { return open<frm_LIST_Employee_Types>(); }, 1,
         "SELECT [LIST EMPLOYEE Description] FROM [LIST Employee Types] WHERE [LIST EMPLOYEE Types] = 'FT'"},
        {"Project Types", "INSERT INTO [LIST Project Types] ([LIST PROJECT Types], [LIST PROJECT Description]) VALUES ('T1', ' ')",
         [this]() -> RecordForm* { return open<frm_LIST_Project_Types>(); }, 1,
         "SELECT [LIST PROJECT Description] FROM [LIST Project Types] WHERE [LIST PROJECT Types] = 'T1'"},
        {"Payment Terms", "INSERT INTO [LIST Payment Terms] ([LIST PAY Description]) VALUES (' ')",
         [this]() -> RecordForm* { return open<frm_LIST_Payment_Terms>(); }, 0, "SELECT [LIST PAY Description] FROM [LIST Payment Terms]"},
        {"Company", nullptr, [this]() -> RecordForm* { return open<frm_SYS_Setup_Company>(); }, 3,
         "SELECT [SYS COM Address 2] FROM [SYS Company]"},
    };
    CompanySettings::write(db(), C::CompanyName, QStringLiteral("Northwind"));
    CompanySettings::write(db(), C::Address2, QStringLiteral(" "));
    for (const Window& w : windows) {
        SCOPED_TRACE(w.name);
        if (w.rowSql)
            db().exec(QString::fromLatin1(w.rowSql));
        RecordForm* f = w.open();
        ASSERT_TRUE(f);
        QWidget* box = f->txtFields(w.box);
        ASSERT_TRUE(box);
        EXPECT_EQ(UiDriver::textOf(f, QStringLiteral("txtFields(%1)").arg(w.box)), QString());
        // Typed as a user types, into the box as it shows.
        box->setFocus();
        QTest::keyClicks(box, QStringLiteral("Typed"));
        click(f, "cmdUpdate");
        EXPECT_EQ(stored(QString::fromLatin1(w.storedSql)), QStringLiteral("Typed"));
        closeForm(f);
    }
}

} // namespace

TORVIK_ON_EVERY_BACKEND(StoredBlanksTest);
