// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/DocumentForm.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/DocumentVersions.h"
#include "platform/db/FaultSeam.h"
#include "platform/db/Money.h"
#include "platform/ui/DocumentModel.h"
#include "platform/ui/Messages.h"
#include "platform/ui/RecordsetModel.h"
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
#include <QTableView>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A kind of document whose header stores the totals of its lines.
struct Totalled {
    const char* name;
    std::function<void(std::unique_ptr<DocumentForm>&)> open;
    QString header;
    QString typeColumn;
    QString typeValue;
    QString subtotal;          // the header's total of its lines
    QString lineTotal;         // a line's total
    QString price;             // a line's unit price or cost
    QStringList typedQuantity; // the line column typed, the first of these the window shows
};

template <class F> std::function<void(std::unique_ptr<DocumentForm>&)> windowOf()
{
    return [](std::unique_ptr<DocumentForm>& holder) { UiDriver::openWindow<F>(holder); };
}

QList<Totalled> totalledKinds()
{
    const auto sale = [](const char* name, const char* type, std::function<void(std::unique_ptr<DocumentForm>&)> open) {
        return Totalled{name,
                        std::move(open),
                        QStringLiteral("AR Sales"),
                        QStringLiteral("AR SALE Document Type"),
                        QString::fromLatin1(type),
                        QStringLiteral("AR SALE Subtotal"),
                        QStringLiteral("AR SALED Item Total"),
                        QStringLiteral("AR SALED Unit Price"),
                        {QStringLiteral("AR SALED Qty")}};
    };
    const auto order = [](const char* name, const char* type, std::function<void(std::unique_ptr<DocumentForm>&)> open) {
        return Totalled{name,
                        std::move(open),
                        QStringLiteral("AR Order"),
                        QStringLiteral("AR ORDER Document Type"),
                        QString::fromLatin1(type),
                        QStringLiteral("AR ORDER Subtotal"),
                        QStringLiteral("AR ORDERD Item Total"),
                        QStringLiteral("AR ORDERD Unit Price"),
                        {QStringLiteral("AR ORDERD Qty")}};
    };
    const auto purchase = [](const char* name, const char* type, std::function<void(std::unique_ptr<DocumentForm>&)> open) {
        return Totalled{name,
                        std::move(open),
                        QStringLiteral("AP Purchase"),
                        QStringLiteral("AP PO Document Type"),
                        QString::fromLatin1(type),
                        QStringLiteral("AP PO Subtotal"),
                        QStringLiteral("AP POD Item Total"),
                        QStringLiteral("AP POD Unit Cost"),
                        {QStringLiteral("AP POD Total Qty Received"), QStringLiteral("AP POD Qty")}};
    };
    return {
        sale("invoice", "Invoice", windowOf<frm_AR_Sales_Entry>()),
        sale("sales memo", "Sales Memo", windowOf<frm_AR_Sales_Memo_Entry>()),
        sale("credit memo", "Credit Memo", windowOf<frm_AR_Credit_Entry>()),
        sale("return", "Return", windowOf<frm_AR_Return_Entry>()),
        order("order", "Order", windowOf<frm_AR_Order_Entry>()),
        order("quote", "Quote", windowOf<frm_AR_Quote_Entry>()),
        purchase("purchase order", "PO", windowOf<frm_AP_Purchase_Entry>()),
        purchase("receiving", "Receiving", windowOf<frm_AP_Receiving_Entry>()),
        purchase("vendor credit", "Credit Memo", windowOf<frm_AP_Credit_Entry>()),
        purchase("RMA", "RMA", windowOf<frm_AP_RMA_Entry>()),
    };
}

const DocumentVersions::Document& tablesOf(const QString& header)
{
    for (const DocumentVersions::Document& d : DocumentVersions::documents())
        if (d.header == header)
            return d;
    throw std::logic_error("no such document table");
}

enum class Way { CellLeft, Update, LineDeleted, KilledAfterTheCell };

const char* nameOf(Way w)
{
    switch (w) {
    case Way::CellLeft: return "grid cell left";
    case Way::Update: return "Update";
    case Way::LineDeleted: return "line deleted";
    case Way::KilledAfterTheCell: return "killed after the cell";
    }
    return "";
}

} // namespace

// A line written in a document window, every way a line is written: the stored header carries the
// totals of its stored lines at once, in the same transaction, and the window holds nothing more to ask
// about when it closes.
class HeaderFollowsLinesTest : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        previous_ = Messages::setHandler([](const Messages::Message& m) {
            return m.buttons == Messages::Buttons::YesNo ? Messages::Answer::Yes : Messages::Answer::Ok;
        });
    }
    void TearDown() override
    {
        UiDriver::discardWindow(form);
        Messages::setHandler(previous_);
        CompanyTest::TearDown();
    }
    // A stored document with lines of one unit at $5.00 each, its header at their total.
    int addDocument(const Totalled& k, int lines)
    {
        const DocumentVersions::Document& t = tablesOf(k.header);
        const Money five = Money::fromDouble(5);
        const int doc = db().insertReturning(QStringLiteral("INSERT INTO [%1] ([%2], [%3]) VALUES (?, ?) RETURNING [%4]")
                                                 .arg(t.header, k.typeColumn, k.subtotal, t.key),
                                             {k.typeValue, five.times(lines).toVariant()})
                            .toInt();
        for (int i = 0; i < lines; ++i) {
            QString columns = QStringLiteral("[%1], [%2], [%3]").arg(t.lineParent, k.price, k.lineTotal);
            QString marks = QStringLiteral("?, ?, ?");
            QVariantList values{doc, five.toVariant(), five.toVariant()};
            for (const QString& q : k.typedQuantity) {
                columns += QStringLiteral(", [%1]").arg(q);
                marks += QStringLiteral(", 1");
            }
            db().exec(QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3)").arg(t.lines, columns, marks), values);
        }
        return doc;
    }
    Money stored(const QString& sql, int doc) { return Money::fromStored(db().scalar(sql, {doc})); }
    // The first line column of the window that shows one of the fields.
    int columnOf(const QStringList& fields)
    {
        const QList<DocumentConfig::LineColumn>& columns = form->config().lineColumns;
        for (const QString& field : fields)
            for (int i = 0; i < columns.size(); ++i)
                if (columns[i].typed && columns[i].column.field.compare(field, Qt::CaseInsensitive) == 0)
                    return i;
        return -1;
    }

    std::unique_ptr<DocumentForm> form;

