// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "ledger/LedgerFixture.h"
#include "posting/GLPosting.h"

#include <QSqlRecord>
#include <QStringList>
#include <initializer_list>
#include <utility>

// A small chart laid out on the statements' account ranges, with eight posted entries in 2024, one
// entry that is not posted, beginning amounts and previous-year and budget figures:
//   cash 9,150 (+ petty cash 50, shown at a level the statements hide), receivables 2,800, inventory 800,
//   buildings 6,000, accumulated depreciation -100; payables 2,000, long-term debt 5,000; owner's equity
//   10,500; sales 3,000 less returns 200, cost of goods sold 1,200, depreciation 100, administration 300
//   (earnings 1,200). Previous year: cash 700, receivables 900, equity 700, sales 900. Budget: cash 3,000,
//   sales 4,000, administration 1,000.
class LedgerReportsTest : public LedgerTest {
protected:
    void SetUp() override
    {
        LedgerTest::SetUp();
        db().exec(QStringLiteral("DELETE FROM [GL Chart Of Accounts]"));
        struct A {
            const char *no, *name, *type, *balanceType;
            int level;
        };
        const A chart[] = {
            {"100000", "ASSETS", "Report Title", "N/A", 1},
            {"111000", "Cash", "Cash", "Debit", 3},
            {"111500", "Petty Cash", "Cash", "Debit", 7},
            {"131000", "Accounts Receivable", "Accounts Receivable", "Debit", 3},
            {"141000", "Inventory", "Inventory", "Debit", 3},
            {"161000", "Land", "Fixed Assets", "Debit", 3},
            {"162000", "Buildings", "Fixed Assets", "Debit", 3},
            {"169000", "Accumulated Depreciation", "Accum Depreciation", "Credit", 3},
            {"211000", "Accounts Payable", "Accounts Payable", "Credit", 3},
            {"261000", "Long-term Debt", "Long Term Liabilities", "Credit", 3},
            {"311000", "Owner's Equity", "Equity", "Credit", 3},
            {"401000", "Sales", "Sales", "Credit", 3},
            {"407000", "Sales Returns", "Sales", "Debit", 3},
            {"511000", "Cost of Goods Sold", "Cost of Goods Sold", "Debit", 3},
            {"531000", "Depreciation Expense", "Expense", "Debit", 3},
            {"533000", "General and Administrative", "Expense", "Debit", 3},
        };
        for (const A& a : chart) {
            addAccount(QString::fromLatin1(a.no), QString::fromLatin1(a.name), QString::fromLatin1(a.type),
                       QString::fromLatin1(a.balanceType));
            db().exec(QStringLiteral("UPDATE [GL Chart Of Accounts] SET [GL COA Reporting Level] = ? WHERE [GL COA Account No] = ?"),
                      {a.level, QString::fromLatin1(a.no)});
        }
        // An account without a type or level: listed by the trial balances, in no statement group.
        db().exec(QStringLiteral(
            "INSERT INTO [GL Chart Of Accounts] ([GL COA Account No], [GL COA Account Name]) VALUES ('900000', 'Suspense')"));

        setAmount("111000", "GL COA CY Beginning Amt", 500);
        setAmount("311000", "GL COA CY Beginning Amt", -500);
        setAmount("111000", "GL COA PY Period 1 Amt", 700);
        setAmount("311000", "GL COA PY Period 1 Amt", -700);
        setAmount("131000", "GL COA PY Period 2 Amt", 900);
        setAmount("401000", "GL COA PY Period 2 Amt", -900);
        setAmount("111000", "GL COA BUD Period 1 Amt", 3000);
        setAmount("401000", "GL COA BUD Period 1 Amt", -4000);
        setAmount("533000", "GL COA BUD Period 3 Amt", 1000);

        post("JE 1", QDate(2024, 1, 5), {{"111000", 10000}, {"311000", -10000}});
        post("JE 2", QDate(2024, 2, 10), {{"162000", 6000}, {"111000", -1000}, {"261000", -5000}});
        post("JE 3", QDate(2024, 3, 1), {{"141000", 2000}, {"211000", -2000}});
        post("JE 4", QDate(2024, 3, 15), {{"131000", 3000}, {"401000", -3000}, {"511000", 1200}, {"141000", -1200}});
        post("JE 5", QDate(2024, 4, 2), {{"407000", 200}, {"131000", -200}});
        post("JE 6", QDate(2024, 4, 30), {{"531000", 100}, {"169000", -100}});
        post("JE 7", QDate(2024, 5, 3), {{"533000", 300}, {"111000", -300}});
        post("JE 8", QDate(2024, 5, 4), {{"111500", 50}, {"111000", -50}});

        // An entry that was never posted: its line is in no report.
        const int open = db().insertReturning(QStringLiteral("INSERT INTO [GL Transaction] ([GL TRANS Document #], [GL TRANS Date], "
                                                             "[GL TRANS Posted YN]) VALUES ('JE 9', ?, 0) RETURNING [GL TRANS Number]"),
                                              {QDate(2024, 6, 1)})
                             .toInt();
        db().exec(QStringLiteral("INSERT INTO [GL Transaction Detail] ([GL TRANSD Number], [GL TRANSD Account], [GL TRANSD Debit Amount], "
                                 "[GL TRANSD Credit Amount]) VALUES (?, '111000', ?, 0)"),
                  {open, QVariant::fromValue(Money::fromWhole(999))});
    }

