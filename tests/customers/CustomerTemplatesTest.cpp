// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The customer, project and setup list templates run end to end through the report engine.
#include "CustomersFixture.h"

#include "support/ShippedReports.h"

namespace {

// Seeds one customer, ship-to address, project and credit card, then expands the shipped list
// templates against that database and checks the text that comes out. A table of cases gives the
// template file, the texts it must show and those it must hide. The seeding has to come before the
// loop, because the cases share the same rows. Templates without a seeded value to look for are
// checked by their title.
class CustomerTemplatesTest : public CustomersTest {};

TEST_P(CustomerTemplatesTest, ListTemplatesShowTheCompanysRows)
{
    // An update count of 0 means there is no company row yet, so one is inserted; either way the
    // name ends up in the table.
    if (db().exec("UPDATE [SYS Company] SET [SYS COM Company Name] = 'Torvik Test Co'") == 0)
        db().exec("INSERT INTO [SYS Company] ([SYS COM ID], [SYS COM Company Name]) VALUES ('1', 'Torvik Test Co')");
    addCustomer("ACME", "Acme Ltd");
    // Without a WHERE clause this reaches only customers already stored, so it must follow
    // addCustomer. 123450 cents is the $1,234.50 expected below.
    db().exec("UPDATE [AR Customer] SET [AR CUST Financial Period 1] = ?", {Money::fromCents(123450).toVariant()});
    addShipTo("ACME", "DOCK", "Tromso");
    db().exec("INSERT INTO [PROJ Projects] ([PROJ ID], [PROJ Name]) VALUES ('P1', 'Bridge')");
    db().exec("INSERT INTO [LIST Credit Cards] ([LIST CC Name], [LIST CC Card No]) VALUES ('Visa', '4111111111111111')");
    const struct {
        const char* file;
        QStringList shows;
        // Texts that must be absent: the card list may show **** 1111 but not the full number.
        QStringList hides;
    } cases[] = {
        {"Customer_List_Detail.htm", {"Acme Ltd", "$1,234.50", "1 customers"}, {}},
        {"Customer_List_Summary.htm", {"ACME", "$1,234.50"}, {}},
        {"ShipTo_List.htm", {"DOCK", "Tromso"}, {}},
        {"Customer_Avery_5160.htm", {"Acme Ltd", "Oslo"}, {}},
        {"Customer_Avery_5161.htm", {"Acme Ltd"}, {}},
        {"Customer_Avery_5162.htm", {"Acme Ltd"}, {}},
        {"Project_List.htm", {"Bridge", "1 projects"}, {}},
        {"Company_Info.htm", {"Torvik Test Co"}, {}},
        {"Credit_Cards.htm", {"Visa", "**** 1111"}, {"4111111111111111"}},
        {"Payment_Terms.htm", {"Payment Terms"}, {}},
        {"Shipping_Methods.htm", {"Shipping Methods"}, {}},
        {"Tax_Authorities.htm", {"Tax Authorities"}, {}},
        {"Tax_Groups_Detail.htm", {"Tax Groups Detail"}, {}},
        {"Tax_Groups_Summary.htm", {"Tax Groups Summary"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        CapturedMessages messages;
        ShippedReports::Run run;
        // A fixed day keeps the output independent of when the test runs.
        run.today = QDate(2026, 6, 15);
        const QString main = ShippedReports::expand(db(), QString::fromLatin1(c.file), run);
        EXPECT_TRUE(messages.shown.isEmpty());
        ShippedReports::expectShows(main, c.shows, c.hides);
    }
}

TORVIK_ON_EVERY_BACKEND(CustomerTemplatesTest);

} // namespace
