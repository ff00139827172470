// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/DocumentForm.h"
#include "inventory/frm_INV_Adjust.h"
#include "inventory/frm_INV_Production.h"
#include "ledger/frm_GL_Entry.h"
#include "platform/db/Database.h"
#include "platform/db/DocumentVersions.h"
#include "platform/ui/DocumentModel.h"
#include "platform/ui/Messages.h"
#include "purchasing/frm_AP_Credit_Entry.h"
#include "purchasing/frm_AP_Purchase_Entry.h"
#include "purchasing/frm_AP_RMA_Entry.h"
#include "purchasing/frm_AP_Receiving_Entry.h"
#include "purchasing/frm_AP_Voucher_Entry.h"
#include "sales/frm_AR_Credit_Entry.h"
#include "sales/frm_AR_Order_Entry.h"
#include "sales/frm_AR_Quote_Entry.h"
#include "sales/frm_AR_Return_Entry.h"
#include "sales/frm_AR_Sales_Entry.h"
#include "sales/frm_AR_Sales_Memo_Entry.h"
#include "support/TestCompany.h"
#include "support/UiDriver.h"

#include <QCoreApplication>
#include <QDate>
#include <QSqlRecord>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

using Pressed = DocumentForm::Pressed;

// One kind of document as its window and its tables have it.
struct Kind {
    const char* name;
    // Fills the holder it is given, here the fixture's form, so one table can open windows of
    // different classes through their common DocumentForm.
    std::function<void(std::unique_ptr<DocumentForm>&)> open;
    QString header;
    QString typeColumn; // empty: one kind in the table
    QString typeValue;
    QString numberColumn;
    QString dateColumn;
    // Decides whether desk B's posting case runs, separately from posts, which decides desk A's.
    // An order has a lock column though posts is false.
    QString lockColumn; // empty: never posted
    QString lineAmount; // a line's column desk B changes
    QString noteBox;    // a header box desk A types into before Save
    // Desk A's Post case is skipped when this is false, so cmdPost_Click is not pressed on such a
    // window.
    bool posts = false;
    // The kind's conversion (Convert, Create Invoice, Create Order), or none.
    std::optional<Pressed> converts;
    // Set together with converts: the test dereferences converts for the expected wording and then
    // calls this, so one without the other would break the conversion case.
    std::function<void(DocumentForm&)> convert;
};

// The window class is fixed here at compile time, and the returned function carries no trace of
// it. That lets windows of different classes sit in one list of kinds.
template <class F> std::function<void(std::unique_ptr<DocumentForm>&)> opener()
{
    return [](std::unique_ptr<DocumentForm>& holder) { UiDriver::openWindow<F>(holder); };
}

