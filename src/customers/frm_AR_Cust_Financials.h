#pragma once
#include "platform/db/Recordset.h"
#include "platform/ui/FieldBinder.h"

#include <QDate>
#include <QHash>
#include <QWidget>
#include <optional>

class QLineEdit;
class QPushButton;

// One customer's receivables statistics as stored, read only, with Re&Calculate, which rebuilds the
// year-to-date, last-year and lifetime figures and the financial total from the posted documents.
class frm_AR_Cust_Financials : public QWidget {
    Q_OBJECT
public:
    explicit frm_AR_Cust_Financials(QWidget* parent = nullptr);

    // The customer shown; reads its row.
    void OpenForm(const QString& customerId);
    void Command1_Click();
    void cmdRefresh_Click();
    QLineEdit* txtFields(int index) const { return boxes_.value(index); }
    Recordset* adoPrimaryRS() const { return rs_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    Recordset* rs_ = nullptr;
    FieldBinder binder_;
    QHash<int, QLineEdit*> boxes_;
    QString customerId_;
};