private:
    Messages::Handler previous_;
};

TEST_P(HeaderFollowsLinesTest, EveryWayALineIsWrittenStoresItsHeaderTotalsWithIt)
{
    for (const Totalled& k : totalledKinds()) {
        const DocumentVersions::Document& t = tablesOf(k.header);
        for (const Way way : {Way::CellLeft, Way::Update, Way::LineDeleted, Way::KilledAfterTheCell}) {
            SCOPED_TRACE(QStringLiteral("%1: %2").arg(QLatin1String(k.name), QLatin1String(nameOf(way))).toStdString());
            db().exec(QStringLiteral("DELETE FROM [%1]").arg(t.lines));
            db().exec(QStringLiteral("DELETE FROM [%1]").arg(t.header));
            const int doc = addDocument(k, way == Way::LineDeleted ? 2 : 1);
            k.open(form);
            ASSERT_TRUE(form->moveToKey(doc));
            auto* lines = static_cast<RecordsetModel*>(form->grid()->model());
            // 4 typed as the quantity makes the line $20.00; a kind whose lines are amounts alone takes $4.00.
            Money expected = Money::fromDouble(5);
            if (way == Way::LineDeleted) {
                form->grid()->setCurrentIndex(lines->index(0, 1));
                ASSERT_TRUE(lines->deleteCurrentRow());
            } else {
                int column = columnOf(k.typedQuantity);
                expected = Money::fromDouble(20);
                if (column < 0) {
                    column = columnOf({k.lineTotal});
                    expected = Money::fromDouble(4);
                }
                ASSERT_GE(column, 0);
                ASSERT_TRUE(lines->setData(lines->index(0, column), QStringLiteral("4")));
                if (way == Way::Update)
                    form->cmdUpdate_Click();
            }
            QCoreApplication::processEvents();
            // What another desk reads now, the program killed or not: the header is its lines.
            const Money lineSum = stored(
                QStringLiteral("SELECT SUM([%1]) FROM [%2] WHERE [%3] = ?").arg(k.lineTotal, t.lines, t.lineParent), doc);
            EXPECT_EQ(lineSum.abs(), expected);
            EXPECT_EQ(stored(QStringLiteral("SELECT [%1] FROM [%2] WHERE [%3] = ?").arg(k.subtotal, t.header, t.key), doc).abs(),
                      lineSum.abs());
            // Stored with its totals, the line is nothing left to ask about at closing.
            EXPECT_FALSE(form->holdsUnsavedWork());
            if (way == Way::KilledAfterTheCell)
                form.reset(); // no closing steps at all
            else
                UiDriver::closeWindow(form);
            EXPECT_EQ(stored(QStringLiteral("SELECT [%1] FROM [%2] WHERE [%3] = ?").arg(k.subtotal, t.header, t.key), doc).abs(),
                      lineSum.abs());
        }
    }
}

// A line's store that fails once the line is written (a full disk at the commit) keeps neither the line
// nor its totals: the stored document stays whole as it was, and the window shows it so.
TEST_P(HeaderFollowsLinesTest, ALineStoreThatFailsKeepsNeitherTheLineNorItsTotals)
{
    const QList<Totalled> kinds = totalledKinds();
    const Totalled& k = kinds.front(); // an invoice
    const DocumentVersions::Document& t = tablesOf(k.header);
    const int doc = addDocument(k, 1);
    k.open(form);
    ASSERT_TRUE(form->moveToKey(doc));
    auto* lines = static_cast<RecordsetModel*>(form->grid()->model());
    const int column = columnOf(k.typedQuantity);
    ASSERT_GE(column, 0);
    FaultSeam::failAt(DocumentModel::kFaultPoint, 1, DbError(DbError::Kind::DiskFull, DbError::environmentalText(DbError::Kind::DiskFull)));
    lines->setData(lines->index(0, column), QStringLiteral("4"));
    QCoreApplication::processEvents();
    FaultSeam::disarm();
    EXPECT_EQ(stored(QStringLiteral("SELECT SUM([%1]) FROM [%2] WHERE [%3] = ?").arg(k.lineTotal, t.lines, t.lineParent), doc),
              Money::fromDouble(5));
    EXPECT_EQ(stored(QStringLiteral("SELECT [%1] FROM [%2] WHERE [%3] = ?").arg(k.subtotal, t.header, t.key), doc), Money::fromDouble(5));
    EXPECT_EQ(lines->index(0, column).data().toString(), QStringLiteral("1"));
    // The next line written stores it with its totals.
    ASSERT_TRUE(lines->setData(lines->index(0, column), QStringLiteral("4")));
    EXPECT_EQ(stored(QStringLiteral("SELECT [%1] FROM [%2] WHERE [%3] = ?").arg(k.subtotal, t.header, t.key), doc), Money::fromDouble(20));
}

TORVIK_ON_EVERY_BACKEND(HeaderFollowsLinesTest);
