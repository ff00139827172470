// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "SmokeTest.h"

#include "common/CompanyCreator.h"
#include "frame/Main_Menu.h"
#include "ledger/engine/TemplateCharts.h"
#include "platform/db/CompanyDb.h"
#include "platform/db/DbError.h"
#include "platform/db/ResourceFiles.h"
#include "platform/db/Server.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Messages.h"
#include "reports/ReportFiles.h"
#include "reports/frmReportViewer.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QSettings>
#include <QTextStream>
#include <QTimer>
#include <QWebEngineView>
#include <cstring>
#include <memory>

namespace SmokeTest {

namespace {

// One stream over the standard output, made at first use. The lines written to it end with
// Qt::endl, which flushes, so the log shows how far a run came even if the process dies.
QTextStream& smokeOut()
{
    static QTextStream s(stdout);
    return s;
}

// The answer that changes nothing; the message itself fails the check.
int gMessagesShown = 0;
// The text is copied before its line breaks become spaces, as replace() changes the string in
// place; so one message takes one line of the log. run() looks at the count at its end and does
// not stop at the message.
Messages::Answer smokeAnswer(const Messages::Message& m)
{
    ++gMessagesShown;
    smokeOut() << "smoke test: message: " << m.title << ": " << QString(m.text).replace(QLatin1Char('\n'), QLatin1Char(' ')) << Qt::endl;
    return Messages::unchangedAnswer(m.buttons);
}

// Gives back exit code 1 so that a step can report and leave in one statement: return failed(...).
int failed(const QString& why)
{
    smokeOut() << "smoke test failed: " << why << Qt::endl;
    return 1;
}

// Chooses the menu item of a report and saves the viewer it opens as a PDF; answers whether the file
// was written. The web engine starts a process of its own, which takes a while on a loaded machine.
bool reportSavedAsPdf(Main_Menu& main, const QString& menuItem, const QString& file)
{
    constexpr int kLimitMs = 120'000;
    // Set once pdfSaved has come, whatever its result; `saved` holds the result.
    bool done = false;
    bool saved = false;
    QEventLoop loop;
    // Connected before choose(), because the viewer may open inside that call. The loop is the
    // context object: when it goes at the end of this function the connection goes too, and the
    // lambda's references to the locals are not used after them.
    const QMetaObject::Connection opened = QObject::connect(
        &ReportViewers::instance(), &ReportViewers::viewerOpened, &loop, [&](frmReportViewer* viewer) {
            QObject::connect(viewer, &frmReportViewer::pdfSaved, &loop, [&, viewer](const QString&, bool success) {
                saved = success;
                done = true;
                viewer->close();
                loop.quit();
            });
            // Saved as a user would: once the viewer shows the page.
            auto shown = std::make_shared<QMetaObject::Connection>();
            *shown = QObject::connect(viewer->WebBrowser1, &QWebEngineView::loadFinished, viewer, [viewer, file, shown](bool) {
                // Only the first finished load saves. The handle sits in a shared pointer because
                // the lambda has to know its own connection, which exists only once connect() has
                // returned.
                QObject::disconnect(*shown);
                viewer->savePdf(file);
            });
        });
    main.choose(menuItem);
    // quit() does nothing to a loop that is not running yet. Had everything finished inside
    // choose(), exec() would sit out the full two minutes.
    if (!done) {
        // When the limit ends the loop, `saved` is still false and the report counts as not
        // written.
        QTimer::singleShot(kLimitMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    QObject::disconnect(opened);
    // size() is 0 for a missing file as well as for an empty one, so a reported success with
    // nothing on disk still fails.
    return saved && QFileInfo(file).size() > 0;
}

} // namespace

std::optional<const char*> folderAsked(int argc, char* argv[])
{
    // Stops one short of the end, so the option as last argument gives nothing. With "torvik
    // --smoke-test /tmp/t", argc is 3 and the answer is argv[2].
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--smoke-test") == 0)
            return argv[i + 1];
    return std::nullopt;
}

int run(const char* folderArg)
{
    // Made absolute, so the paths handed on below do not depend on the current directory.
    const QDir folder(QDir(QString::fromLocal8Bit(folderArg)).absolutePath());
    if (!folder.mkpath(QStringLiteral("companies")))
        return failed(QStringLiteral("the folder %1 cannot be made").arg(folder.path()));
    // Everything the check writes stays in its folder.
    qputenv("TORVIK_STORE_DIR", folder.filePath(QStringLiteral("companies")).toUtf8());
    qputenv("TORVIK_REPORT_DIR", folder.filePath(QStringLiteral("reports")).toUtf8());
    // The path is kept per format, so both are set, and before a QSettings is made: setPath() does
    // not reach objects that already exist.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.filePath(QStringLiteral("settings")));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder.filePath(QStringLiteral("settings")));
    Messages::setHandler(smokeAnswer);

    smokeOut() << "smoke test: resources in " << ResourceFiles::folder() << Qt::endl;
    if (!ResourceFiles::exists(QStringLiteral("new.sql"))
        || !QFileInfo::exists(ReportFiles::templatePath(QStringLiteral("Chart_Of_Accounts.htm"))))
        return failed(QStringLiteral("new.sql or the report templates are missing"));
    if (QApplication::windowIcon().isNull())
        return failed(QStringLiteral("the program has no window icon"));

    Main_Menu main;
    main.show();
    try {
        const Server server = Server::login(Server::kLocal, {}, {});
        CompanyCreator(ResourceFiles::path(QStringLiteral("new.sql"))).create(server, QStringLiteral("smoke"));
    } catch (const DbError& e) {
        return failed(QStringLiteral("the company could not be made: ") + e.text());
    }
    smokeOut() << "smoke test: company made in " << folder.filePath(QStringLiteral("companies")) << Qt::endl;

    // The first template chart of accounts, as a bookkeeper starts a company, so the report has lines.
    const QString type = TemplateCharts::BusinessTypes().value(0);
    // create() above is relied on to leave the new company open as CompanyDb::db().
    const QStringList industries = TemplateCharts::Industries(CompanyDb::db(), type);
    if (industries.isEmpty())
        return failed(QStringLiteral("no template chart of accounts is there"));
    try {
        // Load() can fail in two ways, a result that is not ok or a DbError, and both end the
        // check.
        const TemplateCharts::LoadResult chart = TemplateCharts::Load(CompanyDb::db(), industries.first(), type);
        if (!chart.ok)
            return failed(QStringLiteral("the chart of accounts was not loaded: ") + chart.message);
    } catch (const DbError& e) {
        return failed(QStringLiteral("the chart of accounts was not loaded: ") + e.text());
    }

    const QString pdf = folder.filePath(QStringLiteral("report.pdf"));
    if (!reportSavedAsPdf(main, QStringLiteral("mnuChartOfAccounts"), pdf))
        return failed(QStringLiteral("the chart of accounts report was not saved as %1").arg(pdf));
    smokeOut() << "smoke test: report saved as " << pdf << Qt::endl;

    Forms::closeAll();
    CompanyDb::close();
    // Counted after the windows are closed, so a message raised while closing fails the check too.
    if (gMessagesShown > 0)
        return failed(QStringLiteral("%1 message(s) shown").arg(gMessagesShown));
    smokeOut() << "smoke test passed" << Qt::endl;
    return 0;
}

} // namespace SmokeTest
