// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/db/Recordset.h"
#include "posting/BatchRun.h"

#include <QPointer>
#include <QSet>
#include <QWidget>
#include <functional>

class Database;
class ProgressRun;
class QLabel;
class QPushButton;
class QTableView;
class RecordsetModel;

// What one batch posting window lists and does: its texts, the list it shows, and how it ticks, posts
// and opens a listed document. The sales and the purchase batch posting windows are configurations.
struct BatchPostingConfig {
    QString objectName;
    QString caption;      // the window's title and the error log's form label
    QString partyCaption; // "Customer ID", "Vendor ID": the grid's second column
    QString refreshCaption;
    QString emptyMessage;  // said when the list is built empty
    QString loadProcedure; // the error log's name for a fault while the list is built
    // Empties and refills the list; the number of rows listed. keepStatuses: after a post run, the
    // documents still listed keep the status the run gave them.
    std::function<int(Database&, bool keepStatuses)> load;
    QString listSql; // the grid's query over the list: [Row ID], [Post YN], [Document ID], the party, ...
    std::function<void(Database&, int rowId, bool post)> setTick;
    // The post run, told of its steps for the progress window; it shows nothing itself. The window says
    // what it had to say, then the summary.
    std::function<BatchRun::RunResult(Database&, const ProgressFn& progress, const ProgressOnFn& on)> run;
    // Shows the document of that type and external number in its own entry window.
    std::function<void(const QString& type, const QString& number)> openDocument;
};

// A batch posting window: every unposted document its configuration lists, each ticked for posting;
// the bookkeeper unticks rows, opens a listed document in its own window, refreshes the list and posts
// the ticked ones.
class BatchPostingWindow : public QWidget {
    Q_OBJECT
public:
    BatchPostingWindow(BatchPostingConfig config, QWidget* parent);
    ~BatchPostingWindow() override;

    // Rebuilds the list and shows it; after a post run the documents still listed show their status.
    void LoadList(bool afterRun = false);
    // The cell button of a column of the current row: 0 toggles the tick, 1 opens the document.
    void grdDataGrid_ButtonClick(int column);
    void cmdPost_Click();
    void cmdClose_Click();

    Recordset* list() const { return rs_; }

    // What a run did, in a box that fits the screen however long the batch: the counts, with the
    // documents of each in its details.
    static void showSummary(const BatchRun::RunResult& result);

private:
    void build();
    // LoadList; an empty list is said in a box only when the user's own click asked for the list.
    void loadList(bool afterRun, bool emptyInABox);
    bool hasRows() const;
    // Reads the list again once each document window now open closes: while open it holds its document,
    // which the list shows as in use.
    void reloadWhenWindowsClose();

    const BatchPostingConfig config_;
    QPointer<Recordset> rs_;
    RecordsetModel* model_ = nullptr;
    QTableView* grdDataGrid_ = nullptr;
    QPushButton* cmdRefresh_ = nullptr;
    QPushButton* cmdPost_ = nullptr;
    QPushButton* cmdClose_ = nullptr;
    QLabel* lblEmpty_ = nullptr;
    QSet<QObject*> watched_;
};
