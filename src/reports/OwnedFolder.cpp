// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/OwnedFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

const QLatin1String OwnedFolder::kMark("lock");

OwnedFolder::OwnedFolder(const QString& templatePath) : dir_(templatePath), mark_(dir_.filePath(kMark))
{
    if (!dir_.isValid())
        return;
    // Never stale by age: a report may be open for hours; only an owner that has ended lets it go.
    mark_.setStaleLockTime(0);
    valid_ = mark_.tryLock(0);
}

OwnedFolder::~OwnedFolder()
{
    mark_.unlock();
}

void OwnedFolder::removeAbandoned(const QString& parent, const QString& prefix)
{
    const QDir dir(parent);
    const QDateTime aMinuteAgo = QDateTime::currentDateTime().addSecs(-60);
    const QFileInfoList folders = dir.entryInfoList({prefix + QLatin1Char('*')}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo& folder : folders) {
        const QString markPath = QDir(folder.filePath()).filePath(kMark);
        if (!QFileInfo::exists(markPath)) {
            if (folder.lastModified() < aMinuteAgo)
                QDir(folder.filePath()).removeRecursively();
            continue;
        }
        QLockFile mark(markPath);
        mark.setStaleLockTime(0);
        // Taken only from an owner that has ended, and held while the rest of the folder goes; the mark
        // itself goes as it is let go, and the folder after it.
        if (!mark.tryLock(0))
            continue;
        QDir contents(folder.filePath());
        for (const QFileInfo& entry : contents.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
            if (entry.fileName() == kMark)
                continue;
            if (entry.isDir() && !entry.isSymLink())
                QDir(entry.filePath()).removeRecursively();
            else
                QFile::remove(entry.filePath());
        }
        mark.unlock();
        contents.rmdir(folder.filePath());
    }
}
