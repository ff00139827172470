// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/LineKeyFirst.h"
#include "platform/db/Database.h"
#include "platform/ui/DocumentLinesModel.h"
#include "platform/ui/DocumentModel.h"
#include "support/MessageScript.h"
#include "support/TestCompany.h"

#include <QTableView>
#include <gtest/gtest.h>
#include <memory>

namespace {

const QString kKeyFirstHeader = QStringLiteral("AR Sales");
const QString kKeyFirstKey = QStringLiteral("AR SALE Document #");
const QString kKeyFirstLines = QStringLiteral("AR Sales Detail");
const QString kKeyFirstParent = QStringLiteral("AR SALED Document #");
const QString kItem = QStringLiteral("AR SALED Item Id");
const QString kMessage = QStringLiteral("You must select Item ID first before continue");
const QString kTitle = QStringLiteral("Error Selection");

} // namespace

// The key-first rule on an invoice's lines in a grid: the item is the key cell, the description another.
class LineKeyFirstTest : public CompanyTest {
protected:
    void TearDown() override
    {
        view_.reset();
        doc_.reset();
        CompanyTest::TearDown();
    }
    // A stored invoice whose lines hold these items (empty: a line without its item), open in the grid.
    void openLines(const QStringList& items)
    {
        const int doc = db().insertReturning(QStringLiteral("INSERT INTO [%1] ([AR SALE Document Type]) VALUES ('Invoice') RETURNING [%2]")
                                                 .arg(kKeyFirstHeader, kKeyFirstKey))
                            .toInt();
        for (const QString& item : items)
            db().exec(QStringLiteral("INSERT INTO [%1] ([%2], [%3]) VALUES (?, ?)").arg(kKeyFirstLines, kKeyFirstParent, kItem),
                      {doc, item.isEmpty() ? QVariant() : QVariant(item)});
        doc_ = std::make_unique<DocumentModel>(db());
        Recordset::Options header;
        header.source = QStringLiteral("SELECT * FROM [%1] ORDER BY [%2]").arg(kKeyFirstHeader, kKeyFirstKey);
        header.updateTable = kKeyFirstHeader;
        header.keyFields = {kKeyFirstKey};
        doc_->open(header, {kKeyFirstLines, kKeyFirstKey, kKeyFirstParent, QStringLiteral("[AR SALED ID]")});
        DocumentLinesModel& lines = doc_->linesModel();
        GridColumn item;
        item.caption = QStringLiteral("Item ID");
        item.field = kItem;
        GridColumn description;
        description.caption = QStringLiteral("Description");
        description.field = QStringLiteral("AR SALED Description");
        lines.setColumns({item, description});
        view_ = std::make_unique<QTableView>();
        lines.attach(view_.get());
    }
    DocumentConfig config(bool whenLeft) const
    {
        DocumentConfig c;
        c.keyColumn = 0;
        c.keyFirstMessage = kMessage;
        c.keyFirstTitle = kTitle;
        c.keyFirstWhenLeft = whenLeft;
        return c;
    }

    std::unique_ptr<DocumentModel> doc_;
    std::unique_ptr<QTableView> view_;
};

// Entering another cell of a line without its key sends the grid back to the line's key cell and says so;
// a line with its key, or its key cell itself, is entered as it is.
TEST_P(LineKeyFirstTest, AnotherCellOfALineWithoutItsKeyGoesBackToTheKeyCell)
{
    openLines({QStringLiteral("WIDGET"), QString()});
    const DocumentConfig c = config(false);
    LineKeyFirst keyFirst(c);
    keyFirst.attach(doc_.get(), view_.get());
    {
        MessageScript none;
        EXPECT_FALSE(keyFirst.sentBack(0, 1, -1)) << "a line with its key";
        EXPECT_FALSE(keyFirst.sentBack(1, 0, 0)) << "the key cell itself";
    }
    MessageScript script;
    script.expect(kMessage, kTitle, Messages::Icon::Information, Messages::Buttons::Ok);
    EXPECT_TRUE(keyFirst.sentBack(1, 1, 0));
    script.verify();
    EXPECT_EQ(view_->currentIndex().row(), 1);
    EXPECT_EQ(view_->currentIndex().column(), 0);
    EXPECT_FALSE(keyFirst.sendingBack());
}

// With keyFirstWhenLeft the key may be typed after the other cells: only leaving a stored line without
// its key for another line sends the grid back to that line's key cell.
TEST_P(LineKeyFirstTest, WhenLeftOnlyLeavingALineWithoutItsKeySendsTheGridBack)
{
    openLines({QString(), QStringLiteral("WIDGET")});
    const DocumentConfig c = config(true);
    LineKeyFirst keyFirst(c);
    keyFirst.attach(doc_.get(), view_.get());
    {
        MessageScript none;
        EXPECT_FALSE(keyFirst.sentBack(0, 1, -1)) << "another cell of the line without its key";
        EXPECT_FALSE(keyFirst.sentBack(0, 1, 0)) << "a move within the line";
        EXPECT_FALSE(keyFirst.sentBack(0, 0, 1)) << "leaving a line with its key";
    }
    MessageScript script;
    script.expect(kMessage, kTitle, Messages::Icon::Information, Messages::Buttons::Ok);
    EXPECT_TRUE(keyFirst.sentBack(1, 1, 0));
    script.verify();
    EXPECT_EQ(view_->currentIndex().row(), 0);
    EXPECT_EQ(view_->currentIndex().column(), 0);
}

TORVIK_ON_EVERY_BACKEND(LineKeyFirstTest);
