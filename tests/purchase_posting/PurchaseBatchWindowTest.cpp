// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "PurchasePostingFixture.h"

#include "platform/ui/Forms.h"
#include "platform/ui/MenuDispatch.h"
#include "posting/LedgerMessages.h"
#include "purchasing/PurchasingMenuEntries.h"
#include "purchasing/engine/PurchaseBatch.h"
#include "purchasing/frm_AP_Batch_Posting.h"
#include "support/UiDriver.h"
#include "vendors/VendorWindows.h"

#include <QAbstractItemModel>
#include <QPointer>
#include <QPushButton>
#include <QTableView>

using namespace UiDriver;

namespace {

const QString kNoUnposted = QStringLiteral("There are no unposted purchase transactions.");

// The purchase batch window over vendor V100's documents; the entry windows are stand-ins that record
// what they were asked to show.
class PurchaseBatchWindowTest : public PurchasePostingTest {
protected:
    void SetUp() override
    {
        PurchasePostingTest::SetUp();
        using D = VendorWindows::PurchaseDocument;
        for (D kind : {D::Receiving, D::Voucher, D::CreditMemo}) // no RMA window here
            VendorWindows::setDocumentOpener(kind, [this, kind](const QString& number) {
                opened << QStringLiteral("%1 %2").arg(int(kind)).arg(number);
                return true;
            });
        unexpected_.emplace(); // a message no test expects fails it instead of waiting for an answer
    }
    void TearDown() override
    {
        if (form_)
            form_->close();
        processDeferredDeletes();
        unexpected_.reset();
        for (auto kind : {VendorWindows::PurchaseDocument::Receiving, VendorWindows::PurchaseDocument::Voucher,
                          VendorWindows::PurchaseDocument::CreditMemo})
            VendorWindows::setDocumentOpener(kind, {});
        PurchasePostingTest::TearDown();
    }

    frm_AP_Batch_Posting* open()
    {
        form_ = Forms::get<frm_AP_Batch_Posting>();
        form_->resize(1280, 800);
        form_->show();
        return form_;
    }
    QTableView* grid() { return child<QTableView>(form_, QStringLiteral("grdDataGrid")); }
    QString cell(int row, int column) { return grid()->model()->index(row, column).data().toString(); }
    QStringList rowTexts(int row, int columns = 7)
    {
        QStringList out;
        for (int c = 0; c < columns; ++c)
            out << cell(row, c);
        return out;
    }
    void buttonOn(int row, int column)
    {
        grid()->setCurrentIndex(grid()->model()->index(row, column));
        form_->grdDataGrid_ButtonClick(column);
    }

