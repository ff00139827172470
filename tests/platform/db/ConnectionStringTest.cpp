// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/db/ConnectionString.h"
#include "platform/db/DbError.h"

#include <gtest/gtest.h>

TEST(ConnectionString, ValuesThatLookLikeKeywordsCannotAddOne)
{
    const QString hostile[] = {
        QStringLiteral("pw;Initial Catalog=master"),
        QStringLiteral("a=b"),
        QStringLiteral("it's \"quoted\""),
        QStringLiteral("\"'both'\";x=y"),
        QStringLiteral(" padded "),
        QStringLiteral(""),
        QStringLiteral(";;;"),
    };
    for (const QString& value : hostile) {
        ConnectionString cs;
        cs.set(ConnKeys::Provider, QStringLiteral("PostgreSQL"));
        cs.set(ConnKeys::Password, value);
        cs.set(ConnKeys::InitialCatalog, QStringLiteral("books"));
        const ConnectionString back = ConnectionString::parse(cs.toString());
        EXPECT_EQ(back.value(ConnKeys::Password), value) << cs.toString().toStdString();
        EXPECT_EQ(back.value(ConnKeys::InitialCatalog), "books");
        EXPECT_EQ(back.toString(), cs.toString());
    }
}

TEST(ConnectionString, ParsesAdoFormsAndKeysIgnoreCase)
{
    const auto cs = ConnectionString::parse(QStringLiteral("provider=SQLite; data source = 'C:\\a;b.db' ;USER id=sa"));
    EXPECT_EQ(cs.value(ConnKeys::Provider), "SQLite");
    EXPECT_EQ(cs.value(ConnKeys::DataSource), "C:\\a;b.db");
    EXPECT_EQ(cs.value(ConnKeys::UserId), "sa");
    EXPECT_FALSE(cs.contains(ConnKeys::Password));
}

TEST(ConnectionString, MalformedTextIsRefused)
{
    EXPECT_THROW(ConnectionString::parse(QStringLiteral("Password=\"open")), DbError);
    EXPECT_THROW(ConnectionString::parse(QStringLiteral("Password=\"a\"b")), DbError);
}

TEST(ConnectionString, DisplayFormHidesThePassword)
{
    ConnectionString cs;
    cs.set(ConnKeys::UserId, QStringLiteral("bob"));
    cs.set(ConnKeys::Password, QStringLiteral("s3cret"));
    EXPECT_FALSE(cs.toDisplayString().contains(QStringLiteral("s3cret")));
    EXPECT_TRUE(cs.toString().contains(QStringLiteral("s3cret")));
}
