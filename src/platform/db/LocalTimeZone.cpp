// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/db/LocalTimeZone.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtGlobal>
#include <ctime>

namespace LocalTimeZone {

namespace {

// The machine's zone as a name of the zone database ("Europe/Berlin"), from the link /etc/localtime is
// or from /etc/timezone; empty when neither says. A name, not the file's path, so that every reader of
// TZ (the C library, Qt, the web views' own zone code) takes it for the same zone.
QString machineZone()
{
    static const QRegularExpression name(QStringLiteral("^[A-Za-z0-9_+-]+(/[A-Za-z0-9_+-]+)*$"));
    const QString target = QFileInfo(QStringLiteral("/etc/localtime")).canonicalFilePath();
    const qsizetype at = target.indexOf(QLatin1String("/zoneinfo/"));
    QString zone = at >= 0 ? target.mid(at + 10) : QString();
    if (zone.startsWith(QLatin1String("posix/")))
        zone = zone.mid(6);
    if (zone.isEmpty()) {
        QFile file(QStringLiteral("/etc/timezone"));
        if (file.open(QIODevice::ReadOnly))
            zone = QString::fromUtf8(file.readLine()).trimmed();
    }
    return name.match(zone).hasMatch() ? zone : QString();
}

} // namespace

void settle()
{
#ifdef Q_OS_UNIX
    // A TZ the user set, empty ("UTC" to the library) included, is theirs to keep.
    if (qEnvironmentVariableIsSet("TZ"))
        return;
    const QString zone = machineZone();
    if (zone.isEmpty())
        return; // the library keeps looking at /etc/localtime itself, as before
    qputenv("TZ", zone.toUtf8());
    tzset();
#endif
}

} // namespace LocalTimeZone
