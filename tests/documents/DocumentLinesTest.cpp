// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/DocumentLines.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/FaultSeam.h"
#include "platform/db/Money.h"
#include "platform/ui/DocumentModel.h"
#include "support/TestCompany.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

const QString kHeader = QStringLiteral("AR Sales");
const QString kKey = QStringLiteral("AR SALE Document #");
const QString kSubtotal = QStringLiteral("AR SALE Subtotal");
const QString kLines = QStringLiteral("AR Sales Detail");
const QString kParent = QStringLiteral("AR SALED Document #");
const QString kLineTotal = QStringLiteral("AR SALED Item Total");

} // namespace

// The window side of the lines, as a document window answers it: its flags as a test sets them, its
// totals the sum of the stored lines (read in the store's transaction), its store the document model's.
class DocumentLinesTestWindow final : public DocumentLines::Window {
public:
    DocumentLinesTestWindow(Database& db, DocumentModel& doc) : db_(db), doc_(doc) {}

    bool linesReady() const override { return doc_.isOpen(); }
    bool linesBinding() const override { return binding; }
    bool linesAdding() const override { return adding; }
    bool totalsShowCurrent() const override { return showsCurrent; }
    void workOutTotals() override
    {
        ++totalsWorkedOut;
        inStoresTransaction = db_.transactionDepth() > 0;
        const Money sum = Money::fromStored(
            db_.scalar(QStringLiteral("SELECT SUM([%1]) FROM [%2] WHERE [%3] = ?").arg(kLineTotal, kLines, kParent), {doc_.currentKey()}));
        doc_.header().setValue(kSubtotal, sum.toVariant());
    }
    void workOutLineTotal(int) override {}
    void cellTyped(int, int) override {}
    void zeroAmount(const QString& name) override { zeroed << name; }
    bool storeShowing(const QString&, Messages::Icon, const std::function<void()>& afterWrite) override
    {
        storedWithTotals = static_cast<bool>(afterWrite);
        try {
            if (afterWrite)
                doc_.save(afterWrite);
            else
                doc_.save();
            return true;
        } catch (const DbError& e) {
            failures << e.text();
            return false;
        }
    }

    bool binding = false;
    bool adding = false;
    bool showsCurrent = true;
    int totalsWorkedOut = 0;
    bool inStoresTransaction = false; // the last totals were worked out inside the store's transaction
    bool storedWithTotals = false;
    QStringList zeroed;
    QStringList failures;

private:
    Database& db_;
    DocumentModel& doc_;
};

// The lines part of a document window on an invoice's tables, with a window that answers as one does.
class DocumentLinesTest : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        config_.zeroOnFirstSave = {QStringLiteral("txtSubtotal")};
        doc_ = std::make_unique<DocumentModel>(db());
        window_ = std::make_unique<DocumentLinesTestWindow>(db(), *doc_);
        lines_ = std::make_unique<DocumentLines>(config_, *window_);
    }
    void TearDown() override
    {
        FaultSeam::disarm();
        lines_.reset();
        window_.reset();
        doc_.reset();
        CompanyTest::TearDown();
    }
    // A stored invoice with lines of $5.00 each, its header at their total, open and shown.
    int openDocument(int lines)
    {
        const Money five = Money::fromDouble(5);
        const int doc = db().insertReturning(QStringLiteral(
                                                 "INSERT INTO [%1] ([AR SALE Document Type], [%2]) VALUES ('Invoice', ?) RETURNING [%3]")
                                                 .arg(kHeader, kSubtotal, kKey),
                                             {five.times(lines).toVariant()})
                            .toInt();
        for (int i = 0; i < lines; ++i)
            db().exec(QStringLiteral("INSERT INTO [%1] ([%2], [%3]) VALUES (?, ?)").arg(kLines, kParent, kLineTotal),
                      {doc, five.toVariant()});
        Recordset::Options header;
        header.source = QStringLiteral("SELECT * FROM [%1] ORDER BY [%2]").arg(kHeader, kKey);
        header.updateTable = kHeader;
        header.keyFields = {kKey};
        doc_->open(header, {kLines, kKey, kParent, QStringLiteral("[AR SALED ID]")});
        lines_->setDocument(doc_.get());
        return doc;
    }
    Money storedSubtotal(int doc)
    {
        return Money::fromStored(db().scalar(QStringLiteral("SELECT [%1] FROM [%2] WHERE [%3] = ?").arg(kSubtotal, kHeader, kKey), {doc}));
    }
    Money storedLines(int doc)
    {
        return Money::fromStored(
            db().scalar(QStringLiteral("SELECT SUM([%1]) FROM [%2] WHERE [%3] = ?").arg(kLineTotal, kLines, kParent), {doc}));
    }

    DocumentConfig config_;
    std::unique_ptr<DocumentModel> doc_;
    std::unique_ptr<DocumentLinesTestWindow> window_;
    std::unique_ptr<DocumentLines> lines_;
};

