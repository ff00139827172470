// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "companydata/SessionValues.h"

QString gCreatedByUser;
QString gNewDocNumber;

QString createdByMark(const QString& user)
{
    if (user.trimmed().isEmpty())
        return {};
    return QStringLiteral("-Created by ") + user;
}
