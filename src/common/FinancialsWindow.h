// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/db/Recordset.h"
#include "platform/ui/FieldBinder.h"

#include <QDate>
#include <QHash>
#include <QSize>
#include <QWidget>
#include <functional>
#include <vector>

class Database;
class QGridLayout;
class QLineEdit;
class QVBoxLayout;

// What the customer and vendor financials windows share: one party's stored figures, read only, in
// boxes `txtFields(<index>)` bound to the party's row; the aging amounts, the statistics by year to date,
// last year and lifetime, and Refresh, Re&Calculate (the figures rebuilt from the posted documents) and
// Close. Each window states its table, its column prefix and its rows; it adds its own boxes to the
// head and aging grids.
class FinancialsWindow : public QWidget {
    Q_OBJECT
public:
    struct StatisticsRow {
        const char* caption;
        const char* column; // "<prefix><column> YTD" and so on
        int boxes[3];       // YTD, last year, lifetime
        bool isCount;
    };
    struct Config {
        QString formName;
        QString caption;
        QString table;    // "AR Customer"
        QString prefix;   // of every column: "AR CUST "
        QString idColumn; // after the prefix
        QString columns;  // what the row is read with
        QString party;    // "Customer": the head's captions
        int nameSpan = 4; // the name box's columns
        std::vector<StatisticsRow> statistics;
        QString countSuffix; // after the caption of a row of counts
        bool buttonsRight = false;
        QSize size;
        // Rebuilds the party's figures; nothing is stored unless every figure could be taken.
        std::function<void(Database&, const QString& id, const QDate& today)> recalculate;
    };

    explicit FinancialsWindow(Config config, QWidget* parent = nullptr);

    // The party shown; reads its row.
    void OpenForm(const QString& id);
    void Command1_Click();
    void cmdRefresh_Click();
    QLineEdit* txtFields(int index) const { return boxes_.value(index); }
    Recordset* adoPrimaryRS() const { return rs_; }

protected:
    // A read-only box bound to "<prefix><column>".
    QLineEdit* box(int index, const QString& column, const DisplayFormat& format = {});
    // The ID and name rows.
    QGridLayout* addHead();
    // The four aging periods and their total, in row 1.
    QGridLayout* addAging();
    // The statistics, then the buttons; the window is done.
    void finish();

private:
    // The Total box: the sum of the four periods shown beside it. The stored total is kept only by
    // ReCalculate, so beside periods a posting has moved it would read as another figure.
    void showTotal();

    Config config_;
    QVBoxLayout* layout_ = nullptr;
    Recordset* rs_ = nullptr;
    FieldBinder binder_;
    QHash<int, QLineEdit*> boxes_;
};
