// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/db/ResourceFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace ResourceFiles {

// The folder is worked out afresh on each call, so path() and exists() follow the environment
// variable as it stands at that moment.
QString folder()
{
    QString env = qEnvironmentVariable("TORVIK_RESOURCE_DIR");
    // Taken without looking for new.sql in it.
    if (!env.isEmpty())
        return env;
    QString beside = QCoreApplication::applicationDirPath();
    if (QFileInfo::exists(beside + QStringLiteral("/new.sql")))
        return beside;
    QString installed = QDir::cleanPath(beside + QStringLiteral("/../share/torvik"));
    if (QFileInfo::exists(installed + QStringLiteral("/new.sql")))
        return installed;
    // Neither place has new.sql: the answer is still a folder, and exists() then reports the file
    // missing.
    return beside;
}

QString path(const QString& relative)
{
    return QDir(folder()).filePath(relative);
}

bool exists(const QString& relative)
{
    return QFileInfo::exists(path(relative));
}

} // namespace ResourceFiles