// Built in two passes. The helpers fill in what kinds on the same tables share, then a loop at the
// end adjusts the order, the quote and the purchase order, which differ from their neighbours.
QList<Kind> kinds()
{
    const auto sale = [](const char* name, const char* type, std::function<void(std::unique_ptr<DocumentForm>&)> open) {
        // The values are matched to Kind's fields by position, so a field added to or moved within
        // Kind must be added or moved in each of these lists too. Two neighbouring QString fields
        // swapped would still compile.
        return Kind{name,
                    std::move(open),
                    QStringLiteral("AR Sales"),
                    QStringLiteral("AR SALE Document Type"),
                    QString::fromLatin1(type),
                    QStringLiteral("AR SALE Ext Document #"),
                    QStringLiteral("AR SALE Date"),
                    QStringLiteral("AR SALE Posted YN"),
                    QStringLiteral("AR SALED Qty"),
                    QStringLiteral("txtFields(32)"),
                    true,
                    std::nullopt,
                    {}};
    };
    const auto purchase = [](const char* name, const char* type, std::function<void(std::unique_ptr<DocumentForm>&)> open) {
        return Kind{name,
                    std::move(open),
                    QStringLiteral("AP Purchase"),
                    QStringLiteral("AP PO Document Type"),
                    QString::fromLatin1(type),
                    QStringLiteral("AP PO Ext Document No"),
                    QStringLiteral("AP PO Date"),
                    QStringLiteral("AP PO Posted YN"),
                    QStringLiteral("AP POD Qty"),
                    QStringLiteral("txtNotes"),
                    true,
                    std::nullopt,
                    {}};
    };
    // The lock column is left empty and posts false, which is right as it stands for a quote. The
    // order gets its lock column in the loop below.
    const auto order = [](const char* name, const char* type, std::function<void(std::unique_ptr<DocumentForm>&)> open) {
        return Kind{name,
                    std::move(open),
                    QStringLiteral("AR Order"),
                    QStringLiteral("AR ORDER Document Type"),
                    QString::fromLatin1(type),
                    QStringLiteral("AR ORDER Ext Document #"),
                    QStringLiteral("AR ORDER Date"),
                    QString(),
                    QStringLiteral("AR ORDERD Qty"),
                    QStringLiteral("txtFields(32)"),
                    false,
                    std::nullopt,
                    {}};
    };
    const auto inventory = [](const char* name, const char* prefix, const char* amount,
                              std::function<void(std::unique_ptr<DocumentForm>&)> open) {
        // Column names are built from the prefix: "INV ADJ" gives "INV ADJ Date" and "INV ADJ
        // Posted YN". The line's amount column does not follow that pattern, so it is passed
        // whole.
        const QString p = QString::fromLatin1(prefix);
        return Kind{name,
                    std::move(open),
                    p == QLatin1String("INV ADJ") ? QStringLiteral("INV Adjustment") : QStringLiteral("INV Production"),
                    QString(),
                    QString(),
                    p + QStringLiteral(" Ext Document No"),
                    p + QStringLiteral(" Date"),
                    p + QStringLiteral(" Posted YN"),
                    QString::fromLatin1(amount),
                    QStringLiteral("txtFields(5)"),
                    true,
                    std::nullopt,
                    {}};
    };
    QList<Kind> all{
        sale("invoice", "Invoice", opener<frm_AR_Sales_Entry>()),
        sale("sales memo", "Sales Memo", opener<frm_AR_Sales_Memo_Entry>()),
        sale("credit memo", "Credit Memo", opener<frm_AR_Credit_Entry>()),
        sale("return", "Return", opener<frm_AR_Return_Entry>()),
        order("order", "Order", opener<frm_AR_Order_Entry>()),
        order("quote", "Quote", opener<frm_AR_Quote_Entry>()),
        purchase("purchase order", "PO", opener<frm_AP_Purchase_Entry>()),
        purchase("receiving", "Receiving", opener<frm_AP_Receiving_Entry>()),
        purchase("voucher", "Voucher", opener<frm_AP_Voucher_Entry>()),
        purchase("vendor credit", "Credit Memo", opener<frm_AP_Credit_Entry>()),
        purchase("RMA", "RMA", opener<frm_AP_RMA_Entry>()),
        Kind{"journal entry",
             opener<frm_GL_Entry>(),
             QStringLiteral("GL Transaction"),
             QString(),
             QString(),
             QStringLiteral("GL TRANS Document #"),
             QStringLiteral("GL TRANS Date"),
             QStringLiteral("GL TRANS Posted YN"),
             QStringLiteral("GL TRANSD Debit Amount"),
             QStringLiteral("txtFields(3)"),
             true,
             std::nullopt,
             {}},
        inventory("inventory adjustment", "INV ADJ", "INV ADJD Adjusted Qty", opener<frm_INV_Adjust>()),
        inventory("production", "INV PRO", "INV PROD Quantity", opener<frm_INV_Production>()),
    };
    // Kinds are picked by their type value, and "Order", "Quote" and "PO" each occur once in the
    // list. The journal entry and the inventory kinds have an empty type value and pass through
    // unchanged.
    for (Kind& k : all) {
        if (k.typeValue == QLatin1String("Order")) {
            // The invoiced flag takes the place of a posted flag, so desk B's posting case runs
            // for an order as well, while desk A still has no Post to press.
            k.lockColumn = QStringLiteral("AR ORDER Invoiced");
            k.converts = Pressed::CreateInvoice;
            // The cast is not checked at run time. It holds because this kind's opener creates
            // exactly this window class; changing the opener means changing the cast with it.
            k.convert = [](DocumentForm& f) { static_cast<frm_AR_Order_Entry&>(f).cmdCreateInvoice_Click(); };
        } else if (k.typeValue == QLatin1String("Quote")) {
            k.converts = Pressed::CreateOrder;
            k.convert = [](DocumentForm& f) { static_cast<frm_AR_Quote_Entry&>(f).cmdCreateOrder_Click(); };
        } else if (k.typeValue == QLatin1String("PO")) {
            // The shared purchase helper made this kind one that posts and has a lock column. Both
            // are undone here, so neither desk's posting case runs for a purchase order.
            k.posts = false;
            k.lockColumn.clear();
            k.noteBox = QStringLiteral("txtFields(32)");
            k.converts = Pressed::Convert;
            k.convert = [](DocumentForm& f) { static_cast<PurchaseDocumentForm&>(f).cmdConvert_Click(); };
        }
    }
    return all;
}

