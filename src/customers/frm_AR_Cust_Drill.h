#pragma once
#include "platform/db/Recordset.h"

#include <QWidget>

class QLabel;
class QTableView;
class RecordsetModel;

// The sales documents of a customer (or with lines charged to a project), read only: date, type,
// external number and amount. A double-click opens the document in its entry window; a click on a
// heading sorts by that column.
class CustomerDrill : public QWidget {
    Q_OBJECT
public:
    static constexpr bool kMdiChild = false;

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
    CustomerDrill(const QString& formName, bool projects, QWidget* parent);
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateStatus();
    // Runs a navigation key's move on the list; false for any other key.
    bool navigate(QKeyEvent* event);
    void openBase(const QString& order);

    bool projects_;
    QString key_;
    Recordset* rs_ = nullptr;
    RecordsetModel* model_ = nullptr;
    QTableView* grdDataGrid = nullptr;
    QLabel* lblStatus = nullptr;
};

class frm_AR_Cust_Drill : public CustomerDrill {
    Q_OBJECT
public:
    explicit frm_AR_Cust_Drill(QWidget* parent = nullptr);
};

class frm_AR_Cust_Proj_Drill : public CustomerDrill {
    Q_OBJECT
public:
    explicit frm_AR_Cust_Proj_Drill(QWidget* parent = nullptr);
};
