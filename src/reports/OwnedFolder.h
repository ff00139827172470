// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QLockFile>
#include <QString>
#include <QTemporaryDir>

// A temporary folder that holds its owner's mark (a lock file inside it) for as long as it lives, so
// that a folder left behind by a program that was stopped can be told from one still in use, here or in
// another program.
class OwnedFolder {
public:
    // `templatePath` as QTemporaryDir takes it: a path ending in XXXXXX.
    explicit OwnedFolder(const QString& templatePath);
    ~OwnedFolder();
    OwnedFolder(const OwnedFolder&) = delete;
    OwnedFolder& operator=(const OwnedFolder&) = delete;

    // False when the folder or its mark could not be made.
    bool isValid() const { return valid_; }
    QTemporaryDir& dir() { return dir_; }

    // The owner's mark inside a folder.
    static const QLatin1String kMark;

    // Removes the folders in `parent` whose names start with `prefix` and whose owner has ended. A folder
    // whose owner lives keeps it however old it is; one without a mark goes once it is a minute old (its
    // owner may be making it just now).
    static void removeAbandoned(const QString& parent, const QString& prefix);

private:
    QTemporaryDir dir_; // declared first: the mark goes before the folder
    QLockFile mark_;
    bool valid_ = false;
};
