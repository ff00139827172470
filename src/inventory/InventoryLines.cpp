#include "inventory/InventoryLines.h"

#include "common/DocumentForm.h"
#include "platform/ui/DocumentLinesModel.h"
#include "platform/ui/DocumentModel.h"

#include <QTableView>

namespace InventoryLines {

DocumentConfig::LineColumn column(const QString& caption, const QString& field, const DisplayFormat& format, Qt::Alignment align)
{
    DocumentConfig::LineColumn l;
    l.column.caption = caption;
    l.column.field = field;
    l.column.format = format;
    l.column.alignment = align;
    return l;
}

void pickInto(DocumentForm& form, int row, const std::function<void()>& pick)
{
    DocumentLinesModel& lines = form.document()->linesModel();
    if (row < 0 || row >= lines.rowCount())
        return;
    form.grid()->setCurrentIndex(lines.index(row, 0));
    const bool was = form.bindingFlag();
    form.setBindingFlag(true);
    pick();
    form.setBindingFlag(was);
}

} // namespace InventoryLines
