// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A column sized in one pass over its texts is as wide as the view's own measure of every row would make it.
#include "platform/ui/ColumnWidths.h"

#include <QFont>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <gtest/gtest.h>

namespace {

QStandardItemModel* modelOf(const QStringList& caption, const QList<QStringList>& rows, QObject* parent)
{
    auto* m = new QStandardItemModel(int(rows.size()), int(caption.size()), parent);
    m->setHorizontalHeaderLabels(caption);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            m->setItem(r, c, new QStandardItem(rows[r][c]));
    return m;
}

// Below the rows a view samples, its own resize measures every row: the one pass must agree with it.
TEST(ColumnWidths, AgreesWithTheViewsOwnMeasure)
{
    const QList<QStringList> rows = {
        {QStringLiteral("CHK 1001"), QStringLiteral("iiiiiiiiiiii"), QStringLiteral("$1,234.56"), QStringLiteral("one\nmuch longer line")},
        {QStringLiteral("WWW"), QStringLiteral("MMMMM"), QStringLiteral("$999,999.99"), QStringLiteral("short")},
        {QStringLiteral("42"), QStringLiteral("Ünïcödé ñame"), QStringLiteral("($5.00)"), QStringLiteral("")},
        {QString(), QStringLiteral("AV To Wa"), QStringLiteral("$0.00"), QStringLiteral("x")},
    };
    QTableView view;
    view.setModel(modelOf({QStringLiteral("Doc #"), QStringLiteral("Name"), QStringLiteral("A much wider caption than any amount"),
                           QStringLiteral("Notes")},
                          rows, &view));
    for (int c = 0; c < 4; ++c) {
        view.resizeColumnToContents(c);
        EXPECT_EQ(ColumnWidths::contentWidth(&view, c), view.horizontalHeader()->sectionSize(c)) << "column " << c;
    }
    // A row in a font of its own is measured in it.
    auto* m = static_cast<QStandardItemModel*>(view.model());
    QFont big = view.font();
    big.setPointSizeF(big.pointSizeF() * 3);
    m->item(3, 0)->setFont(big);
    view.resizeColumnToContents(0);
    EXPECT_EQ(ColumnWidths::contentWidth(&view, 0), view.horizontalHeader()->sectionSize(0));
}

// The widest text is found wherever it is in a long list, and an empty list is as wide as its caption.
TEST(ColumnWidths, FindsTheWidestRowAnywhereInALongList)
{
    QList<QStringList> rows;
    for (int r = 0; r < 20000; ++r)
        rows << QStringList{QStringLiteral("%1").arg(r % 100), QStringLiteral("No")};
    rows[19999][0] = QStringLiteral("RETURNED CHECK 99999");
    QTableView view;
    view.setModel(modelOf({QStringLiteral("Doc #"), QStringLiteral("Cleared")}, rows, &view));
    ColumnWidths::fit(&view, {0, 1});
    const int fitted = view.horizontalHeader()->sectionSize(0);
    auto* alone = new QStandardItemModel(1, 1, &view);
    alone->setHorizontalHeaderLabels({QStringLiteral("Doc #")});
    alone->setItem(0, 0, new QStandardItem(QStringLiteral("RETURNED CHECK 99999")));
    QTableView one;
    one.setModel(alone);
    one.resizeColumnToContents(0);
    EXPECT_EQ(fitted, one.horizontalHeader()->sectionSize(0));

    QTableView empty;
    empty.setModel(modelOf({QStringLiteral("A caption of some length")}, {}, &empty));
    EXPECT_EQ(ColumnWidths::contentWidth(&empty, 0), empty.horizontalHeader()->sectionSizeHint(0));
    EXPECT_EQ(ColumnWidths::contentWidth(&empty, 5), 0);
}

} // namespace
