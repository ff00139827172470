// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Which accounts of the chart are cash accounts: the one condition every list, total and refusal of a
// bank's account reads.
#include "LedgerFixture.h"
#include "posting/AccountBalances.h"
#include "posting/PaymentPosting.h"

#include <gtest/gtest.h>

class CashAccountsTest : public LedgerTest {};

TEST_P(CashAccountsTest, OnlyAnAccountTypedCashIsOne)
{
    // 110000 "Cash" and the heading 100000 come with the fixture's chart.
    struct Case {
        const char* account;
        QVariant type;
        bool cash;
    };
    const Case cases[] = {
        {"111000", QStringLiteral("Cash"), true},
        {"112000", QStringLiteral("cash"), false},
        {"113000", QStringLiteral("Cash "), false},
        {"114000", QStringLiteral("Other Current Assets"), false},
        {"115000", QVariant(), false},
    };
    for (const Case& c : cases)
        CompanyRows::addAccount(db(), QString::fromLatin1(c.account), QStringLiteral("Bank ") + QString::fromLatin1(c.account), c.type,
                                QStringLiteral("Debit"));

    QStringList listed;
    for (const QSqlRecord& r : db().rows(QStringLiteral("SELECT [GL COA Account No] FROM [GL Chart Of Accounts] WHERE %1 "
                                                        "ORDER BY [GL COA Account No]")
                                             .arg(AccountBalances::kCashAccount)))
        listed << r.value(0).toString();
    EXPECT_EQ(listed, QStringList({QStringLiteral("110000"), QStringLiteral("111000")}));

    // The refusal of a bank to pay from or deposit to asks the same: with a bank card each, only the
    // cash accounts pass.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.account);
        db().exec(QStringLiteral("INSERT INTO [BANK Accounts] ([BANK ACCT ID], [BANK ACCT Name]) VALUES (?, 'Bank')"),
                  {QString::fromLatin1(c.account)});
        const QString why = PaymentPosting::CashAccountRefusal(db(), QString::fromLatin1(c.account));
        EXPECT_EQ(why, c.cash ? QString() : QStringLiteral("Not a valid Cash Account!"));
    }
}

TORVIK_ON_EVERY_BACKEND(CashAccountsTest);
