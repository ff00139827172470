#include "purchasing/frm_AP_Credit_Entry.h"

frm_AP_Credit_Entry::frm_AP_Credit_Entry(QWidget* parent)
    : PurchaseDocumentForm({Type::CreditMemo, QStringLiteral("frm_AP_Credit_Entry"), QStringLiteral("Credit Entry"),
                            QStringLiteral("Credit Entry"), QStringLiteral("Credit Memo")},
                           parent)
{
}
