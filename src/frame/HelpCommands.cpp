// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/HelpCommands.h"

#include "frame/FrameGlobals.h"
#include "frame/FrameWindows.h"
#include "frame/Main_Browser.h"
#include "platform/db/ResourceFiles.h"
#include "platform/ui/Messages.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace HelpCommands {

void ShowHelp()
{
    gHelpFile = ResourceFiles::path(QStringLiteral("help/Torvik.htm"));
    if (!QFileInfo(gHelpFile).isFile()) {
        Messages::show(QStringLiteral("The help file %1 was not found.").arg(QDir::toNativeSeparators(gHelpFile)));
        return;
    }
    const QUrl file = QUrl::fromLocalFile(gHelpFile);
    // Without a desktop program for it, the program's own browser (On-Line Support's) shows the help.
    if (!QDesktopServices::openUrl(file))
        FrameWindows::showSingle<Main_Browser>()->navigate(file.toString());
}

} // namespace HelpCommands
