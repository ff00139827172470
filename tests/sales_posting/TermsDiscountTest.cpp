// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "SalesPostingFixture.h"
#include "sales/engine/Sales_Module.h"

// The early-payment discount of a document's terms on a payment date.
class TermsDiscountTest : public SalesPostingTest {
protected:
    // Net days stay at 30 in each row because the cases depend on the percent and the discount
    // days. Both are variants, so a row can also leave its days null.
    void addTerms(const QString& description, const QVariant& percent, const QVariant& days)
    {
        insert(QStringLiteral("LIST Payment Terms"), {{"LIST PAY Description", description},
                                                      {"LIST PAY Net Days", 30},
                                                      {"LIST PAY Discount", percent},
                                                      {"LIST PAY Discount Days", days}});
    }
    // The running number gives each document its own name (T1, T2 and so on). The default date of
    // March 1 is the day from which the cases below count discount days.
    int document(const QVariant& terms, double total, const QDate& date = QDate(2024, 3, 1))
    {
        return addDocument(QStringLiteral("Invoice"), QStringLiteral("T%1").arg(++n_),
                           {{"AR SALE Payment Terms", terms}, {"AR SALE Total", money(total)}, {"AR SALE Date", date}});
    }
    int n_ = 0;
};

TEST_P(TermsDiscountTest, DiscountByTermsAndPaymentDate)
{
    addTerms(QStringLiteral("2% 10 Net 30"), 2, 10);
    addTerms(QStringLiteral("Same day"), 2, 0);
    addTerms(QStringLiteral("Net 30"), 0, 10);
    addTerms(QStringLiteral("No days"), 2, QVariant());
    // This row serves the document without terms, which is matched to the description "0": 1% of
    // 500 gives 5.00 on March 2, within five days.
    addTerms(QStringLiteral("0"), 1, 5);
    addTerms(QStringLiteral("1.5% 10 Net 30"), 1.5, 10);
    // Today must lie within ten days of March 1, because the cases with a null, empty or
    // unreadable payment date fall back to it and expect the full 10.00.
    SalesPosting::setToday(QDate(2024, 3, 5));
    const int inv = document(QStringLiteral("2% 10 Net 30"), 500);
    const int small = document(QStringLiteral("2% 10 Net 30"), 123.45);
    const int sameDay = document(QStringLiteral("Same day"), 500);
    const int net = document(QStringLiteral("Net 30"), 500);
    const int noDays = document(QStringLiteral("No days"), 500);
    const int none = document(QVariant(), 500);
    const int renamed = document(QStringLiteral("2% 15"), 500);
    // 1.5% of 0.33 is 0.00495. Held to four decimals it becomes 0.0050, which rounds up to 0.01;
    // rounding straight to cents would give 0.00.
    const int third = document(QStringLiteral("1.5% 10 Net 30"), 0.33);

    struct Case {
        const char* name;
        int doc;
        QVariant paid;
        double discount;
    };
    // The window includes its last day: March 1 plus 10 days is March 11, so 2% of 500 gives 10.00
    // then and nothing on March 12. A payment dated before the document still earns the discount.
    const QList<Case> cases{
        {"the last discount day", inv, QDate(2024, 3, 11), 10.00},
        {"a day late", inv, QDate(2024, 3, 12), 0},
        {"before the document date", inv, QDate(2024, 2, 28), 10.00},
        {"a date text", inv, QStringLiteral("03/11/2024"), 10.00},
        {"a date and time", inv, QDateTime(QDate(2024, 3, 11), QTime(23, 59)), 10.00},
        {"no date: today", inv, QVariant(), 10.00},
        {"empty text: today", inv, QStringLiteral(""), 10.00},
        {"not a date: today", inv, QStringLiteral("soon"), 10.00},
        {"rounded to cents", small, QDate(2024, 3, 5), 2.47},
        {"discount days 0, same day", sameDay, QDate(2024, 3, 1), 10.00},
        {"discount days 0, next day", sameDay, QDate(2024, 3, 2), 0},
        {"empty days count as 0", noDays, QDate(2024, 3, 2), 0},
        {"no discount percent", net, QDate(2024, 3, 2), 0},
        {"no terms: the terms described \"0\"", none, QDate(2024, 3, 2), 5.00},
        {"terms that no row describes", renamed, QDate(2024, 3, 2), 0},
        {"no such document", 99999, QDate(2024, 3, 2), 0},
        {"1.5% of 0.33: 0.0050 held, a cent", third, QDate(2024, 3, 2), 0.01},
    };
    // Both functions must give the same amount for each row, so a change to one has to keep the
    // other in step.
    for (const Case& c : cases) {
        EXPECT_EQ(Sales_Module::GetARInvoiceDiscount(c.doc, c.paid), usd(c.discount)) << c.name;
        EXPECT_EQ(Sales_Module::GetTermsDiscount(c.doc, c.paid), usd(c.discount)) << c.name;
    }
}

TORVIK_ON_EVERY_BACKEND(TermsDiscountTest);
