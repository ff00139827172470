// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "common/NoticeBox.h"
#include "companydata/CompanySettings.h"
#include "inventory/engine/Inventory_Module.h"
#include "ledger/engine/PeriodSettings.h"
#include "platform/db/Database.h"
#include "platform/db/Money.h"
#include "platform/db/Transaction.h"
#include "posting/LedgerMessages.h"
#include "support/CompanyRows.h"
#include "support/MessageScript.h"
#include "support/TestCompany.h"

#include <QDate>
#include <QSqlQuery>
#include <QSqlRecord>
#include <atomic>
#include <functional>
#include <stdexcept>
#include <thread>

inline Money usd(double amount)
{
    return Money::fromDouble(amount);
}

// A company with accounts, the monthly periods of 2024 and helpers to enter items, bills of materials,
// adjustments and productions, and to read back what a posting left.
class InventoryDocumentsTest : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        for (const char* no : {"1400", "4000", "5000", "5100", "6000"})
            CompanyRows::addAccount(db(), QString::fromLatin1(no), QStringLiteral("Account ") + QString::fromLatin1(no),
                                    QStringLiteral("Other Asset"), QStringLiteral("Debit"));
        using C = CompanySettings::Col;
        CompanyRows::setMonthlyPeriods(db(), 2024);
        setCompany(C::SalesCOGSAcct, QStringLiteral("5000"));
        setCompany(C::GLPostByDate, 0);
    }

    void setCompany(const QString& column, const QVariant& value) { CompanySettings::write(db(), column, value); }

    void addItem(const QString& id, double onHand = 0, Money average = {}, const QVariant& type = QStringLiteral("Stock"),
                 const QVariant& cogs = QVariant(), const QVariant& inventory = QStringLiteral("1400"))
    {
        db().exec(QStringLiteral("INSERT INTO [INV Items] ([INV ITEM Id], [INV ITEM Description], [INV ITEM Type], [INV ITEM Qty On Hand], "
                                 "[INV ITEM Average Cost], [INV ITEM Last Cost], [INV ITEM Sales Account], [INV ITEM Inventory Account], "
                                 "[INV ITEM Cost of Sales Account]) VALUES (?, ?, ?, ?, ?, ?, '4000', ?, ?)"),
                  {id, QStringLiteral("Item ") + id, type, onHand, average.toVariant(), average.toVariant(), inventory, cogs});
    }
    void addContent(const QString& parent, const QString& component, double qty)
    {
        db().exec(QStringLiteral("INSERT INTO [INV KIT Items] ([INV KIT Item ID], [INV KIT Sub Item ID], [INV KIT Qty]) VALUES (?, ?, ?)"),
                  {parent, component, qty});
    }

    int addAdjustment(const QString& type, bool toLedger, const QDate& date = QDate(2024, 3, 15),
                      const QString& ext = QStringLiteral("7031524"))
    {
        return db()
            .insertReturning(QStringLiteral("INSERT INTO [INV Adjustment] ([INV ADJ Ext Document No], [INV ADJ Date], [INV ADJ Type], "
                                            "[INV ADJ Reason], [INV ADJ Notes], [INV ADJ Posted YN], [INV ADJ Post To GL YN]) "
                                            "VALUES (?, ?, ?, 'Count', '-Created by ', 0, ?) RETURNING [INV ADJ Document No]"),
                             {ext, date, type, toLedger ? 1 : 0})
            .toInt();
    }
    void addAdjustmentLine(int doc, const QString& item, double qty, Money cost, const QString& account = QStringLiteral("6000"))
    {
        db().exec(QStringLiteral(
                      "INSERT INTO [INV Adjustment Detail] ([INV ADJD Document No], [INV ADJD Item ID], [INV ADJD Adjusted Qty], "
                      "[INV ADJD Cost], [INV ADJD Posting Account]) VALUES (?, ?, ?, ?, ?)"),
                  {doc, item, qty, cost.toVariant(), account});
    }

    int addProduction(const QDate& date = QDate(2024, 3, 15), const QString& ext = QStringLiteral("5031524"))
    {
        return db()
            .insertReturning(QStringLiteral("INSERT INTO [INV Production] ([INV PRO Ext Document No], [INV PRO Date], [INV PRO Type], "
                                            "[INV PRO Memo], [INV PRO Posted YN]) VALUES (?, ?, 'System', 'Build', 0) "
                                            "RETURNING [INV PRO Document No]"),
                             {ext, date})
            .toInt();
    }
    void addProductionLine(int doc, const QString& item, double qty, Money cost, Money extended)
    {
        db().exec(QStringLiteral("INSERT INTO [INV Production Detail] ([INV PROD Document No], [INV PROD Item ID], [INV PROD Quantity], "
                                 "[INV PROD Cost], [INV PROD Ext Cost]) VALUES (?, ?, ?, ?, ?)"),
                  {doc, item, qty, cost.toVariant(), extended.toVariant()});
    }

    struct Stock {
        double onHand;
        Money average;
        Money last;
        bool operator==(const Stock&) const = default;
    };
    Stock stock(const QString& id)
    {
        const QSqlRecord r = db().recordOf(QStringLiteral("SELECT [INV ITEM Qty On Hand], [INV ITEM Average Cost], [INV ITEM Last Cost] "
                                                          "FROM [INV Items] WHERE [INV ITEM Id] = ?"),
                                           {id});
        return {r.value(0).toDouble(), Money::fromVariant(r.value(1)), Money::fromVariant(r.value(2))};
    }
    qlonglong count(const QString& sql, const QVariantList& params = {}) { return db().scalar(sql, params).toLongLong(); }
    // How many writes a successful posting makes; what it wrote is taken back.
    template <class Post> int countWrites(const Post& post)
    {
        FaultSeam::arm(Inventory_Module::kPostingFaultPoint, {});
        {
            Transaction outer(db());
            EXPECT_TRUE(bool(post()));
        }
        const int writes = FaultSeam::lastWrite(Inventory_Module::kPostingFaultPoint);
        FaultSeam::disarm();
        return writes;
    }
    // Makes each write of the posting fail in turn: each time the posting answers no, says why, and
    // nothing has changed.
    template <class Post> void expectEveryFailureUndone(int writes, const Post& post)
    {
        const QString before = snapshot();
        for (int failAt = 1; failAt <= writes; ++failAt) {
            SCOPED_TRACE(failAt);
            FaultSeam::failAt(Inventory_Module::kPostingFaultPoint, failAt,
                              DbError(DbError::Kind::Other, QStringLiteral("injected failure")));
            MessageScript script;
            script.expect(QStringLiteral(
                              "The following unexpected error has occurred:\ninjected failure\n\nPlease check data and setup parameters."),
                          QStringLiteral("Error"));
            // The posting answers what went wrong; the window shows it.
            const auto outcome = post();
            EXPECT_FALSE(bool(outcome));
            NoticeBox::show(outcome.notices);
            script.verify();
            EXPECT_EQ(snapshot(), before);
        }
        FaultSeam::disarm();
    }

    // Closes the period as the periods window saves it, on the connection given (another workstation).
    static void closePeriod(Database& d, int period)
    {
        const PeriodSettings open = PeriodSettings::Load(d);
        PeriodSettings closed = open;
        closed.closed[size_t(period - 1)] = true;
        PeriodSettings::Save(d, open, closed);
    }
    bool periodClosed(int period) { return count(QStringLiteral("SELECT [SYS COM P%1 Closed] FROM [SYS Company]").arg(period)) != 0; }

    // Another workstation closes the period once the window's checks are done and the posting is about to
    // begin (write 0 of the postings' fault point): the posting is refused with the period's one message
    // and changes nothing.
    template <class Post> void expectRefusedByACloseAsItBegins(int period, const Post& post)
    {
        const QString before = snapshot();
        FaultSeam::arm(Inventory_Module::kPostingFaultPoint, [this, period](Database&, int writeNo) {
            if (writeNo == 0)
                closePeriod(*company_->openSecondConnection(), period);
        });
        MessageScript script;
        script.expect(LedgerMessages::kClosedPeriod, QStringLiteral("Post Invoice Error"));
        const Inventory_Module::PostingOutcome out = post();
        FaultSeam::disarm();
        EXPECT_FALSE(out);
        NoticeBox::show(out.notices);
        script.verify();
        EXPECT_TRUE(periodClosed(period));
        EXPECT_EQ(snapshot(), before);
    }

    // Another workstation saves the close of the period while the posting is in flight (at its first
    // write): the close waits until the posting has committed. Answers whether it waited, that is whether
    // it was seen blocked on a lock while the posting was still open (once the posting commits, the close
    // may end before this thread looks again, so its end proves nothing); the close has been saved when
    // this returns.
    template <class Post> bool closeWaitsForThePosting(int period, const Post& post)
    {
        // Watched from a connection of its own: a transaction sees the server's activity as it was at its start.
        const auto watcher = company_->openSecondConnection();
        std::atomic<bool> closed{false};
        bool waited = false;
        QString closeError;
        std::thread closer;
        FaultSeam::arm(Inventory_Module::kPostingFaultPoint, [&](Database&, int writeNo) {
            if (writeNo != 1)
                return;
            closer = std::thread([&] {
                try {
                    closePeriod(*company_->openSecondConnection(), period);
                } catch (const DbError& e) {
                    closeError = e.text();
                }
                closed = true;
            });
            // Until the close waits on the posting's hold (or has ended without waiting).
            while (!closed
                   && watcher->scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database() "
                                                     "AND wait_event_type = 'Lock'"))
                              .toInt()
                          == 0)
                std::this_thread::yield();
            waited = !closed;
        });
        const bool ok = bool(post());
        FaultSeam::disarm();
        if (closer.joinable())
            closer.join();
        EXPECT_TRUE(ok);
        EXPECT_EQ(closeError, QString());
        return waited;
    }

    // Everything a posting may change, as text, to compare before and after a refused posting.
    QString snapshot()
    {
        QStringList out;
        for (const char* sql :
             {"SELECT [INV ITEM Id], [INV ITEM Qty On Hand], [INV ITEM Average Cost], [INV ITEM Last Cost] FROM [INV Items] ORDER BY 1",
              "SELECT [GL COA Account No], [GL COA Account Balance], [GL COA CY Period 3 Amt] FROM [GL Chart Of Accounts] ORDER BY 1",
              "SELECT COUNT(*) FROM [GL Transaction]", "SELECT COUNT(*) FROM [GL Transaction Detail]", "SELECT COUNT(*) FROM [INV History]",
              "SELECT [INV ADJ Document No], [INV ADJ Posted YN] FROM [INV Adjustment] ORDER BY 1",
              "SELECT [INV PRO Document No], [INV PRO Posted YN] FROM [INV Production] ORDER BY 1"}) {
            QSqlQuery q = db().query(QString::fromLatin1(sql));
            while (q.next()) {
                QStringList row;
                for (int i = 0; i < q.record().count(); ++i)
                    row << q.value(i).toString();
                out << row.join(QLatin1Char('|'));
            }
        }
        return out.join(QLatin1Char('\n'));
    }
};
