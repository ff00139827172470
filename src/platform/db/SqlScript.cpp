// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/db/SqlScript.h"

#include "platform/db/Database.h"
#include "platform/db/DbError.h"

#include <QFile>

namespace SqlScript {

// Cuts a schema script into batches at its GO lines and runs them in order. run() splits the whole
// text before it executes anything, so a script without its closing GO throws with no batch run.
// It opens no transaction itself: if a batch throws, those before it have already been executed.
QStringList splitBatches(const QString& text)
{
    QStringList batches;
    QString current;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // The match is exact: "go" or "GO;" stays part of the batch. Two GO lines in a row add no
        // empty batch.
        if (line == QLatin1String("GO")) {
            if (!current.trimmed().isEmpty())
                batches << current;
            current.clear();
            continue;
        }
        current += line + QLatin1Char('\n');
    }
    if (!current.trimmed().isEmpty())
        throw DbError(DbError::Kind::Syntax,
                      QStringLiteral("The script ends with a statement that no \"GO\" line closes: %1").arg(current.trimmed().left(120)));
    return batches;
}

void run(Database& db, const QString& text)
{
    for (const QString& batch : splitBatches(text))
        db.execDdl(batch);
}

QString readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw DbError(DbError::Kind::NotFound, QStringLiteral("Cannot read \"%1\".").arg(path));
    return QString::fromUtf8(f.readAll());
}

} // namespace SqlScript
