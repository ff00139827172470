// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "SalesFixture.h"
#include "sales/frm_AR_Sales_Entry.h"
#include "sales/frm_AR_Sales_Memo_Entry.h"
#include "support/MessageScript.h"
#include "support/UiDriver.h"

#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>

using UiDriver::click;
using UiDriver::textOf;

// More documents than the window reads a page of, invoices and sales memos mixed in one table: each
// window counts, walks and finds its own kind alone, in the order they were made.
class SalesPagedWindowTest : public SalesTest {
protected:
    static constexpr int kInvoices = 130;
    static constexpr int kMemoEvery = 10;
    void SetUp() override
    {
        SalesTest::SetUp();
        for (int i = 1; i <= kInvoices; ++i) {
            addDocument(QStringLiteral("Invoice"), QStringLiteral("I%1").arg(i, 3, 10, QLatin1Char('0')));
            if (i % kMemoEvery == 0)
                addDocument(QStringLiteral("Sales Memo"), QStringLiteral("M%1").arg(i / kMemoEvery));
        }
    }
    void TearDown() override
    {
        UiDriver::discardWindow(form);
        SalesTest::TearDown();
    }
    QPushButton* button(const char* name) { return form->button(QString::fromLatin1(name)); }
    QString text(const char* name) { return textOf(form.get(), QString::fromLatin1(name)); }
    QString number() { return text("txtFields(12)"); }

    std::unique_ptr<SalesDocumentForm> form;
};

TEST_P(SalesPagedWindowTest, TheInvoiceWindowHasTheInvoicesAloneInTheirOrder)
{
    MessageScript script;
    UiDriver::openWindow<frm_AR_Sales_Entry>(form);
    EXPECT_EQ(text("lblStatus"), QStringLiteral("Record: 1 of 130"));
    EXPECT_EQ(number(), QStringLiteral("I001"));
    click(button("cmdLast"));
    EXPECT_EQ(text("lblStatus"), QStringLiteral("Record: 130 of 130"));
    EXPECT_EQ(number(), QStringLiteral("I130"));
    click(button("cmdPrevious"));
    EXPECT_EQ(number(), QStringLiteral("I129"));
    EXPECT_TRUE(form->proslijedi(QStringLiteral("I057")));
    EXPECT_EQ(text("lblStatus"), QStringLiteral("Record: 57 of 130"));
    EXPECT_TRUE(form->proslijedi(QStringLiteral("I120")));
    EXPECT_EQ(text("lblStatus"), QStringLiteral("Record: 120 of 130"));
    click(button("cmdNext"));
    EXPECT_EQ(number(), QStringLiteral("I121"));
    script.expect(QStringLiteral("There is no Invoice with the number M3."), QStringLiteral("Information"));
    EXPECT_FALSE(form->proslijedi(QStringLiteral("M3")));
    script.verify();
}

TEST_P(SalesPagedWindowTest, TheMemoWindowHasTheMemosAlone)
{
    MessageScript script;
    UiDriver::openWindow<frm_AR_Sales_Memo_Entry>(form);
    EXPECT_EQ(text("lblStatus"), QStringLiteral("Record: 1 of 13"));
    EXPECT_EQ(number(), QStringLiteral("M1"));
    click(button("cmdLast"));
    EXPECT_EQ(number(), QStringLiteral("M13"));
}

TORVIK_ON_EVERY_BACKEND(SalesPagedWindowTest);
