// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "lookups/PickRow.h"
#include "platform/db/Recordset.h"

#include <QDialog>
#include <memory>
#include <optional>

class HandBackTable;
class QLineEdit;
class QPushButton;
class QTableView;
class RecordsetModel;

// The generic lookup: a modal grid over whatever list the opener passes.
//   value mode (GetWhichTable): the opener's statement is listed; Select hands the current row back by
//     the lookup code, into the opener's own controls (AllLookupCodes);
//   record mode (ToWhichRecord): the grid shows the opener's own recordset, so moving in it moves the
//     opener; Select only closes.
// Captions come from a "//"-separated header; columns after the last captioned one stay hidden.
class AllLookup : public QDialog {
    Q_OBJECT
public:
    explicit AllLookup(QWidget* parent = nullptr);
    ~AllLookup() override;

    // Opens the list; false (after "No data to publish.") when it has no rows or could not be read.
    bool GetWhichTable(int FormType, const QString& SQLstatement, const QString& GridName, const QString& grdDataGridHeader,
                       const QVariantList& params = {});
    void ToWhichRecord(Recordset* adoPrimaryRS, const QString& GridName, const QString& grdDataGridHeader);

    // Select (and the grid's double-click).
    void CmdSelect_Click();
    // The row the last value-mode Select chose.
    const std::optional<PickRow>& chosen() const { return chosen_; }
    // The displayed text of a column of the grid's current row.
    QString currentText(int column) const;

    // The caller sequence of value mode: open the list, show it modally, hand the chosen row back into
    // the opener by the code. True when something was written.
    static bool lookup(QWidget* opener, int code, const QString& sql, const QVariantList& params, const QString& gridName,
                       const QString& header);
    // The caller sequence of record mode.
    static void browse(Recordset* openerRecordset, const QString& gridName, const QString& header);

    // Splits a header at "//"; the captions of the first columns.
    static QStringList captionsOf(const QString& header);

protected:
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void bind(Recordset* rs, const QString& gridName, const QString& header);
    void followCurrentRow();
    void findTyped(const QString& typed);
    PickRow currentRow() const;
    void release();

    QLineEdit* Text1 = nullptr;
    QPushButton* CmdSelect = nullptr;
    QTableView* grdAllLookup = nullptr;
    RecordsetModel* model_ = nullptr;
    std::unique_ptr<Recordset> list_;
    Recordset* shown_ = nullptr;
    int code_ = 0;
    bool recordMode_ = false;
    bool finding_ = false; // typing in Text1 moves the grid; the typed text stays as it is
    std::optional<PickRow> chosen_;
    std::optional<PickRow>* sink_ = nullptr; // the result of a running lookup()
};
