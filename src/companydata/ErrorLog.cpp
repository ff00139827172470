// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "companydata/ErrorLog.h"

#include "platform/db/CompanyDb.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace ErrorLog {

namespace {

thread_local Database* tLogOn = nullptr;

// The connection the log row goes on: the thread's own, else the open company's.
Database& logConnection()
{
    return tLogOn ? *tLogOn : CompanyDb::db();
}

constexpr int kErrorStringLength = 255;
constexpr int kNameLength = 50; // [Form Name] and [Module Name]

// The first n characters, never splitting a surrogate pair.
QString leftChars(const QString& text, int n)
{
    if (text.size() <= n)
        return text;
    QString out = text.left(n);
    if (out.at(n - 1).isHighSurrogate())
        out.chop(1);
    return out;
}

// A failure text may quote a connection string: the password never reaches the log.
QString withoutSecrets(QString text)
{
    QStringList passwords;
    if (tLogOn)
        passwords << tLogOn->connectionString().value(ConnKeys::Password);
    if (CompanyDb::isOpen())
        passwords << CompanyDb::db().connectionString().value(ConnKeys::Password);
    try {
        passwords << ConnectionString::parse(gConnectionString).value(ConnKeys::Password);
    } catch (const DbError&) {
    }
    for (const QString& pw : std::as_const(passwords))
        if (!pw.isEmpty())
            text.replace(pw, QStringLiteral("********"));
    return text;
}

// Where a row goes that the company cannot take (its server lost, its disk full): a file of the
// user's, so the provider's words are still kept somewhere.
void keepLocally(const QVariantList& row)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return;
    QFile f(QDir(folder).filePath(QStringLiteral("error.log")));
    if (!f.open(QIODevice::Append | QIODevice::Text))
        return;
    QStringList fields;
    for (const QVariant& v : row)
        fields << (v.metaType().id() == QMetaType::QDateTime ? v.toDateTime().toString(Qt::ISODate) : v.toString());
    f.write((fields.join(QLatin1Char('\t')).simplified() + QLatin1Char('\n')).toUtf8());
}

} // namespace

Notices record(const QString& moduleLabel, const QString& procName, const QDateTime& when, int errNumber, const QString& errText,
               bool silent)
{
    Notices said;
    const QString text = withoutSecrets(errText);
    if (!silent)
        said.add(QStringLiteral("The following unexpected error has occurred:\n") + text
                     + QStringLiteral("\n\nPlease check data and setup parameters."),
                 QStringLiteral("Error"));
    const QVariantList row{leftChars(moduleLabel, kNameLength), leftChars(procName, kNameLength), when, errNumber,
                           leftChars(text, kErrorStringLength)};
    auto write = [row](Database& db) {
        db.exec(QStringLiteral("INSERT INTO [Error Log] ([Form Name], [Module Name], [When], [Error Code], [Error String]) "
                               "VALUES (?, ?, ?, ?, ?)"),
                row);
    };
    try {
        Database& db = logConnection();
        if (db.transactionDepth() == 0) {
            write(db);
        } else {
            // The failing work's transaction is about to roll back: the row is written once it has
            // ended, so the log keeps it.
            db.whenNoTransaction([&db, write] {
                try {
                    write(db);
                } catch (...) {
                    // Nobody is left to tell; the failure itself has been reported.
                }
            });
        }
    } catch (const DbError& e) {
        // The company cannot take the row for the same cause as the failure being logged (or another of
        // the surroundings): it is kept on this machine, and the failure itself is what the user hears of.
        if (e.isEnvironmental())
            keepLocally(row);
        else
            said.add(QStringLiteral("An unexpected error has occurred."), QStringLiteral("Error"));
    } catch (...) {
        // The logger does not log its own failure: one message, and the caller goes on.
        said.add(QStringLiteral("An unexpected error has occurred."), QStringLiteral("Error"));
    }
    return said;
}

Notices record(const QString& moduleLabel, const QString& procName, const std::exception& error, bool silent)
{
    int code = 0;
    QString text = QString::fromStdString(error.what());
    if (const auto* db = dynamic_cast<const DbError*>(&error)) {
        code = db->nativeCode().toInt();
        text = db->text();
        // A failure of the surroundings is said in the program's words alone; the log keeps the
        // provider's words beside them.
        if (db->isEnvironmental()) {
            Notices said;
            if (!silent)
                said.add(db->text(), QStringLiteral("Error"), Notice::Severity::Critical);
            const QString logged = db->detail().isEmpty() ? text : text + QStringLiteral(" [") + db->detail() + QLatin1Char(']');
            said.add(record(moduleLabel, procName, QDateTime::currentDateTime(), code, logged, true));
            return said;
        }
    }
    return record(moduleLabel, procName, QDateTime::currentDateTime(), code, text, silent);
}

Connection::Connection(Database& db) : outer_(tLogOn)
{
    tLogOn = &db;
}

Connection::~Connection()
{
    tLogOn = outer_;
}

} // namespace ErrorLog
