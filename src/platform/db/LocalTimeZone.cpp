#include "platform/db/LocalTimeZone.h"

#include <QFileInfo>
#include <QtGlobal>
#include <ctime>

namespace LocalTimeZone {

void settle()
{
#ifdef Q_OS_UNIX
    // A TZ the user set, empty ("UTC" to the library) included, is theirs to keep.
    if (qEnvironmentVariableIsSet("TZ") || !QFileInfo::exists(QStringLiteral("/etc/localtime")))
        return;
    // Both the C library and Qt read ":/etc/localtime" as the machine's own zone.
    qputenv("TZ", ":/etc/localtime");
    tzset();
#endif
}

} // namespace LocalTimeZone