// Looks the tables up by header name, so kinds stored in the same table, such as invoice and
// return, get the same entry. A header name that matches nothing throws, which fails the test
// instead of running it on the wrong tables.
const DocumentVersions::Document& tablesOf(const Kind& k)
{
    for (const DocumentVersions::Document& d : DocumentVersions::documents())
        if (d.header == k.header)
            return d;
    throw std::logic_error("no such document table");
}

enum class DeskB { ChangesALine, ChangesTheHeader, Deletes, Posts };
// Saves and UpdatesNothingTyped press the same button. They differ only in whether a header box
// was typed into beforehand, and that decides whether the user has anything to lose.
enum class DeskA { Posts, Saves, Converts, UpdatesNothingTyped };

const char* nameOf(DeskB b)
{
    switch (b) {
    case DeskB::ChangesALine: return "B changes a line";
    case DeskB::ChangesTheHeader: return "B changes the header";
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
    case DeskA::Converts: return "A converts";
    case DeskA::UpdatesNothingTyped: return "A presses Update with nothing typed";
    }
    return "";
}

// The tests search the stored header's columns for this text, so it must be something no fixture
// row contains by itself.
const QString kTypedAtA = QStringLiteral("Typed at desk A");

} // namespace

// Two desks on one company. Desk A's window shows a stored document; desk B changes one of its lines,
// its header, deletes it or posts it; desk A then presses Post, Save or the kind's conversion. Every
// kind refuses in the words of what was pressed, stores and posts nothing, makes no document of it, and
// shows the documents as they are stored. Update with nothing typed stores nothing either way: it says
// once that the document was deleted or posted there, and shows one changed there as it is stored.
class ChangedElsewhereTest : public CompanyTest {
protected:
    void TearDown() override
    {
        // The window goes first, while the company's database and this fixture's message handler
        // are still there for whatever closing it does. This also clears a window left open when a
        // failed ASSERT ended the test early.
        UiDriver::discardWindow(form);
        Messages::setHandler(previous_);
        CompanyTest::TearDown();
    }
    void SetUp() override
    {
        CompanyTest::SetUp();
        // The handler captures this fixture, so TearDown has to put the previous one back before
        // the fixture is destroyed.
        previous_ = Messages::setHandler([this](const Messages::Message& m) {
            shown << m.text;
            // Yes to a question lets the pressed action go on to its end instead of stopping at a
            // confirmation. The question's text is still recorded, so it counts towards the number
            // of messages a test expects.
            return m.buttons == Messages::Buttons::YesNo ? Messages::Answer::Yes : Messages::Answer::Ok;
        });
    }
    // Stores one header and one line straight through SQL, without a window, and returns the
    // header's key. The line's amount starts at 1 so that desk B's later 2 is a real change.
    int addDocument(const Kind& k)
    {
        const DocumentVersions::Document& t = tablesOf(k);
        // Columns and values must grow in step, because the placeholders are bound by position.
        QStringList columns{k.numberColumn, k.dateColumn};
        QVariantList values{QStringLiteral("D1"), QDate::currentDate()};
        if (!k.typeColumn.isEmpty()) {
            columns << k.typeColumn;
            values << k.typeValue;
        }
        QStringList quoted, marks;
        // For an invoice this gives "[AR SALE Ext Document #], [AR SALE Date], [AR SALE Document
        // Type]" and "?, ?, ?". The brackets are needed because the names contain spaces and
        // signs.
        for (const QString& c : columns) {
            quoted << QLatin1Char('[') + c + QLatin1Char(']');
            marks << QStringLiteral("?");
        }
        const int doc = db().insertReturning(QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3) RETURNING [%4]")
                                                 .arg(t.header, quoted.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")), t.key),
                                             values)
                            .toInt();
        db().exec(QStringLiteral("INSERT INTO [%1] ([%2], [%3]) VALUES (?, 1)").arg(t.lines, t.lineParent, k.lineAmount), {doc});
        return doc;
    }
    qlonglong rows(const QString& table) { return db().scalar(QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(table)).toLongLong(); }
    // What A's action may write anywhere: the documents of every kind and the ledger.
    QList<qlonglong> everything()
    {
        // These are row counts in a fixed order, so two lists compare table by table. An update in
        // place leaves a count as it was, which is why the tests also look into the stored header.
        QList<qlonglong> out;
        for (const QString& t : {QStringLiteral("AR Sales"), QStringLiteral("AR Sales Detail"), QStringLiteral("AR Order"),
                                 QStringLiteral("AR Order Detail"), QStringLiteral("AP Purchase"), QStringLiteral("AP Purchase Detail"),
                                 QStringLiteral("GL Transaction"), QStringLiteral("GL Transaction Detail"), QStringLiteral("INV History")})
            out << rows(t);
        return out;
    }

