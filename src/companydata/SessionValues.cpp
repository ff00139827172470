#include "companydata/SessionValues.h"

QString gCreatedByUser;
QString gNewDocNumber;

QString createdByMark(const QString& user)
{
    if (user.trimmed().isEmpty())
        return {};
    return QStringLiteral("-Created by ") + user;
}
