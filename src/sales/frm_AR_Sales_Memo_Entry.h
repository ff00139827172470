#pragma once
#include "sales/SalesDocumentForm.h"

// "Sales Memo": the sales memos of [AR Sales], with account lines and typed amounts.
class frm_AR_Sales_Memo_Entry : public SalesDocumentForm {
    Q_OBJECT
public:
    explicit frm_AR_Sales_Memo_Entry(QWidget* parent = nullptr);
};