    std::unique_ptr<DocumentForm> form;
    // Texts of the messages in the order they appeared. The tests clear it just before the action
    // they judge, so that earlier messages are not counted.
    QStringList shown;

private:
    Messages::Handler previous_;
};

TEST_P(ChangedElsewhereTest, EveryKindRefusesWhatWasPressedOnADocumentChangedAtAnotherDesk)
{
    // Desk B needs a connection of its own, so that its writes reach the database without passing
    // through the connection desk A's window uses. One serves all the cases.
    auto deskB = company_->openSecondConnection();
    for (const Kind& k : kinds()) {
        const DocumentVersions::Document& t = tablesOf(k);
        for (const DeskB b : {DeskB::ChangesALine, DeskB::ChangesTheHeader, DeskB::Deletes, DeskB::Posts}) {
            // Leaving out cases keeps the matrix to what a kind can do. An invoice runs four
            // changes by three actions, 12 cases; a quote has no lock column, so it runs three by
            // three, 9 cases.
            if (b == DeskB::Posts && k.lockColumn.isEmpty())
                continue;
            for (const DeskA a : {DeskA::Posts, DeskA::Saves, DeskA::Converts, DeskA::UpdatesNothingTyped}) {
                if ((a == DeskA::Posts && !k.posts) || (a == DeskA::Converts && !k.converts))
                    continue;
                SCOPED_TRACE(QStringLiteral("%1: %2, %3")
                                 .arg(QLatin1String(k.name), QLatin1String(nameOf(b)), QLatin1String(nameOf(a)))
                                 .toStdString());
                // Each case starts with empty tables, whatever the one before left in them. Lines
                // go before headers so that no line is left pointing at a missing document.
                db().exec(QStringLiteral("DELETE FROM [%1]").arg(t.lines));
                db().exec(QStringLiteral("DELETE FROM [%1]").arg(t.header));
                const int doc = addDocument(k);
                k.open(form);
                // The window must have read the document before desk B writes. Opened afterwards,
                // it would read the changed version and have nothing to refuse.
                ASSERT_TRUE(form->moveToKey(doc));
                if (a == DeskA::Saves) {
                    // The text is typed but not yet stored, so the window holds an unsaved edit
                    // while desk B writes.
                    ASSERT_TRUE(UiDriver::setText(form.get(), k.noteBox, kTypedAtA));
                }

                switch (b) {
                case DeskB::ChangesALine:
                    // Only the line table is written here, yet desk A must be refused. A change of
                    // a line therefore has to count as a change of the whole document.
                    deskB->exec(QStringLiteral("UPDATE [%1] SET [%2] = 2 WHERE [%3] = ?").arg(t.lines, k.lineAmount, t.lineParent), {doc});
                    break;
                case DeskB::ChangesTheHeader:
                    // The fixture stored today's date, so yesterday's is sure to differ from it.
                    deskB->exec(QStringLiteral("UPDATE [%1] SET [%2] = ? WHERE [%3] = ?").arg(t.header, k.dateColumn, t.key),
                                {QDate::currentDate().addDays(-1), doc});
                    break;
                case DeskB::Deletes:
                    deskB->exec(QStringLiteral("DELETE FROM [%1] WHERE [%2] = ?").arg(t.lines, t.lineParent), {doc});
                    deskB->exec(QStringLiteral("DELETE FROM [%1] WHERE [%2] = ?").arg(t.header, t.key), {doc});
                    break;
                case DeskB::Posts:
                    // Setting the flag alone stands for posting: no ledger or history rows are
                    // written, and for an order the flag is the invoiced one.
                    deskB->exec(QStringLiteral("UPDATE [%1] SET [%2] = 1 WHERE [%3] = ?").arg(t.header, k.lockColumn, t.key), {doc});
                    break;
                }
                // Counted after desk B's write, so that rows B deleted are not held against desk
                // A.
                const QList<qlonglong> before = everything();
                shown.clear();
                // An Update with nothing typed is worded as Save, since it is the same button.
                // Dereferencing converts is sound here because kinds without a conversion were
                // skipped above.
                const Pressed pressed = a == DeskA::Posts ? Pressed::Post : a == DeskA::Converts ? *k.converts : Pressed::Save;
                switch (a) {
                case DeskA::Posts: form->cmdPost_Click(); break;
                case DeskA::Saves:
                case DeskA::UpdatesNothingTyped: form->cmdUpdate_Click(); break;
                case DeskA::Converts: k.convert(*form); break;
                }
                // Lets anything the click left in the event queue run before the messages and the
                // window are examined.
                QCoreApplication::processEvents();

                // Told once, in the words of what was pressed; nothing lost to tell of a change when nothing was typed.
                if (a == DeskA::UpdatesNothingTyped && (b == DeskB::ChangesALine || b == DeskB::ChangesTheHeader)) {
                    EXPECT_TRUE(shown.isEmpty()) << shown.join(QStringLiteral(" | ")).toStdString();
                } else if (b == DeskB::Posts) {
                    // Must stop the test when it fails, because first() may not be called on an
                    // empty list.
                    ASSERT_EQ(shown.size(), 1) << shown.join(QStringLiteral(" | ")).toStdString();
                    EXPECT_TRUE(shown.first().contains(QStringLiteral("It was posted at another workstation")))
                        << shown.first().toStdString();
                } else {
                    ASSERT_EQ(shown.size(), 1) << shown.join(QStringLiteral(" | ")).toStdString();
                    // Compared whole with the form's own text for the pressed action, so a refusal
                    // worded for a different button fails here.
                    EXPECT_EQ(shown.first(),
                              b == DeskB::Deletes ? DocumentForm::deletedElsewhere(pressed) : DocumentForm::changedElsewhere(pressed));
                }
                // Nothing stored, posted or made of it.
                EXPECT_EQ(everything(), before);
                // Searching the header's columns for the typed text finds a partly stored edit
                // without the test having to know which column lies behind each kind's note box.
                const QSqlRecord stored = db().recordOf(QStringLiteral("SELECT * FROM [%1] WHERE [%2] = ?").arg(t.header, t.key), {doc});
                for (int i = 0; i < stored.count(); ++i)
                    EXPECT_NE(stored.value(i).toString(), kTypedAtA) << stored.fieldName(i).toStdString();
                // The window shows the documents as stored: the version it read is the stored one.
                if (b != DeskB::Deletes) {
                    ASSERT_EQ(form->currentKey().toInt(), doc);
                    // A window that showed the new values but kept the old version number would be
                    // refused again at its next press, so the version is compared as well.
                    EXPECT_EQ(form->document()->versionRead(doc),
                              db().scalar(QStringLiteral("SELECT [%1] FROM [%2] WHERE [%3] = ?").arg(t.version, t.header, t.key), {doc})
                                  .toLongLong());
                    // Read as stored, the window acts on it again without a word about another desk.
                    shown.clear();
                    form->cmdRefresh_Click();
                    // Asks the same question the press asked, after a refresh. True with no
                    // message means the refusal left the window usable and not stuck on the old
                    // conflict.
                    EXPECT_TRUE(form->stillAsRead(pressed));
                    EXPECT_TRUE(shown.isEmpty()) << shown.join(QStringLiteral(" | ")).toStdString();
                } else {
                    // The window may stand on another document or on none, but not on the key that
                    // no longer exists.
                    EXPECT_NE(form->currentKey().toInt(), doc);
                }
                UiDriver::discardWindow(form);
            }
        }
    }
}

