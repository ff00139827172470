#pragma once
#include "platform/db/Recordset.h"
#include "platform/ui/FieldBinder.h"

#include <QHash>
#include <QWidget>

class QLineEdit;

// One vendor's aging amounts and purchase and payment statistics as stored, read only, with
// Re&Calculate, which rebuilds the twelve statistics from the posted documents and payments.
class frm_AP_Vend_Financials : public QWidget {
    Q_OBJECT
public:
    explicit frm_AP_Vend_Financials(QWidget* parent = nullptr);

    // The vendor shown; reads its row.
    void OpenForm(const QString& vendorId);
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
};
