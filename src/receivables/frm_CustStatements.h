// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/db/Recordset.h"

#include <QPointer>
#include <QWidget>

class QPushButton;
class QTableView;
class RecordsetModel;

// Print Customer Statements: the customers flagged for statements, each to be printed or not, and Print,
// which builds the chosen customers' statements and shows them through the report customer_statements.htm,
// returning when the report viewer closes.
class frm_CustStatements : public QWidget {
    Q_OBJECT
public:
    explicit frm_CustStatements(QWidget* parent = nullptr);
    ~frm_CustStatements() override;
    // The size the window opens at (a child window of the main window takes it, within the screen).
    QSize sizeHint() const override;

    // The cell button of a column: the "Print" column's turns Yes into No and No into Yes.
    void DataGrid1_ButtonClick(int column);
    void cmdPrint_Click();
    // Appends one customer's statement lines (on today's date, the sales clock).
    void BuildStatement(const QString& customerId);

    Recordset* selection() const { return rs_; }

private:
    void load();

    QPushButton* cmdPrint_ = nullptr;
    QTableView* DataGrid1_ = nullptr;
    RecordsetModel* model_ = nullptr;
    QPointer<Recordset> rs_;
};
