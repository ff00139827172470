#include "purchasing/frm_AP_Purchase_Entry.h"

frm_AP_Purchase_Entry::frm_AP_Purchase_Entry(QWidget* parent)
    : PurchaseDocumentForm({Type::Order, QStringLiteral("frm_AP_Purchase_Entry"), QStringLiteral("Purchase Entry"),
                            QStringLiteral("Purchase Entry"), QStringLiteral("PO")},
                           parent)
{
}
