// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "BankFixture.h"

#include "banking/frm_Bank_Transaction.h"
#include "common/DocumentForm.h"
#include "platform/db/DocumentVersions.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Messages.h"
#include "support/UiDriver.h"

#include <QCoreApplication>
#include <QSqlRecord>

namespace {

using Pressed = DocumentForm::Pressed;

struct BankKind {
    const char* name;
    QString type;
    QString bank2;
    bool slip = false;
};

QList<BankKind> bankKinds()
{
    return {
        {"withdrawal", BankTypes::Withdrawal, QStringLiteral("4900")},
        {"deposit", BankTypes::Deposit, QStringLiteral("4900")},
        {"transfer", BankTypes::TransferFrom, QStringLiteral("1020")},
        {"deposit slip", QStringLiteral("Deposit Slip"), QStringLiteral("1200"), true},
    };
}

enum class DeskB { ChangesTheHeader, ChangesALine, Deletes, Posts };
enum class DeskA { Posts, Saves, UpdatesNothingTyped };

const char* nameOf(DeskB b)
{
    switch (b) {
    case DeskB::ChangesTheHeader: return "B changes the header";
    case DeskB::ChangesALine: return "B changes a line";
    case DeskB::Deletes: return "B deletes it";
    case DeskB::Posts: return "B posts it";
    }
    return "";
}

const char* nameOf(DeskA a)
{
    switch (a) {
    case DeskA::Posts: return "A posts";
    case DeskA::Saves: return "A saves";
    case DeskA::UpdatesNothingTyped: return "A presses Update with nothing typed";
    }
    return "";
}

const QString kTypedAtA = QStringLiteral("Typed at desk A");

// Two desks on one company. Desk A's Bank Transaction window shows a stored withdrawal, deposit,
// transfer or deposit slip; desk B changes it (a slip's receipts are its lines), deletes it or posts it;
// desk A then presses Post (a slip's Save) or Update. Every kind refuses in the words of what was
// pressed, posts and stores nothing, and shows the transactions as stored. Update with nothing typed
// stores nothing either way: it says once that the transaction was deleted or posted there, and shows
// one changed there as it is stored.
class BankChangedElsewhereTest : public BankTest {
protected:
    void SetUp() override
    {
        BankTest::SetUp();
        addAccount(QStringLiteral("1200"), QStringLiteral("Other Asset"), QStringLiteral("Undeposited Funds"));
        db().exec(QStringLiteral("INSERT INTO [AR Payment Header] ([AR PAY Customer No], [AR PAY Check No], [AR PAY Transaction Date], "
                                 "[AR PAY Amount], [AR PAY Type], [AR PAY Posted YN], [AR PAY Bank Account]) "
                                 "VALUES ('C1', '101', ?, ?, 'Payment', 1, '1200')"),
                  {QDate(2024, 3, 1), QVariant::fromValue(Money::fromWhole(40))});
        previous_ = Messages::setHandler([this](const Messages::Message& m) {
            shown << m.text;
            return m.buttons == Messages::Buttons::YesNo ? Messages::Answer::Yes : Messages::Answer::Ok;
        });
    }
    void TearDown() override
    {
        closeWindow();
        Messages::setHandler(previous_);
        BankTest::TearDown();
    }
    void closeWindow()
    {
        if (auto* f = Forms::find<frm_Bank_Transaction>()) {
            f->adoPrimaryRS()->cancelBatch();
            delete f;
        }
    }
    // The only transaction: a new one of the kind, shown in the window. Its id.
    int showOnly(const BankKind& k, Money amount)
    {
        db().exec(QStringLiteral("DELETE FROM [BANK Deposit Slip Receipts]"));
        db().exec(QStringLiteral("DELETE FROM [BANK Transaction]"));
        Entry e;
        e.type = k.type;
        e.bank2 = k.bank2;
        e.amount = amount;
        const int id = addTransaction(e);
        Forms::get<frm_Bank_Transaction>()->show();
        return id;
    }
    QList<qlonglong> everything()
    {
        QList<qlonglong> out;
        for (const char* t : {"GL Transaction", "GL Transaction Detail", "BANK Transaction", "BANK Deposit Slip Receipts"})
            out << count(QString::fromLatin1(t));
        out << db().scalar(QStringLiteral("SELECT COUNT(*) FROM [AR Payment Header] WHERE [AR PAY Reconciled] = 1")).toLongLong();
        return out;
    }

