// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The report viewer as the ledger's reports open it: most of the main window, titled with the report's
// name, and Save as PDF proposing that name in the documents folder.
#include "reports/ReportWindows.h"
#include "reports/frmReportViewer.h"
#include "support/UiDriver.h"

#include "platform/ui/KeyboardAccess.h"

#include "platform/ui/Forms.h"
#include "platform/ui/Messages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>
#include <gtest/gtest.h>

namespace {

// A main window with its document area, at a laptop screen's size.
struct MainWindow {
    QMainWindow window;
    QMdiArea* area = new QMdiArea(&window);
    MainWindow()
    {
        window.setCentralWidget(area);
        window.resize(1280, 800);
        window.show();
    }
};

} // namespace

TEST(ReportViewerTest, OpensOverMostOfTheMainWindowTitledWithTheReport)
{
    const MainWindow main;
    QMdiArea* area = main.area;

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
    EXPECT_EQ(viewer->suggestedPdfPath(), QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                                              .filePath(QStringLiteral("Balance Sheet & Notes.pdf")));
    sub->close();
    UiDriver::processDeferredDeletes();
}

// Worked from the keyboard: the page has the focus (Page Down scrolls it) once the report has loaded and
// whenever the viewer is come back to, Print and Save as PDF have access keys of their own, Esc closes
// the viewer.
TEST(ReportViewerTest, ThePageHasTheKeysAndEscClosesTheViewer)
{
    const MainWindow main;
    ASSERT_TRUE(UiDriver::showActive(const_cast<QMainWindow*>(&main.window)));
    QTemporaryDir dir;
    const std::pair<const char*, const char*> pages[] = {
        {"ReportView.htm",
         "<html><frameset cols=\"200,*\"><frame src=\"left.htm\" name=\"left\"><frame src=\"main.htm\" name=\"main\"></frameset></html>"},
        {"left.htm", "<html><body>Reports</body></html>"},
        {"main.htm", "<html><body><p>Line</p><p style=\"height:3000px\">Long</p></body></html>"}};
    for (const auto& [name, html] : pages) {
        QFile page(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
        page.write(html);
    }

    frmReportViewer* viewer = frmReportViewer::create();
    QPointer<QMdiSubWindow> sub = qobject_cast<QMdiSubWindow*>(viewer->parentWidget());
    ASSERT_TRUE(sub);
    QSignalSpy loaded(viewer->WebBrowser1, &QWebEngineView::loadFinished);
    viewer->navigate(QUrl::fromLocalFile(dir.filePath(QStringLiteral("ReportView.htm"))));
    ASSERT_TRUE(loaded.wait(20000));
    // The keys scroll the frame that has the focus: the report's.
    QString focusedFrame = QStringLiteral("(not asked)");
    bool answered = false;
    viewer->WebBrowser1->page()->runJavaScript(QStringLiteral("document.activeElement ? String(document.activeElement.name) : ''"),
                                               QWebEngineScript::ApplicationWorld, [&](const QVariant& v) {
                                                   focusedFrame = v.toString();
                                                   answered = true;
                                               });
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered; }, 20000));
    EXPECT_EQ(focusedFrame, QStringLiteral("main"));
    // The view's page widget itself, not the view that only stands for it.
    auto pageHasTheFocus = [viewer] {
        QWidget* focus = QApplication::focusWidget();
        return focus && focus != static_cast<QWidget*>(viewer->WebBrowser1) && viewer->WebBrowser1->isAncestorOf(focus);
    };
    EXPECT_TRUE(pageHasTheFocus()) << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");

    // Another window in front, then the viewer again.
    auto* other = new QLineEdit;
    QMdiSubWindow* otherSub = main.area->addSubWindow(other);
    otherSub->setAttribute(Qt::WA_DeleteOnClose);
    otherSub->show();
    main.area->setActiveSubWindow(otherSub);
    other->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), other);
    main.area->setActiveSubWindow(sub);
    EXPECT_TRUE(pageHasTheFocus());
    otherSub->close();

    QStringList keys;
    for (QAbstractButton* b : KeyboardAccess::accessButtons(viewer))
        keys << KeyboardAccess::accessKeyOf(b).toString();
    keys.sort();
    EXPECT_EQ(keys, (QStringList{"Alt+P", "Alt+S"}));

    UiDriver::pressFocused(Qt::Key_Escape);
    UiDriver::processDeferredDeletes();
    EXPECT_TRUE(!sub || !sub->isVisible());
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
    EXPECT_TRUE(QFileInfo(folder).isDir()) << "the documents folder is there for the file dialog";

    // The folder saved into last is proposed next, while it is there.
    {
        QTemporaryDir last;
        ASSERT_TRUE(last.isValid());
        ReportWindows::rememberPdfFolder(QDir(last.path()).filePath(QStringLiteral("Aged.pdf")));
        EXPECT_EQ(QFileInfo(ReportWindows::pdfPath(QStringLiteral("Trial Balance"))).absolutePath(),
                  QFileInfo(last.path()).absoluteFilePath());
    }
    EXPECT_EQ(QFileInfo(ReportWindows::pdfPath(QStringLiteral("Trial Balance"))).absolutePath(), folder);
    QSettings().remove(QStringLiteral("Settings/PdfFolder"));
}

// "Did the check print correctly?" waits beside the check's viewer: no window is modal meanwhile, so the
// viewer, in front, can print or save the check first; the window that asked takes no input and stays
// open until the answer comes.
TEST(ReportViewerTest, TheViewerStaysUsableWhileTheCheckQuestionWaits)
{
    const MainWindow main;
    QMdiArea* area = main.area;
    Forms::setMdiArea(area);

    auto* asking = new QWidget;
    QMdiSubWindow* askingSub = area->addSubWindow(asking);
    askingSub->show();
    frmReportViewer* viewer = frmReportViewer::create();
    auto* viewerSub = qobject_cast<QMdiSubWindow*>(viewer->parentWidget());
    ASSERT_TRUE(viewerSub);

    bool looked = false;
    QTimer::singleShot(0, [&] {
        looked = true;
        QMessageBox* box = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible())
                box = b;
        ASSERT_TRUE(box);
        EXPECT_EQ(box->text(), QStringLiteral("Did the check print correctly?"));
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_EQ(area->activeSubWindow(), viewerSub);
        EXPECT_TRUE(viewer->isEnabled());
        EXPECT_TRUE(viewer->cmdPrint->isEnabled());
        EXPECT_TRUE(viewer->cmdSavePdf->isEnabled());
        EXPECT_FALSE(asking->isEnabled());
        EXPECT_FALSE(askingSub->close());
        box->button(QMessageBox::No)->click();
    });
    const Messages::Answer answer = Messages::askModeless(QStringLiteral("Did the check print correctly?"), QStringLiteral("Confirmation"),
                                                          Messages::Icon::Question, Messages::Buttons::YesNo, asking);
    EXPECT_TRUE(looked);
    EXPECT_EQ(answer, Messages::Answer::No);
    EXPECT_TRUE(asking->isEnabled());
    EXPECT_TRUE(askingSub->isVisible());
    Forms::setMdiArea(nullptr);
    viewerSub->close();
    askingSub->close();
    UiDriver::processDeferredDeletes();
}
