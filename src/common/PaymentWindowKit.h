// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <map>

class PaymentGridModel;
class QGridLayout;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QTableView;
class QWidget;

// The pieces the cash receipts and cash payments windows are built of: a labelled box of the header
// (`txtFields(<index>)` with its `lblLabels(<index>)`), the small lookup buttons, the documents grid and
// the bottom row of totals and command buttons.
namespace PaymentWindowKit {

QLineEdit* addBox(QWidget* owner, QGridLayout* grid, int& row, std::map<int, QLineEdit*>& boxes, int index, const QString& caption,
                  bool readOnly, QPushButton* button = nullptr);
QPushButton* pictureButton(QWidget* owner, const QString& name, const QString& tip);
// `grdDataGrid` over the model, room for its eight columns and a page of documents.
QTableView* documentsGrid(QWidget* owner, PaymentGridModel* model);

// "Total Due:" and "Applied Amount:", then the command buttons, right-aligned.
struct BottomRow {
    QWidget* owner = nullptr;
    QHBoxLayout* layout = nullptr;
    QLineEdit* totalDue = nullptr;
    QLineEdit* totalApplied = nullptr;
    QPushButton* button(const QString& name, const QString& caption) const;
};
BottomRow bottomRow(QWidget* owner);

// Reloads the grid and shows its totals; with no rows the boxes keep their text.
void showTotals(PaymentGridModel* model, QLineEdit* totalDue, QLineEdit* totalApplied);

} // namespace PaymentWindowKit
