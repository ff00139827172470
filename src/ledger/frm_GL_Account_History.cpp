// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ledger/frm_GL_Account_History.h"

#include "ledger/AccountWindowBars.h"
#include "platform/db/CompanyDb.h"
#include "platform/db/DbError.h"
#include "platform/ui/Messages.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

// Shows one account's ledger lines in a read-only grid that is refilled as a whole on each load.
// OpenAccount stores the account and drops any sort, then reload queries the company database and
// passes the lines to show, which rebuilds the rows and the record label. Refresh and heading
// clicks repeat the query with the remembered account and sort column, inside a wrapper that turns
// a database error into a message; OpenAccount lets that error reach its caller. The navigation
// commands only move the grid's current row. Ending the dialog also schedules its deletion, so no
// pointer to it may be kept after that.
frm_GL_Account_History::frm_GL_Account_History(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frm_GL_Account_History"));
    setWindowTitle(QStringLiteral("Account History"));
    setModal(true);
    grid_ = new QTableWidget(0, 7, this);
    grid_->setObjectName(QStringLiteral("grdDataGrid"));
    grid_->setHorizontalHeaderLabels({QStringLiteral("Account No"), QStringLiteral("Document #"), QStringLiteral("Source"),
                                      QStringLiteral("Reference"), QStringLiteral("Date"), QStringLiteral("Debit Amount"),
                                      QStringLiteral("Credit Amount")});
    // Ledger lines change only by posting: the grid is for reading.
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->horizontalHeader()->setSectionsClickable(true);
    connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { sortBy(c); });
    // Row changes made with the mouse or inside the grid do not pass through navigate, so the
    // label follows this signal.
    connect(grid_, &QTableWidget::currentCellChanged, this, [this] { updateStatus(); });

    bars_ = new AccountWindowBars(this, {[this] { cmdRefresh_Click(); }, [this] { cmdClose_Click(); }, [this] { cmdFirst_Click(); },
                                         [this] { cmdPrevious_Click(); }, [this] { cmdNext_Click(); }, [this] { cmdLast_Click(); }});
    bars_->watch(grid_);
    lblStatus = bars_->status();

    auto* v = new QVBoxLayout(this);
    v->addWidget(grid_, 1);
    v->addWidget(bars_->buttons());
    v->addWidget(bars_->statBox());
    resize(760, 420);
}

void frm_GL_Account_History::OpenAccount(const QString& accountNo)
{
    account_ = accountNo;
    // -1 means no heading chosen: an account newly opened does not inherit the last sort.
    sortColumn_ = -1;
    reload();
}

void frm_GL_Account_History::reload()
{
    show(AccountHistory::Lines(CompanyDb::db(), account_, sortColumn_));
}

void frm_GL_Account_History::show(const QList<AccountHistory::Line>& lines)
{
    lines_ = lines;
    // Dropping all rows first deletes the old items and the current cell, so the selection starts
    // afresh.
    grid_->setRowCount(0);
    grid_->setRowCount(int(lines.size()));
    for (int r = 0; r < lines.size(); ++r) {
        const AccountHistory::Line& l = lines[r];
        const QStringList cells{l.account,
                                l.documentNo,
                                l.source,
                                l.reference,
                                l.date.isValid() ? l.date.toString(QStringLiteral("M/d/yyyy")) : QString(),
                                l.debit.toCurrencyString(),
                                l.credit.toCurrencyString()};
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            if (c >= 5)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid_->setItem(r, c, item);
        }
    }
    if (!lines.isEmpty())
        grid_->setCurrentCell(0, 0);
    updateStatus();
}

void frm_GL_Account_History::guarded(const std::function<void()>& step)
{
    try {
        step();
    } catch (const DbError& e) {
        Messages::show(e.text(), {}, Messages::Icon::None, Messages::Buttons::Ok, this);
    }
}

void frm_GL_Account_History::sortBy(int column)
{
    guarded([&] {
        // The column is kept even when the reload fails: the grid then still shows the old lines,
        // and the next Refresh asks for this order again.
        sortColumn_ = column;
        reload();
    });
}

void frm_GL_Account_History::cmdRefresh_Click()
{
    guarded([this] { reload(); });
}

void frm_GL_Account_History::cmdClose_Click()
{
    // For a visible dialog close() goes through reject to done, so this path deletes the window
    // too.
    close();
}

void frm_GL_Account_History::navigate(NavigationKeys::Move m)
{
    if (grid_->rowCount() == 0)
        return;
    // currentColumn is -1 when no cell is current; qMax makes that column 0.
    grid_->setCurrentCell(NavigationKeys::rowFor(m, grid_->currentRow(), grid_->rowCount()), qMax(0, grid_->currentColumn()));
    updateStatus();
}

void frm_GL_Account_History::cmdFirst_Click()
{
    navigate(NavigationKeys::Move::First);
}
void frm_GL_Account_History::cmdPrevious_Click()
{
    navigate(NavigationKeys::Move::Previous);
}
void frm_GL_Account_History::cmdNext_Click()
{
    navigate(NavigationKeys::Move::Next);
}
void frm_GL_Account_History::cmdLast_Click()
{
    navigate(NavigationKeys::Move::Last);
}

void frm_GL_Account_History::updateStatus()
{
    // Rows count from 0 and the label from 1: row 0 of 12 reads "Record: 1 of 12".
    if (grid_->rowCount() == 0 || grid_->currentRow() < 0)
        lblStatus->clear();
    else
        lblStatus->setText(QStringLiteral("Record: %1 of %2").arg(grid_->currentRow() + 1).arg(grid_->rowCount()));
}

void frm_GL_Account_History::keyPressEvent(QKeyEvent* event)
{
    if (!bars_->handleKey(event->key(), event->modifiers(), focusWidget()))
        QDialog::keyPressEvent(event);
}

void frm_GL_Account_History::done(int result)
{
    QDialog::done(result);
    // A plain delete would destroy the object while its own member functions are still running.
    deleteLater();
}
