#include "reports/ReportWindows.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>

namespace ReportWindows {

namespace {

QMainWindow* mainWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<QMainWindow*>(w); m && qobject_cast<QMdiArea*>(m->centralWidget()))
            return m;
    return nullptr;
}

} // namespace

QMdiArea* mdiArea()
{
    QMainWindow* m = mainWindow();
    return m ? qobject_cast<QMdiArea*>(m->centralWidget()) : nullptr;
}

QWidget* dialogParent()
{
    return mainWindow();
}

} // namespace ReportWindows