    QStringList shown;

private:
    Messages::Handler previous_;
};

TEST_P(BankChangedElsewhereTest, EveryKindRefusesWhatWasPressedOnATransactionChangedAtAnotherDesk)
{
    const QList<BankKind> kinds = bankKinds();
    const int receipt = db().scalar(QStringLiteral("SELECT MIN([AR PAY ID]) FROM [AR Payment Header]")).toInt();
    auto deskB = company_->openSecondConnection();
    for (const BankKind& k : kinds) {
        for (const DeskB b : {DeskB::ChangesTheHeader, DeskB::ChangesALine, DeskB::Deletes, DeskB::Posts}) {
            if (b == DeskB::ChangesALine && !k.slip)
                continue;
            for (const DeskA a : {DeskA::Posts, DeskA::Saves, DeskA::UpdatesNothingTyped}) {
                SCOPED_TRACE(QStringLiteral("%1: %2, %3")
                                 .arg(QLatin1String(k.name), QLatin1String(nameOf(b)), QLatin1String(nameOf(a)))
                                 .toStdString());
                const int id = showOnly(k, Entry().amount);
                auto* form = Forms::find<frm_Bank_Transaction>();
                ASSERT_EQ(form->adoPrimaryRS()->integer(QStringLiteral("BANK TRANS ID")), id);
                if (a == DeskA::Saves) {
                    ASSERT_TRUE(UiDriver::setText(form, "txtFields(5)", kTypedAtA));
                }

                switch (b) {
                case DeskB::ChangesTheHeader:
                    deskB->exec(QStringLiteral("UPDATE [BANK Transaction] SET [BANK TRANS Amount] = ? WHERE [BANK TRANS ID] = ?"),
                                {QVariant::fromValue(Money::fromWhole(60)), id});
                    break;
                case DeskB::ChangesALine:
                    deskB->exec(QStringLiteral("INSERT INTO [BANK Deposit Slip Receipts] ([BANK DSR Slip ID], [BANK DSR Receipt ID]) "
                                               "VALUES (?, ?)"),
                                {id, receipt});
                    break;
                case DeskB::Deletes: deskB->exec(QStringLiteral("DELETE FROM [BANK Transaction] WHERE [BANK TRANS ID] = ?"), {id}); break;
                case DeskB::Posts:
                    deskB->exec(QStringLiteral("UPDATE [BANK Transaction] SET [BANK TRANS Posted YN] = 1 WHERE [BANK TRANS ID] = ?"), {id});
                    break;
                }
                const QList<qlonglong> before = everything();
                shown.clear();
                const Pressed pressed = a != DeskA::Posts || k.slip ? Pressed::Save : Pressed::Post;
                if (a == DeskA::Posts)
                    form->cmdPost_Click();
                else
                    form->cmdUpdate_Click();
                QCoreApplication::processEvents();

                // Told once, in the words of what was pressed; nothing lost to tell of a change when nothing was typed.
                if (a == DeskA::UpdatesNothingTyped && (b == DeskB::ChangesTheHeader || b == DeskB::ChangesALine)) {
                    EXPECT_TRUE(shown.isEmpty()) << shown.join(QStringLiteral(" | ")).toStdString();
                } else if (b == DeskB::Posts) {
                    ASSERT_EQ(shown.size(), 1) << shown.join(QStringLiteral(" | ")).toStdString();
                    EXPECT_TRUE(shown.first().contains(QStringLiteral("It was posted at another workstation")))
                        << shown.first().toStdString();
                } else {
                    ASSERT_EQ(shown.size(), 1) << shown.join(QStringLiteral(" | ")).toStdString();
                    EXPECT_EQ(shown.first(),
                              b == DeskB::Deletes ? DocumentForm::deletedElsewhere(pressed) : DocumentForm::changedElsewhere(pressed));
                }
                // Nothing posted or stored.
                EXPECT_EQ(everything(), before);
                EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM [BANK Transaction] WHERE [BANK TRANS Reference] = ?"),
                                      {kTypedAtA})
                              .toInt(),
                          0);
                // The window shows the transactions as stored, and acts on them again without a word of another desk.
                Recordset* rs = form->adoPrimaryRS();
                if (b != DeskB::Deletes) {
                    ASSERT_TRUE(rs->hasCurrent());
                    EXPECT_EQ(rs->value(QStringLiteral("BANK TRANS Version")).toLongLong(),
                              db().scalar(QStringLiteral("SELECT [BANK TRANS Version] FROM [BANK Transaction] WHERE [BANK TRANS ID] = ?"),
                                          {id})
                                  .toLongLong());
                    EXPECT_NE(rs->text(QStringLiteral("BANK TRANS Reference")), kTypedAtA);
                    if (b != DeskB::Posts) {
                        shown.clear();
                        ASSERT_TRUE(UiDriver::setText(form, "txtFields(5)", QStringLiteral("Typed again")));
                        form->cmdUpdate_Click();
                        EXPECT_TRUE(shown.isEmpty()) << shown.join(QStringLiteral(" | ")).toStdString();
                        EXPECT_EQ(db().scalar(QStringLiteral(
                                                  "SELECT [BANK TRANS Reference] FROM [BANK Transaction] WHERE [BANK TRANS ID] = ?"),
                                              {id})
                                      .toString(),
                                  QStringLiteral("Typed again"));
                    }
                } else {
                    EXPECT_FALSE(rs->hasCurrent() && rs->integer(QStringLiteral("BANK TRANS ID")) == id);
                }
                closeWindow();
            }
        }
    }
}