    void setAmount(const char* account, const char* column, qint64 whole)
    {
        db().exec(
            QStringLiteral("UPDATE [GL Chart Of Accounts] SET [%1] = ? WHERE [GL COA Account No] = ?").arg(QString::fromLatin1(column)),
            {QVariant::fromValue(Money::fromWhole(whole)), QString::fromLatin1(account)});
    }

    // Posts one entry; a positive amount is a debit, a negative one a credit.
    void post(const char* documentNo, const QDate& date, std::initializer_list<std::pair<const char*, qint64>> lines)
    {
        GLPosting p(GLPosting::Condense::None);
        for (const auto& [account, whole] : lines) {
            if (whole > 0)
                p.debit(QString::fromLatin1(account), Money::fromWhole(whole));
            else
                p.credit(QString::fromLatin1(account), Money::fromWhole(-whole));
        }
        GLPosting::Header h;
        h.documentNo = QString::fromLatin1(documentNo);
        h.type = QStringLiteral("General Journal");
        h.reference = QStringLiteral("Ref ") + h.documentNo;
        h.description = QStringLiteral("Entry ") + h.documentNo;
        h.systemGenerated = false;
        const GLPosting::Outcome o = p.post(db(), h, date);
        ASSERT_TRUE(o.ok) << o.message.toStdString();
    }

    // A figure as the tests write it: "-" for none, else the amount with two decimals.
    static QString fig(const QVariant& v) { return v.isNull() ? QStringLiteral("-") : Money::fromVariant(v).toPlainString(2); }

    // The statement's rows in reading order: "label|amount" or "label|amount|balance".
    QStringList statementRows(bool twoColumns)
    {
        QStringList out;
        for (const QSqlRecord& r :
             db().rows(QStringLiteral("SELECT [FieldName], [Amount], [Balance] FROM [rptBalanceSheet] ORDER BY [ID]"))) {
            QString s = r.value(0).toString() + QLatin1Char('|') + fig(r.value(1));
            if (twoColumns)
                s += QLatin1Char('|') + fig(r.value(2));
            out << s;
        }
        return out;
    }

    Money workBalance(const QString& table, const QString& column, const QString& account)
    {
        return Money::fromVariant(
            db().scalar(QStringLiteral("SELECT [%1] FROM [%2] WHERE [GL COA Account No] = ?").arg(column, table), {account}));
    }
};
