#include "reports/ReportFiles.h"

#include "platform/db/ResourceFiles.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

namespace ReportFiles {

namespace {

const QString kFrameset = QStringLiteral("ReportView.htm");
const QString kStylesheet = QStringLiteral("report.css");

QString notWritten(const QString& path, const QString& why)
{
    return QStringLiteral("The report file %1 could not be written: %2").arg(QDir::toNativeSeparators(path), why);
}

std::optional<QString> writeFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        return notWritten(path, f.errorString());
    return std::nullopt;
}

std::optional<QString> copyShipped(const QString& name, const QString& folder)
{
    QFile shipped(ResourceFiles::path(QStringLiteral("Reports/") + name));
    if (!shipped.open(QIODevice::ReadOnly))
        return QStringLiteral("The report file %1 that comes with the program is missing.")
            .arg(QDir::toNativeSeparators(shipped.fileName()));
    const QByteArray bytes = shipped.readAll();
    const QString target = folder + QLatin1Char('/') + name;
    QFile current(target);
    if (current.open(QIODevice::ReadOnly) && current.readAll() == bytes)
        return std::nullopt;
    current.close();
    return writeFile(target, bytes);
}

} // namespace

QString outputFolder()
{
    const QString overridden = qEnvironmentVariable("TORVIK_REPORT_DIR");
    if (!overridden.isEmpty())
        return overridden;
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/reports");
}

QString templatePath(const QString& templateFile)
{
    return ResourceFiles::path(QStringLiteral("Reports/") + templateFile);
}

bool isBareName(const QString& templateFile)
{
    return !templateFile.contains(QLatin1Char('/')) && !templateFile.contains(QLatin1Char('\\'))
           && templateFile != QLatin1String("..") && templateFile != QLatin1String(".");
}

QString framesetPath()
{
    return outputFolder() + QLatin1Char('/') + kFrameset;
}

bool openMain(QSaveFile& file)
{
    const QString folder = outputFolder();
    if (!QDir().mkpath(folder))
        return false;
    file.setFileName(folder + QStringLiteral("/main.htm"));
    return file.open(QIODevice::WriteOnly);
}

std::optional<QString> commitMain(QSaveFile& file, bool written)
{
    if (!written || file.write("\r\n") != 2 || !file.commit())
        return notWritten(file.fileName(), file.errorString());
    return std::nullopt;
}

std::optional<QString> writeNavigation(const QString& leftHtml)
{
    const QString folder = outputFolder();
    if (!QDir().mkpath(folder))
        return QStringLiteral("The report folder %1 could not be created.").arg(QDir::toNativeSeparators(folder));
    if (auto e = writeFile(folder + QStringLiteral("/left.htm"), (leftHtml + QStringLiteral("\r\n")).toUtf8()))
        return e;
    // The frameset page and the shared stylesheet come with the program; the viewer needs them beside
    // the pages. Each is rewritten only when the shipped copy differs, so open viewers are not disturbed.
    for (const QString& name : {kFrameset, kStylesheet}) {
        if (auto e = copyShipped(name, folder))
            return e;
    }
    return std::nullopt;
}

std::optional<QString> write(const QString& mainHtml, const QString& leftHtml)
{
    const QString folder = outputFolder();
    if (!QDir().mkpath(folder))
        return QStringLiteral("The report folder %1 could not be created.").arg(QDir::toNativeSeparators(folder));
    if (auto e = writeFile(folder + QStringLiteral("/main.htm"), (mainHtml + QStringLiteral("\r\n")).toUtf8()))
        return e;
    return writeNavigation(leftHtml);
}

} // namespace ReportFiles