// Desk B's change of the transaction is written but not yet committed when desk A presses Post (a slip's
// Save, with its receipt ticked) or Update: A's test of the version it read finds it unchanged, and A's
// write then waits for B. Tested inside the writing transaction, under the row's hold, the version is
// B's once B commits: every kind refuses in the words of what was pressed, and B's change stands.
TEST_P(BankChangedElsewhereTest, AChangeCommittedWhileThePressWaitsIsNotWrittenOver)
{
    if (GetParam() != Backend::PostgreSQL)
        GTEST_SKIP() << "a server's two workstations";
    for (const BankKind& k : bankKinds()) {
        for (const DeskA a : {DeskA::Posts, DeskA::Saves}) {
            SCOPED_TRACE(QStringLiteral("%1: %2").arg(QLatin1String(k.name), QLatin1String(nameOf(a))).toStdString());
            // A slip's amount is its ticked receipt's: ticking it writes nothing.
            const int id = showOnly(k, Money::fromWhole(40));
            auto* form = Forms::find<frm_Bank_Transaction>();
            ASSERT_EQ(form->adoPrimaryRS()->integer(QStringLiteral("BANK TRANS ID")), id);
            if (a == DeskA::Saves) {
                ASSERT_TRUE(UiDriver::setText(form, "txtFields(5)", kTypedAtA));
            } else if (k.slip) {
                ASSERT_EQ(form->slipReceipts().receipts().size(), 1);
                form->grdDataGrid_ButtonClick(0);
                ASSERT_EQ(form->slipReceipts().tickedIds().size(), 1);
            }
            const QList<qlonglong> before = everything();

            shown.clear();
            const bool waited = pressWhileOpenWorkWaits(
                [&](Database& d) {
                    d.exec(QStringLiteral("UPDATE [BANK Transaction] SET [BANK TRANS Amount] = ? WHERE [BANK TRANS ID] = ?"),
                           {QVariant::fromValue(Money::fromWhole(60)), id});
                },
                [&] {
                    if (a == DeskA::Posts)
                        form->cmdPost_Click();
                    else
                        form->cmdUpdate_Click();
                });
            QCoreApplication::processEvents();

            EXPECT_TRUE(waited);
            const Pressed words = a == DeskA::Saves || k.slip ? Pressed::Save : Pressed::Post;
            EXPECT_EQ(shown, QStringList{DocumentForm::changedElsewhere(words)});
            EXPECT_EQ(everything(), before);
            const QSqlRecord stored = db().recordOf(QStringLiteral(
                                                        "SELECT [BANK TRANS Amount], [BANK TRANS Posted YN], [BANK TRANS Reference] "
                                                        "FROM [BANK Transaction] WHERE [BANK TRANS ID] = ?"),
                                                    {id});
            EXPECT_EQ(Money::fromStored(stored.value(0)), Money::fromWhole(60));
            EXPECT_EQ(stored.value(1).toInt(), 0);
            EXPECT_NE(stored.value(2).toString(), kTypedAtA);
            // The window shows B's transaction.
            EXPECT_EQ(Money::fromVariant(form->adoPrimaryRS()->value(QStringLiteral("BANK TRANS Amount"))), Money::fromWhole(60));
            closeWindow();
        }
    }
}

// The window's own writes move the version it holds: Update, then Post, posts without a word of
// another desk.
TEST_P(BankChangedElsewhereTest, AnUpdateThenAPostAtOneDeskPosts)
{
    const int id = addTransaction({});
    auto* form = Forms::get<frm_Bank_Transaction>();
    form->show();
    ASSERT_TRUE(UiDriver::setText(form, "txtFields(5)", QStringLiteral("Changed here")));
    form->cmdUpdate_Click();
    ASSERT_TRUE(UiDriver::setText(form, "txtFields(5)", QStringLiteral("Changed here again")));
    shown.clear();
    form->cmdPost_Click();
    EXPECT_EQ(shown, QStringList{QStringLiteral("Transaction Posted.")});
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT [BANK TRANS Posted YN] FROM [BANK Transaction] WHERE [BANK TRANS ID] = ?"), {id}).toInt(),
              1);
    EXPECT_EQ(count(QStringLiteral("GL Transaction")), 1);
}

} // namespace

TORVIK_ON_EVERY_BACKEND(BankChangedElsewhereTest);
