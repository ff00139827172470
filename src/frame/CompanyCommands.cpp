// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/CompanyCommands.h"

#include "common/CompanyCreator.h"
#include "common/NoticeBox.h"
#include "common/Primary_SUB.h"
#include "companydata/OpeningNotices.h"
#include "frame/FrameGlobals.h"
#include "frame/FrameHooks.h"
#include "frame/SQLLogin.h"
#include "frame/frmOpen.h"
#include "platform/db/CompanyDb.h"
#include "platform/db/DbError.h"
#include "platform/db/Server.h"
#include "platform/ui/MenuDispatch.h"
#include "platform/ui/Messages.h"

#include <QCoreApplication>
#include <QGuiApplication>

namespace {

QString& scriptPath()
{
    static QString path;
    return path;
}

class BusyPointer {
public:
    BusyPointer() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyPointer() { restore(); }
    void restore()
    {
        if (active_)
            QGuiApplication::restoreOverrideCursor();
        active_ = false;
    }

private:
    bool active_ = true;
};

// The windows closed go at once, while the company they worked on is still open: what they do as they
// go (a last write, a hold let go) must not meet a connection that is gone or another company's.
void destroyClosedWindows()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Each window with unsaved work asks about it first; false when one refused to close (it keeps its
// work, and the company stays as it is).
bool closeAllForms()
{
    const bool closed = !gFrameHooks || gFrameHooks->CloseAllForms();
    destroyClosedWindows();
    return closed;
}

void enableMenus(bool enabled)
{
    if (gFrameHooks)
        gFrameHooks->EnableCompanyMenus(enabled);
}

void showCompany(const QString& database, const QString& server, const QString& login)
{
    gCompanyText = QStringLiteral("Company database ") + database + QStringLiteral(" on ") + server + QStringLiteral(" server");
    if (gFrameHooks) {
        gFrameHooks->SetCompanyStatus(gCompanyText);
        gFrameHooks->SetLoginStatus(QStringLiteral("Logged as ") + login);
    }
}

// No company: the status bar says so and the company menus go off.
void showNoCompany()
{
    if (gFrameHooks)
        gFrameHooks->SetCompanyStatus(QStringLiteral("No Connection"));
    enableMenus(false);
}

QWidget* ownerOf(QWidget* parent)
{
    if (parent)
        return parent;
    return gFrameHooks ? gFrameHooks->FrameWindow() : nullptr;
}

// The failures after which New Company starts again with its warning: a refused login, a name that is
// taken or not allowed, a script that does not run, a server that fails.
bool retriesAfter(DbError::Kind kind)
{
    switch (kind) {
    case DbError::Kind::LoginFailed:
    case DbError::Kind::UniqueViolation:
    case DbError::Kind::InvalidName:
    case DbError::Kind::Syntax:
    case DbError::Kind::Other: return true;
    default: return false;
    }
}

// Runs the completeness test; a login refused there has closed the company. Then says what the areas
// have to tell of the company now open (work another run of the program left unfinished).
bool checkSetup()
{
    const Primary_SUB::SetupState setup = Primary_SUB::CheckSetupComplete(1).state;
    if (setup == Primary_SUB::SetupState::LoginRefused) {
        showNoCompany();
        return false;
    }
    // "Use the checklist to complete it.": the checklist is there once the message is answered.
    if (setup == Primary_SUB::SetupState::Incomplete)
        MenuDispatch::run(QStringLiteral("mnuDataSYS_Setup_Checklist"));
    NoticeBox::show(OpeningNotices::gather(CompanyDb::db()));
    return true;
}

// After a New Company that failed: the company open before it (its connection string, empty when none
// was) is open still, opened again when the new company's opening had closed it. False when none is.
bool keepCompanyBefore(const QString& before)
{
    if (before.isEmpty())
        return false;
    if (CompanyDb::isOpen() && gConnectionString == before)
        return true;
    try {
        CompanyDb::open(ConnectionString::parse(before));
        return true;
    } catch (const DbError&) {
        return false;
    }
}

} // namespace

void CompanyCommands::setScriptPath(const QString& path)
{
    scriptPath() = path;
}

bool CompanyCommands::OpenCompany(QWidget* parent)
{
    QString server, login, database;
    ConnectionString cs;
    {
        frmOpen dialog(ownerOf(parent));
        dialog.exec();
        if (dialog.Result() != QLatin1String("1") || !dialog.ConnectedServer())
            return false;
        const Server& s = *dialog.ConnectedServer();
        server = s.name();
        login = s.user();
        database = dialog.SelectedDatabase();
        cs = s.connectionFor(database);
        // What holds no company is refused untouched, and the company open now stays as it is.
        try {
            s.checkCompany(database);
        } catch (const DbError& e) {
            Messages::show(e.text(), {}, Messages::Icon::None, Messages::Buttons::Ok, ownerOf(parent));
            return false;
        }
    }
    if (!closeAllForms())
        return false;
    try {
        CompanyDb::open(cs);
    } catch (const DbError& e) {
        Messages::show(e.text(), {}, Messages::Icon::None, Messages::Buttons::Ok, ownerOf(parent));
        showNoCompany();
        return false;
    }
    showCompany(database, server, login);
    enableMenus(true);
    return checkSetup();
}

bool CompanyCommands::NewCompany(QWidget* parent)
{
    QWidget* owner = ownerOf(parent);
    for (;;) {
        // Ctrl+N pressed by mistake in a window, then Enter, must not close every window: No is the default.
        if (Messages::show(QStringLiteral("Warning: this process may take a long time. Are you sure you want to continue?"),
                           QStringLiteral("Warning"), Messages::Icon::Warning, Messages::Buttons::YesNo, Messages::Answer::No, owner)
            != Messages::Answer::Yes)
            return false;
        if (!closeAllForms())
            return false;

        QString serverName, login, password, database;
        {
            SQLLogin dialog(owner);
            dialog.exec();
            if (dialog.Result() != QLatin1String("1"))
                return false;
            serverName = dialog.Server;
            login = dialog.UserName;
            password = dialog.Pass;
            database = dialog.DBName;
        }

        const QString before = CompanyDb::isOpen() ? gConnectionString : QString();
        BusyPointer busy;
        try {
            const Server server = Server::login(serverName, login, password);
            password.clear();
            CompanyCreator(scriptPath()).create(server, database);
            showCompany(database, server.name(), login);
            enableMenus(true);
            busy.restore();
        } catch (const DbError& e) {
            // Nothing of the new company is left, and the company open before stays open (its windows
            // were closed). The dialog has gone with what was typed in it.
            if (!keepCompanyBefore(before)) {
                if (CompanyDb::isOpen())
                    CompanyDb::close();
                showNoCompany();
            }
            busy.restore();
            Messages::show(e.textWithoutTypedKept(), {}, Messages::Icon::None, Messages::Buttons::Ok, owner);
            if (retriesAfter(e.kind()))
                continue;
            return false;
        }
        Messages::show(QStringLiteral("Company database was successfully created!"), {}, Messages::Icon::None, Messages::Buttons::Ok,
                       owner);
        return checkSetup();
    }
}

void CompanyCommands::CloseCompany()
{
    if (!closeAllForms())
        return;
    // The connection string stays as it was; only the connection goes.
    const QString last = gConnectionString;
    QString gone;
    try {
        if (CompanyDb::isOpen())
            CompanyDb::db().ensureSameCompanyFile();
    } catch (const DbError&) {
        gone = CompanyDb::db().location();
    }
    CompanyDb::close();
    gConnectionString = last;
    showNoCompany();
    if (!gone.isEmpty())
        Messages::show(QStringLiteral("The company file \"%1\" was deleted, moved or replaced by another file while the "
                                      "company was open; nothing was saved into it since. Open the company where it is "
                                      "now, or restore it from a backup.")
                           .arg(gone),
                       QStringLiteral("Warning"), Messages::Icon::Warning, Messages::Buttons::Ok, ownerOf(nullptr));
}
