// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/Main_Access.h"

#include "frame/MainPlacement.h"

#include "frame/FrameGlobals.h"
#include "frame/Main_Login.h"
#include "frame/Main_Menu.h"
#include "platform/db/CompanyDb.h"
#include "platform/db/ResourceFiles.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ReadOnlyLook.h"
#include "platform/ui/ResizeModule.h"

#include <QApplication>
#include <memory>

namespace Main_Access {

const char* const kMissingBasicFile = "Someone has deleted new.sql, the basic file.\n"
                                      "Request the file from Quenmark. The application will stop executing";

int Main()
{
    gSmallFontName = QStringLiteral("MS Sans Serif");
    gLargeFontName = QStringLiteral("MS Sans Serif");
    ResizeModule::RecordScreen();
    ReadOnlyLook::install();

    if (!ResourceFiles::exists(QStringLiteral("new.sql"))) {
        Messages::show(QString::fromLatin1(kMissingBasicFile), QStringLiteral("Critical Error"), Messages::Icon::Critical,
                       Messages::Buttons::Ok);
        return 1;
    }

    int rc = 0;
    {
        auto main = std::make_unique<Main_Menu>(); // its load sets gMainForm
        {
            Main_Login splash;
            splash.exec();
        }
        MainPlacement::showPlaced(*main);
        gClosingAllForms = false;
        rc = QApplication::exec();
    }
    // Every way out of the loop closes the company once its windows are gone, while the application
    // object (and Qt's SQL layer with it) still stands.
    CompanyDb::close();
    return rc;
}

} // namespace Main_Access
