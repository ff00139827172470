#include "purchasing/frm_AP_Receiving_Entry.h"

frm_AP_Receiving_Entry::frm_AP_Receiving_Entry(QWidget* parent)
    : PurchaseDocumentForm({Type::Receiving, QStringLiteral("frm_AP_Receiving_Entry"), QStringLiteral("Receiving Entry"),
                            QStringLiteral("Receiving Entry"), QStringLiteral("Receiving")},
                           parent)
{
}
