// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/db/CompanyFile.h"

#include <QFile>

namespace CompanyFile {

bool looksLikeDatabase(const QString& path)
{
    QFile f(path);
    // A file that cannot be read is left to the driver, which says why (read-only, in use).
    if (!f.open(QIODevice::ReadOnly))
        return true;
    static const QByteArray header("SQLite format 3", 16); // with its terminating NUL
    return f.read(header.size()) == header;
}

} // namespace CompanyFile
