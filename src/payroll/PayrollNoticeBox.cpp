/*
 * Shows payroll notices as message boxes, a list in its own order, an empty list not at all.
 */
#include "payroll/PayrollNoticeBox.h"

namespace PayrollNoticeBox {

void Show(const PayrollNotice& notice)
{
    Messages::show(notice.text, notice.title, notice.icon);
}

void Show(const QList<PayrollNotice>& notices)
{
    for (const PayrollNotice& n : notices)
        Show(n);
}

} // namespace PayrollNoticeBox
