// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The process's resident size, for the benchmarks' tables: that it does not grow with the books.
#include <QByteArray>
#include <QFile>
#include <sys/resource.h>

// A size line of /proc/self/status ("VmHWM", "VmRSS") in MB; 0 when it cannot be read.
inline long statusMegabytes(const QByteArray& key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith(key + ':'))
                return line.mid(key.size() + 1).trimmed().split(' ').value(0).toLong() / 1024;
    return 0;
}

// The process's resident peak in MB (VmHWM); restartPeak() makes the current size the peak, so that a
// later reading is the peak of what ran in between.
inline long peakMegabytes()
{
    if (const long mb = statusMegabytes("VmHWM"))
        return mb;
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024;
}

// The process's resident size now in MB (VmRSS).
inline long residentMegabytes()
{
    return statusMegabytes("VmRSS");
}

inline void restartPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}
