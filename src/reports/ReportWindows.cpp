// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/ReportWindows.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QMdiArea>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTextDocumentFragment>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <unistd.h>

namespace ReportWindows {

namespace {

QMainWindow* mainWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<QMainWindow*>(w); m && qobject_cast<QMdiArea*>(m->centralWidget()))
            return m;
    return nullptr;
}

// Reports are local files: nothing they hold may reach the network.
class LocalOnly : public QWebEngineUrlRequestInterceptor {
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void interceptRequest(QWebEngineUrlRequestInfo& info) override
    {
        const QString scheme = info.requestUrl().scheme();
        if (scheme != QLatin1String("file") && scheme != QLatin1String("data") && scheme != QLatin1String("about"))
            info.block(true);
    }
};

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

QRect viewerGeometry(const QRect& space)
{
    const int mx = space.width() / 40;
    const int my = space.height() / 40;
    return space.adjusted(mx, my, -mx, -my);
}

QString reportTitle(const QString& htmlFile)
{
    QFile f(htmlFile);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // The title is in the head, near the top.
    const QString head = QString::fromUtf8(f.read(qint64{64} * 1024));
    static const QRegularExpression title(QStringLiteral("<title[^>]*>(.*?)</title>"),
                                          QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = title.match(head);
    if (!m.hasMatch())
        return {};
    return QTextDocumentFragment::fromHtml(m.captured(1)).toPlainText().simplified();
}

namespace {
const QString kPdfFolderKey = QStringLiteral("Settings/PdfFolder");
} // namespace

QString pdfPath(const QString& reportName)
{
    QString name = reportName.simplified();
    static const QRegularExpression unsafe(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1f]"));
    name.replace(unsafe, QStringLiteral("_"));
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    if (name.isEmpty())
        name = QStringLiteral("Report");
    // The folder last saved into while it is there; else the user's documents folder (made when
    // missing, so that the file dialog does not fall back to the program's working folder).
    QString folder = QSettings().value(kPdfFolderKey).toString();
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (folder.isEmpty() || !QDir().mkpath(folder))
            folder = QDir::homePath();
    }
    return QDir(folder).filePath(name + QStringLiteral(".pdf"));
}

void rememberPdfFolder(const QString& savedFile)
{
    QSettings().setValue(kPdfFolderKey, QFileInfo(savedFile).absolutePath());
}

// Set before the first browser page. The browser engine refuses to start as root without its sandbox off.
// Report pages reach the screen through Qt Quick: drawn through OpenGL, a page stays black or white on
// displays whose visuals OpenGL cannot draw into (a 16-bit X server, some remote desktops) until
// something else repaints it, while a report page, still text, is drawn as well in software everywhere.
void prepareWebEngine()
{
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
}

void secure(QWebEnginePage* page)
{
    QWebEngineSettings* s = page->settings();
    s->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    s->setDefaultTextEncoding(QStringLiteral("utf-8"));
    page->setUrlRequestInterceptor(new LocalOnly(page));
}

} // namespace ReportWindows
