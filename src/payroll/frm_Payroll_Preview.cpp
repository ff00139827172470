// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "payroll/frm_Payroll_Preview.h"

#include "common/SetupControls.h"
#include "payroll/GridRecordset.h"
#include "payroll/ParenthesesGrid.h"
#include "payroll/PayrollWidgets.h"
#include "platform/db/CompanyDb.h"
#include "platform/db/DbError.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/RecordsetModel.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

// Lists the payroll register rows whose PRINTED is 0 in a grid that takes no edits, and reads them
// once, at the end of the constructor. The columns and the recordset belong to the model; the grid
// only displays it, and the destructor takes the recordset away again. A database error is shown
// to the user and the window still opens.
frm_Payroll_Preview::frm_Payroll_Preview(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frm_Payroll_Preview"));
    setWindowTitle(QStringLiteral("Payroll Preview"));

    auto* caption = new QLabel(QStringLiteral("Check    to    Print"), this);
    QFont big = caption->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.3);
    caption->setFont(big);

    auto* grid = new QTableView(this);
    grid->setObjectName(QStringLiteral("dtgrdDataGrid"));
    auto* model = new ParenthesesGrid(this);
    // These are positions in the column list set below, so adding or moving a column there means
    // adjusting them too.
    model->setParenthesesColumns({7, 9, 11});
    model_ = model;
    model_->setAllowUpdate(false);
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    const DisplayFormat money = DisplayFormat::currency();
    // Caption and field are separate because they can differ: "Adj GROSS" reads AGI and "STATE"
    // reads STATETAX.
    auto amount = [&](const char* caption, const char* field) {
        return GridColumn{QString::fromLatin1(caption), QString::fromLatin1(field), money, true, false, right};
    };
    model_->setColumns({
        GridColumn{QStringLiteral("EMP ID"), QStringLiteral("EMP ID"), {}, true},
        amount("NETPAY", "NETPAY"),
        GridColumn{QStringLiteral("DATE"), QStringLiteral("DATE"), DisplayFormat::shortDate(), true},
        amount("GROSS", "GROSS"),
        amount("PRETAX DED", "PRETAXDED"),
        amount("Adj GROSS", "AGI"),
        amount("FICA", "FICA"),
        amount("FIT", "FIT"),
        amount("STATE", "STATETAX"),
        amount("LOCAL", "LOCAL"),
        amount("ADDITIONS", "ADDITIONS"),
        amount("DEDUCTIONS", "DEDUCTIONS"),
    });
    model_->attach(grid);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);

    auto* closeButton = SetupControls::button(this, QStringLiteral("cmdClose"), QStringLiteral("&Close"));
    connect(closeButton, &QPushButton::clicked, this, [this] { close(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(closeButton);

    auto* v = new QVBoxLayout(this);
    v->addWidget(caption, 0, Qt::AlignHCenter);
    v->addWidget(grid, 1);
    v->addLayout(buttons);

    BusyCursor busy;
    try {
        Recordset::Options o;
        // NAME sorts the rows without being a column of the grid; ID settles the order of checks
        // under the same name.
        o.source = QStringLiteral("SELECT * FROM [Pyrl - Register] WHERE [PRINTED] = 0 ORDER BY [NAME], [ID]");
        o.updateTable = QStringLiteral("Pyrl - Register");
        GridRecordset::reopen(rs_, model_, CompanyDb::db(), this, o);
    } catch (const DbError& e) {
        // The wait cursor goes before the message opens, or it would stay on while the user has to
        // answer.
        busy.restore();
        PayrollWidgets::showError(e);
    }
}

frm_Payroll_Preview::~frm_Payroll_Preview()
{
    // The base class deletes the child objects after this body, so the model lets go of the
    // recordset while both still exist.
    model_->setRecordset(nullptr);
}

QSize frm_Payroll_Preview::sizeHint() const
{
    // Room for the register's columns under their whole captions.
    return QSize(1100, 520);
}
