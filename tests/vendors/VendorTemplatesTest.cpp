// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The vendor list, label and 1099 templates run end to end through the report engine.
#include "VendorsFixture.h"

#include "support/ShippedReports.h"

namespace {

class VendorTemplatesTest : public VendorsTest {};

TEST_P(VendorTemplatesTest, ListLabelAnd1099TemplatesShowTheCompanysVendors)
{
    addVendor("ACME", "Acme Supply");
    addVendor("BETA", "Beta AS");
    db().exec("UPDATE [AP Vendor] SET [AP VEN Financial Period 1] = ?, [AP VEN 1099] = 1, [AP VEN Tax ID] = '12-345', "
              "[AP VEN Payments YTD] = ?, [AP VEN Remit Name] = 'Acme Finance', [AP VEN Remit City] = 'Oslo' WHERE [AP VEN ID] = 'ACME'",
              {Money::fromCents(123450).toVariant(), Money::fromWhole(600).toVariant()});
    const struct {
        const char* file;
        QStringList shows;
        QStringList hides;
    } cases[] = {
        {"Vendor_List_Detail.htm", {"Acme Supply", "Beta AS", "$1,234.50", "2 vendors"}, {}},
        {"Vendor_List_Summary.htm", {"ACME", "$1,234.50"}, {}},
        // Labels go to where the vendor is paid: the remit-to address where it has one.
        {"Vendor_Avery_5160.htm", {"Acme Finance", "Oslo", "Beta AS", "Bergen"}, {"Acme Supply"}},
        {"Vendor_Avery_5161.htm", {"Acme Finance"}, {}},
        {"Vendor_Avery_5162.htm", {"Acme Finance"}, {}},
        {"1099_report.htm", {"Acme Supply", "12-345", "$600.00", "1 vendors"}, {"Beta AS"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        CapturedMessages messages;
        ShippedReports::Run run;
        run.today = QDate(2026, 6, 15);
        const QString main = ShippedReports::expand(db(), QString::fromLatin1(c.file), run);
        EXPECT_TRUE(messages.shown.isEmpty());
        ShippedReports::expectShows(main, c.shows, c.hides);
    }
}

TORVIK_ON_EVERY_BACKEND(VendorTemplatesTest);

} // namespace
