#pragma once
#include "platform/db/Recordset.h"
#include "platform/ui/RecordsetModel.h"

#include <QPointer>
#include <QVariantMap>
#include <QWidget>
#include <functional>

class Database;
class QLabel;
class QTableView;

// What one opening-balance window keeps: the documents (or receipts) a customer or vendor still had open
// when the company started its books here, one grid row each, stored at once as posted rows of their
// table. The window touches no ledger; a side that keeps running totals of its rows says how in afterWrite.
struct OpeningBalanceConfig {
    QString objectName;
    QString caption;

    QString table;      // the table the rows live in
    QString keyField;   // its key, assigned by the database
    QString typeField;  // the document type column and the value that marks an opening row
    QString typeValue;
    QString partyField; // the column that holds the customer's (vendor's) ID
    QString orderBy;    // the list's order, a constant SQL expression
    QString amountField;

    // The party row's columns the window reads; the first is the party's ID.
    QStringList partyFields;

    QList<GridColumn> columns;
    QList<int> hiddenColumns;
    int dateColumn = -1;  // its cell button opens the calendar with calendarCode
    int calendarCode = 0;

    // Fills a row just started: `reference` is the next number followed by today's "MMddyy".
    std::function<void(Recordset& row, const QVariantMap& party, const QString& reference)> fillNewRow;
    // After a cell of the current row was edited (typed or picked): derived columns.
    std::function<void(Recordset& row, int column)> afterEdit;
    // A cell button other than the date's: `window` is the opener the pick list writes into.
    std::function<void(QWidget* window, int column)> pick;
    // After the window wrote or removed rows of the party: its running totals follow them.
    std::function<void(Database& db, const QString& partyId)> afterWrite;

    // What Close checks on every row with an amount, in this order; the first missing value stops it.
    struct Check {
        QString field;
        QString message;
        int pickColumn = -1; // the cell button opened for that row after the message, -1 none
    };
    QList<Check> closeChecks;
};

// The opening-balance grid window: opened for one party (the caller's recordset positioned on it), it
// never shows an empty list, saves every row as soon as it is started or edited, checks on closing that
// every row with an amount is complete, and then removes the rows of no amount it created itself.
class OpeningBalanceWindow : public QWidget {
    Q_OBJECT
public:

    explicit OpeningBalanceWindow(OpeningBalanceConfig config, QWidget* parent = nullptr);
    ~OpeningBalanceWindow() override;

    // The party the window is for, read from the caller's recordset at its current row.
    void OpenForm(Recordset* rsParty);

    void cmdClose_Click();
    void grdDataGrid_ButtonClick(int column);

    Recordset* list() const { return rs_; }
    QTableView* grid() const { return grdDataGrid; }
    // The number part of the next reference: the highest key plus one, "0" for an empty table.
    QString GetNextNumber() const;
    qlonglong startingMark() const { return mark_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void load();
    void openList();
    void createRow();
    void fillCurrentRow();
    void saveCurrentRow();
    bool checkRows();
    bool readyToClose();
    void makeCurrent(int row);
    void cleanUp();
    void wrote();
    QString partyId() const;

    OpeningBalanceConfig config_;
    QVariantMap party_;
    QPointer<Recordset> rs_;
    RecordsetModel* model_ = nullptr;
    QTableView* grdDataGrid = nullptr;
    QLabel* lblfields = nullptr;
    qlonglong mark_ = 0;
    bool loaded_ = false;
    bool cleaned_ = false;
};
