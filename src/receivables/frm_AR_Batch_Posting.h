#pragma once
#include "platform/db/Recordset.h"

#include <QPointer>
#include <QWidget>

class QPushButton;
class QTableView;
class RecordsetModel;

// AR Batch Posting: every unposted sales document but quotes, each ticked for posting; the bookkeeper
// unticks rows, opens a listed document in its own window, refreshes the list and posts the ticked ones.
class frm_AR_Batch_Posting : public QWidget {
    Q_OBJECT
public:
    explicit frm_AR_Batch_Posting(QWidget* parent = nullptr);
    ~frm_AR_Batch_Posting() override;

    // Rebuilds the list and shows it.
    void LoadBatchSalesDetail();
    // The cell button of a column of the current row: 0 toggles the tick, 1 opens the document.
    void grdDataGrid_ButtonClick(int column);
    void cmdPost_Click();
    void cmdClose_Click();

    Recordset* list() const { return rs_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    bool hasRows() const;

    QPointer<Recordset> rs_;
    RecordsetModel* model_ = nullptr;
    QTableView* grdDataGrid_ = nullptr;
    QPushButton* cmdRefresh_ = nullptr;
    QPushButton* cmdPost_ = nullptr;
    QPushButton* cmdClose_ = nullptr;
};
