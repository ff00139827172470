#include "frame/HelpCommands.h"

#include "frame/FrameGlobals.h"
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
    QString error;
    if (!QFileInfo(gHelpFile).isFile())
        error = QStringLiteral("The help file %1 was not found.").arg(QDir::toNativeSeparators(gHelpFile));
    else if (!QDesktopServices::openUrl(QUrl::fromLocalFile(gHelpFile)))
        error = QStringLiteral("No program could be started to show the help file %1.").arg(QDir::toNativeSeparators(gHelpFile));
    if (!error.isEmpty())
        Messages::show(error);
}

} // namespace HelpCommands
