// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The settings record: one place for the column names of [SYS Company], typed reads of its one row.
#include "support/TestCompany.h"

#include "companydata/CompanySettings.h"
#include "platform/db/DbError.h"

namespace {

using C = CompanySettings::Col;

class CompanySettingsTest : public CompanyTest {};

TEST_P(CompanySettingsTest, KnowsEveryColumnOfTheTable)
{
    QStringList table;
    for (const ColumnInfo& c : db().columns(CompanySettings::Table()))
        table << c.name.toLower();
    QStringList known;
    for (const QString& c : CompanySettings::Columns())
        known << c.toLower();
    table.sort();
    known.sort();
    EXPECT_EQ(known, table);
    EXPECT_EQ(CompanySettings::IdentityColumns().size(), 16);
}

TEST_P(CompanySettingsTest, ReadsTheRowTyped)
{
    EXPECT_FALSE(CompanySettings::read(db()).has_value());
    EXPECT_TRUE(CompanySettings::readOrEmpty(db()).isEmpty());
    EXPECT_EQ(CompanySettings::readOrEmpty(db()).salesAgeBy(), CompanySettings::AgeBy::InvoiceDate);

    // A column written to an empty table makes the row.
    CompanySettings::write(db(), C::SalesARAcct, QStringLiteral("1200"));
    CompanySettings::write(db(), C::MinimumBalance, QVariant::fromValue(Money::parse(QStringLiteral("12.34")).value()));
    CompanySettings::write(db(), C::MonthlyCharge, 1.5);
    CompanySettings::write(db(), C::SalesAcctDefault, 2);
    CompanySettings::write(db(), C::FinanceChargesYN, true);
    CompanySettings::write(db(), C::FiscalStartDate, QDate(2026, 1, 1));
    CompanySettings::write(db(), C::SalesFreightAcct, QStringLiteral(" "));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM [SYS Company]").toLongLong(), 1);

    const std::optional<CompanySettings> s = CompanySettings::read(db());
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(s->salesARAcct(), "1200");
    EXPECT_EQ(s->salesFreightAcct(), ""); // the one space of an empty box reads as empty
    EXPECT_EQ(s->minimumBalance(), Money::parse(QStringLiteral("12.34")).value());
    EXPECT_DOUBLE_EQ(s->monthlyChargePercent(), 1.5);
    EXPECT_EQ(s->salesAccountFrom(), CompanySettings::SalesAccountFrom::Item);
    EXPECT_TRUE(s->useFinanceCharges());
    EXPECT_FALSE(s->chargeInterest());
    EXPECT_EQ(s->fiscalStartDate(), QDate(2026, 1, 1));
    EXPECT_EQ(s->purchaseAgeBy(), CompanySettings::AgeBy::Unset);
    EXPECT_EQ(s->salesPeriod(4), 0);

    // Only the record's own columns can be written.
    EXPECT_THROW(CompanySettings::write(db(), QStringLiteral("SYS COM Sales AR Acct] = '1'; --"), 1), DbError);
    EXPECT_THROW(CompanySettings::write(db(), C::ID, QStringLiteral("X")), DbError);
}

} // namespace

TORVIK_ON_EVERY_BACKEND(CompanySettingsTest);