// A line of a stored document is stored with the totals of the stored lines, in one transaction: a
// failure once the line is written keeps neither, and the store after it keeps both.
TEST_P(DocumentLinesTest, ALineIsStoredWithTheTotalsOfTheStoredLinesInOneTransaction)
{
    const int doc = openDocument(2);
    doc_->lines().moveFirst();
    doc_->lines().setValue(kLineTotal, Money::fromDouble(20).toVariant());
    ASSERT_TRUE(lines_->storeLineWithTotals());
    EXPECT_TRUE(window_->storedWithTotals);
    EXPECT_EQ(window_->totalsWorkedOut, 1);
    EXPECT_TRUE(window_->inStoresTransaction);
    EXPECT_EQ(storedLines(doc), Money::fromDouble(25));
    EXPECT_EQ(storedSubtotal(doc), Money::fromDouble(25));

    FaultSeam::failAt(DocumentModel::kFaultPoint, 1, DbError(DbError::Kind::DiskFull, DbError::environmentalText(DbError::Kind::DiskFull)));
    doc_->lines().moveFirst();
    doc_->lines().setValue(kLineTotal, Money::fromDouble(7).toVariant());
    EXPECT_FALSE(lines_->storeLineWithTotals());
    FaultSeam::disarm();
    EXPECT_EQ(window_->failures.size(), 1);
    EXPECT_EQ(storedLines(doc), Money::fromDouble(25));
    EXPECT_EQ(storedSubtotal(doc), Money::fromDouble(25));
    // Read again as the window reads it after such a failure, the line typed again is stored with its totals.
    EXPECT_TRUE(doc_->snapshotAhead());
    doc_->reread();
    EXPECT_EQ(Money::fromStored(doc_->header().value(kSubtotal)), Money::fromDouble(25));
    doc_->lines().moveFirst();
    doc_->lines().setValue(kLineTotal, Money::fromDouble(7).toVariant());
    ASSERT_TRUE(lines_->storeLineWithTotals());
    EXPECT_EQ(storedLines(doc), Money::fromDouble(12));
    EXPECT_EQ(storedSubtotal(doc), Money::fromDouble(12));
}

// The totals are worked out from the lines only while the window shows the current document as it is:
// not while binding, not for a new document (its totals follow at its save), not while the amount boxes
// still show the document left.
TEST_P(DocumentLinesTest, TotalsAreWorkedOutOnlyWhileTheWindowShowsTheCurrentDocument)
{
    struct Case {
        const char* name;
        bool binding, adding, showsCurrent, workedOut;
    };
    const Case cases[] = {
        {"shown", false, false, true, true},
        {"binding", true, false, true, false},
        {"adding", false, true, true, false},
        {"boxes still on the document left", false, false, false, false},
    };
    openDocument(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window_->binding = c.binding;
        window_->adding = c.adding;
        window_->showsCurrent = c.showsCurrent;
        window_->totalsWorkedOut = 0;
        lines_->sumTotals();
        EXPECT_EQ(window_->totalsWorkedOut, c.workedOut ? 1 : 0);
    }
}

// A new document's line is stored as typed, without totals (they are worked out at its save); what the
// caller runs before the totals still runs.
TEST_P(DocumentLinesTest, ANewDocumentsLineIsStoredWithoutTotals)
{
    const int doc = openDocument(1);
    window_->adding = true;
    bool before = false;
    doc_->lines().moveFirst();
    doc_->lines().setValue(kLineTotal, Money::fromDouble(9).toVariant());
    ASSERT_TRUE(lines_->storeLineWithTotals([&] { before = true; }));
    EXPECT_TRUE(before);
    EXPECT_FALSE(window_->storedWithTotals);
    EXPECT_EQ(window_->totalsWorkedOut, 0);
    EXPECT_EQ(storedLines(doc), Money::fromDouble(9));
    EXPECT_EQ(storedSubtotal(doc), Money::fromDouble(5));
}

// Deleting the last line stores the deletion with the totals zeroed, in one store.
TEST_P(DocumentLinesTest, DeletingTheLastLineStoresItWithTheTotalsZeroed)
{
    const int doc = openDocument(1);
    doc_->lines().moveFirst();
    doc_->lines().deleteCurrent();
    lines_->lineDeleted();
    EXPECT_TRUE(window_->storedWithTotals);
    EXPECT_EQ(window_->zeroed, QStringList{QStringLiteral("txtSubtotal")});
    EXPECT_EQ(window_->totalsWorkedOut, 1);
    EXPECT_EQ(storedLines(doc), Money());
    EXPECT_EQ(storedSubtotal(doc), Money());
    EXPECT_FALSE(lines_->storing());
}

TORVIK_ON_EVERY_BACKEND(DocumentLinesTest);
