// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/db/SystemMemory.h"

#include <QByteArray>
#include <QFile>
#include <QList>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace SystemMemory {

// Reads the kernel's memory figures afresh on each call and trims the C heap on request, keeping
// no state between calls.
qint64 availableMegabytes()
{
#if defined(Q_OS_LINUX)
    QFile info(QStringLiteral("/proc/meminfo"));
    if (!info.open(QIODevice::ReadOnly))
        return -1;
    // "MemAvailable:   2048000 kB" loses its 13-character label, then its unit, and 2048000 / 1024
    // gives 2000.
    for (const QByteArray& line : info.readAll().split('\n'))
        if (line.startsWith("MemAvailable:"))
            return line.mid(13).trimmed().split(' ').value(0).toLongLong() / 1024;
#endif
    return -1;
}

void returnFreed()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace SystemMemory
