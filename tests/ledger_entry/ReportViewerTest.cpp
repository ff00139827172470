// The report viewer as the ledger's reports open it: most of the main window, titled with the report's
// name, and Save as PDF proposing that name in the documents folder.
#include "reports/ReportWindows.h"
#include "reports/frmReportViewer.h"
#include "support/UiDriver.h"

#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(ReportViewerTest, OpensOverMostOfTheMainWindowTitledWithTheReport)
{
    QMainWindow main;
    auto* area = new QMdiArea(&main);
    main.setCentralWidget(area);
    main.resize(1280, 800);
    main.show();

    QTemporaryDir dir;
    QFile page(dir.filePath(QStringLiteral("main.htm")));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<html><head><meta charset=\"utf-8\"><TITLE> Balance   Sheet &amp; Notes </TITLE></head><body></body></html>");
    page.close();

    frmReportViewer* viewer = frmReportViewer::create();
    viewer->navigate(QUrl::fromLocalFile(dir.filePath(QStringLiteral("ReportView.htm"))));
    auto* sub = qobject_cast<QMdiSubWindow*>(viewer->parentWidget());
    ASSERT_TRUE(sub);
    const QSize space = area->viewport()->size();
    EXPECT_GE(sub->width(), space.width() * 9 / 10);
    EXPECT_GE(sub->height(), space.height() * 9 / 10);
    EXPECT_TRUE(area->viewport()->rect().contains(sub->geometry()));
    EXPECT_EQ(viewer->windowTitle(), QStringLiteral("Balance Sheet & Notes"));
    EXPECT_EQ(viewer->suggestedPdfPath(),
              QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath(QStringLiteral("Balance Sheet & Notes.pdf")));
    sub->close();
    UiDriver::processDeferredDeletes();
}

TEST(ReportViewerTest, TheProposedPdfNameIsSafeForAFile)
{
    const QString folder = QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).path();
    struct Case {
        QString name;
        QString file;
    };
    const QList<Case> cases{
        {QStringLiteral("Trial Balance Summary"), QStringLiteral("Trial Balance Summary.pdf")},
        {QStringLiteral("GL by Date/Acct: 2026"), QStringLiteral("GL by Date_Acct_ 2026.pdf")},
        {QStringLiteral("../../etc/passwd"), QStringLiteral("_.._etc_passwd.pdf")},
        {QString(), QStringLiteral("Report.pdf")},
        {QStringLiteral("  "), QStringLiteral("Report.pdf")},
    };
    for (const Case& c : cases) {
        const QString path = ReportWindows::pdfPath(c.name);
        EXPECT_EQ(QFileInfo(path).fileName(), c.file) << c.name.toStdString();
        EXPECT_EQ(QFileInfo(path).absolutePath(), folder) << c.name.toStdString();
    }
    EXPECT_EQ(ReportWindows::reportTitle(QStringLiteral("/no/such/file.htm")), QString());
}