    QStringList opened;
    QPointer<frm_AP_Batch_Posting> form_;
    std::optional<MessageScript> unexpected_;
};

// The window lists every kind, a tick can be taken off and put back, Post posts the ticked documents
// and the list built afterwards shows the refused one with its status, ticked again.
TEST_P(PurchaseBatchWindowTest, ListsUntickedStaysOutAndTheRefusedOneShowsItsStatus)
{
    const int receiving = receivingExample();
    const int late = simpleVoucher(QStringLiteral("V-late"), 10, {{"AP PO Date", QDate(2024, 2, 10)}}); // February is closed
    const int kept = simpleVoucher(QStringLiteral("V-keep"), 20);
    const int memo = creditMemoExample();
    setPeriods({2});

    open();
    EXPECT_EQ(form_->windowTitle(), QStringLiteral("AP Batch Posting"));
    EXPECT_EQ(child<QPushButton>(form_, QStringLiteral("cmdRefresh"))->text(), QStringLiteral("&Refresh"));
    QStringList captions;
    for (int c = 0; c < grid()->model()->columnCount(); ++c)
        captions << grid()->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(captions, (QStringList{"Post", "Vendor ID", "Document #", "Type", "Date", "Amount", "Status"}));
    ASSERT_EQ(grid()->model()->rowCount(), 4);
    EXPECT_EQ(rowTexts(0), (QStringList{"Yes", "V100", "1001", "Receiving", "03/15/2024", "$67.00", ""}));
    EXPECT_EQ(rowTexts(1, 4), (QStringList{"Yes", "V100", "V-late", "Voucher"}));
    EXPECT_EQ(rowTexts(3, 4), (QStringList{"Yes", "V100", "5", "Credit Memo"}));

    buttonOn(2, 0);
    EXPECT_EQ(cell(2, 0), QStringLiteral("No"));
    buttonOn(3, 0);
    buttonOn(3, 0);
    EXPECT_EQ(cell(3, 0), QStringLiteral("Yes"));
    EXPECT_EQ(cell(2, 2), QStringLiteral("V-keep"));

    {
        // The refusal in the run's one message.
        MessageScript script;
        script
            .expect(QStringLiteral("Posted: 2 of 3\nNot posted, refused: 1 (V-late)\n\n") + LedgerMessages::kClosedPeriod,
                    QStringLiteral("Posting"), Messages::Icon::Warning, Messages::Buttons::Ok)
            .withDetails(LedgerMessages::kClosedPeriod + QStringLiteral("\n\nPosted (2): 1001, 5\nNot posted, refused (1): V-late"));
        click(form_, QStringLiteral("cmdPost"));
    }
    EXPECT_TRUE(purchasePosted(receiving));
    EXPECT_TRUE(purchasePosted(memo));
    EXPECT_FALSE(purchasePosted(late));
    EXPECT_FALSE(purchasePosted(kept));
    EXPECT_EQ(count(QStringLiteral("GL Transaction")), 2);
    ASSERT_EQ(grid()->model()->rowCount(), 2);
    EXPECT_EQ(rowTexts(0, 7).mid(2), (QStringList{"V-late", "Voucher", "02/10/2024", "$10.00", "Error"}));
    EXPECT_EQ(cell(0, 0), QStringLiteral("Yes"));
    EXPECT_EQ((QStringList{cell(1, 0), cell(1, 2), cell(1, 6)}), (QStringList{"Yes", "V-keep", ""}));

    // Refresh builds a fresh list: the status of the last run is gone.
    click(form_, QStringLiteral("cmdRefresh"));
    EXPECT_EQ(cell(0, 6), QString());
}

// The Vendor ID cell button opens the row's document in the entry window of its kind and builds the
// list again, every row ticked; a kind without an entry window opens nothing.
TEST_P(PurchaseBatchWindowTest, TheVendorButtonOpensTheRowsDocumentAndBuildsTheListAgain)
{
    addPurchase(QStringLiteral("Receiving"), QStringLiteral("1001"), {{"AP PO Subtotal", money(5)}, {"AP PO Total Amount", money(5)}});
    simpleVoucher(QStringLiteral("V-1"), 10);
    rmaExample();
    simpleVoucher(QStringLiteral("1001"), 15); // the receiving's number, another kind
    open();
    ASSERT_EQ(grid()->model()->rowCount(), 4);
    buttonOn(0, 0);
    ASSERT_EQ(cell(0, 0), QStringLiteral("No"));

    buttonOn(3, 1);
    buttonOn(1, 1);
    buttonOn(0, 1);
    buttonOn(2, 1); // the RMA
    buttonOn(2, 2); // a column without a button does nothing
    using D = VendorWindows::PurchaseDocument;
    EXPECT_EQ(opened, (QStringList{QStringLiteral("%1 1001").arg(int(D::Voucher)), QStringLiteral("%1 V-1").arg(int(D::Voucher)),
                                   QStringLiteral("%1 1001").arg(int(D::Receiving))}));
    EXPECT_EQ(cell(0, 0), QStringLiteral("Yes"));
    EXPECT_EQ(PurchaseBatch::Rows(db(), true).size(), 4);
}

// With nothing to post the window says so and leaves Post disabled, Refresh usable, and Escape still
// closes it; the Purchasing menu's entry opens it.
TEST_P(PurchaseBatchWindowTest, AnEmptyListSaysSoAndDisablesPost)
{
    simpleVoucher(QStringLiteral("V-done"), 10, {{"AP PO Posted YN", 1}});
    addPurchase(QStringLiteral("PO"), QStringLiteral("P-1"), {{"AP PO Subtotal", money(5)}});
    PurchasingMenuEntries::Install();
    {
        MessageScript script;
        script.expect(kNoUnposted, QString(), Messages::Icon::Information, Messages::Buttons::Ok);
        ASSERT_TRUE(MenuDispatch::run(QStringLiteral("mnuPurchasingBatchPosting")));
    }
    form_ = Forms::find<frm_AP_Batch_Posting>();
    ASSERT_NE(form_, nullptr);
    EXPECT_TRUE(form_->isVisible());
    EXPECT_EQ(grid()->model()->rowCount(), 0);
    EXPECT_FALSE(child<QPushButton>(form_, QStringLiteral("cmdPost"))->isEnabled());
    EXPECT_TRUE(child<QPushButton>(form_, QStringLiteral("cmdRefresh"))->isEnabled());
    EXPECT_TRUE(child<QPushButton>(form_, QStringLiteral("cmdClose"))->isEnabled());
    buttonOn(0, 0); // no row: nothing happens
    press(grid(), Qt::Key_Escape);
    processDeferredDeletes();
    EXPECT_TRUE(form_.isNull());
}

// Posting everything empties the list, which then says so.
TEST_P(PurchaseBatchWindowTest, AfterEverythingIsPostedTheListIsEmpty)
{
    const int doc = simpleVoucher(QStringLiteral("V-1"), 10);
    open();
    {
        MessageScript script;
        script.expect(QStringLiteral("Posted: 1 of 1"), QStringLiteral("Posting"), Messages::Icon::Information, Messages::Buttons::Ok)
            .withDetails(QStringLiteral("Posted (1): V-1"));
        click(form_, QStringLiteral("cmdPost"));
    }
    EXPECT_TRUE(purchasePosted(doc));
    EXPECT_EQ(grid()->model()->rowCount(), 0);
    // Said in the window, not in a second box after the run's summary.
    EXPECT_EQ(textOf(form_, QStringLiteral("lblEmpty")), kNoUnposted);
    EXPECT_FALSE(child<QPushButton>(form_, QStringLiteral("cmdPost"))->isEnabled());
}

TORVIK_ON_EVERY_BACKEND(PurchaseBatchWindowTest);

} // namespace
