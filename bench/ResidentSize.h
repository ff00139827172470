#pragma once
// The process's resident size, for the benchmarks' tables: that it does not grow with the books.
#include <QByteArray>
#include <QFile>
#include <sys/resource.h>

// The process's resident peak in MB (VmHWM); restartPeak() makes the current size the peak, so that a
// later reading is the peak of what ran in between.
inline long peakMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmHWM:"))
                return line.mid(6).trimmed().split(' ').value(0).toLong() / 1024;
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024;
}

inline void restartPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}
