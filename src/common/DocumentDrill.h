// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/db/Recordset.h"

#include <QWidget>
#include <functional>

class QLabel;
class QTableView;
class RecordsetModel;

// What one drill-down lists: four columns (date, type, number, amount) of the documents one key names.
struct DocumentDrillConfig {
    QString formName;
    QString caption;
    QString updateTable; // the table the list reads
    QString listSql;     // SELECT of the four fields, with one ? for the key; the caller's constant
    QString sortAlias;   // put before a field when the list is sorted by it ("s.")
    QStringList fields;  // date, type, number, amount
    QStringList captions;
    bool emptyListActs = false; // Refresh, sort and the keys act on an empty list too
    // Opens the document of a row; false when no window shows its type.
    std::function<bool(QWidget* drill, const QString& type, const QString& number)> open;
};

// The documents of a customer, vendor or project, read only: date, type, external number and amount.
// A double-click opens the document in its entry window; a click on a heading sorts by that column.
class DocumentDrill : public QWidget {
    Q_OBJECT
public:
    void OpenForm(const QString& key);
    Recordset* adoPrimaryRS() const { return rs_; }
    // Opens the current row's document; false when no window shows its type or the list is empty.
    bool openCurrent();
    void sortByColumn(int column);
    void cmdFirst_Click();
    void cmdPrevious_Click();
    void cmdNext_Click();
    void cmdLast_Click();
    void cmdRefresh_Click();

protected:
    DocumentDrill(DocumentDrillConfig config, QWidget* parent);
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateStatus();
    // Whether the keys and Esc act: with rows, or on an empty list where the window says so.
    bool listActs() const;
    // Runs a navigation key's move on the list; false for any other key.
    bool navigate(QKeyEvent* event);
    void openBase(const QString& order);

    DocumentDrillConfig config_;
    QString key_;
    Recordset* rs_ = nullptr;
    RecordsetModel* model_ = nullptr;
    QTableView* grdDataGrid = nullptr;
    QLabel* lblStatus = nullptr;
};