// Desk B's change of a line is written but not yet committed when desk A presses Update with a header
// box typed: A's save waits for B, and its test of the version it read, made inside the writing
// transaction under the document's hold, then finds B's. Every kind refuses in the words of Save, and
// B's line stands.
TEST_P(ChangedElsewhereTest, EveryKindsSaveTestsTheVersionInsideItsTransaction)
{
    // The parameter is the database backend the suite is running on. The skip ends the test here
    // for the others.
    if (GetParam() != Backend::PostgreSQL)
        GTEST_SKIP() << "a server's two workstations";
    for (const Kind& k : kinds()) {
        SCOPED_TRACE(k.name);
        const DocumentVersions::Document& t = tablesOf(k);
        db().exec(QStringLiteral("DELETE FROM [%1]").arg(t.lines));
        db().exec(QStringLiteral("DELETE FROM [%1]").arg(t.header));
        const int doc = addDocument(k);
        k.open(form);
        ASSERT_TRUE(form->moveToKey(doc));
        ASSERT_TRUE(UiDriver::setText(form.get(), k.noteBox, kTypedAtA));

        shown.clear();
        // The first function is desk B's uncommitted work and the second is desk A's press. The
        // result tells whether the press was really held up by that work.
        const bool waited = pressWhileOpenWorkWaits(
            [&](Database& d) {
                d.exec(QStringLiteral("UPDATE [%1] SET [%2] = 2 WHERE [%3] = ?").arg(t.lines, k.lineAmount, t.lineParent), {doc});
            },
            [&] { form->cmdUpdate_Click(); });
        QCoreApplication::processEvents();

        // Without a real wait the refusal would prove little: a version test made before the
        // transaction could have seen a change that was already committed.
        EXPECT_TRUE(waited);
        // Comparing the whole list checks two things at once, that exactly one message appeared
        // and that it has the wording for Save.
        EXPECT_EQ(shown, QStringList{DocumentForm::changedElsewhere(Pressed::Save)});
        const QSqlRecord stored = db().recordOf(QStringLiteral("SELECT * FROM [%1] WHERE [%2] = ?").arg(t.header, t.key), {doc});
        for (int i = 0; i < stored.count(); ++i)
            EXPECT_NE(stored.value(i).toString(), kTypedAtA) << stored.fieldName(i).toStdString();
        // The fixture stored 1 and desk B wrote 2. A save that wrote back the line as desk A had
        // read it would bring the 1 back.
        EXPECT_EQ(
            db().scalar(QStringLiteral("SELECT [%1] FROM [%2] WHERE [%3] = ?").arg(k.lineAmount, t.lines, t.lineParent), {doc}).toInt(), 2);
        // The refused window must have read the document again after desk B's commit, or it would
        // still hold the version from before it.
        EXPECT_EQ(form->document()->versionRead(doc),
                  db().scalar(QStringLiteral("SELECT [%1] FROM [%2] WHERE [%3] = ?").arg(t.version, t.header, t.key), {doc}).toLongLong());
        // The next kind opens its window in the same holder, so this one is closed first.
        UiDriver::discardWindow(form);
    }
}

// Tests written with TEST_P run only once their suite is instantiated with parameters. Here the
// parameter is the backend, the value the second test compares with PostgreSQL.
TORVIK_ON_EVERY_BACKEND(ChangedElsewhereTest);
