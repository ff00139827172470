#include "ledger/LedgerButtons.h"

#include <QLayout>
#include <QPushButton>

namespace LedgerButtons {

QPushButton* make(QWidget* parent, const QString& name, const QString& caption, QLayout* layout)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    if (layout)
        layout->addWidget(b);
    return b;
}

} // namespace LedgerButtons
