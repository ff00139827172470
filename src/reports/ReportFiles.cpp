// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/ReportFiles.h"

#include "platform/db/ResourceFiles.h"
#include "reports/OwnedFolder.h"
#include "reports/ReportSheets.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace ReportFiles {

namespace {

const QString kFrameset = QStringLiteral("ReportView.htm");
const QString kStylesheet = QStringLiteral("report.css");
const QString kStagingPrefix = QStringLiteral(".pages-");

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

QString rowsFile(const QString& page)
{
    const QFileInfo info(page);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".rows"));
}

QString outputFolder()
{
    QString overridden = qEnvironmentVariable("TORVIK_REPORT_DIR");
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
    return !templateFile.contains(QLatin1Char('/')) && !templateFile.contains(QLatin1Char('\\')) && templateFile != QLatin1String("..")
           && templateFile != QLatin1String(".");
}

QString framesetPath()
{
    return outputFolder() + QLatin1Char('/') + kFrameset;
}

std::optional<QString> writeNavigation(const QString& leftHtml)
{
    return writeNavigation(leftHtml, outputFolder());
}

std::optional<QString> writeNavigation(const QString& leftHtml, const QString& folder)
{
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
    QFile::remove(rowsFile(folder + QStringLiteral("/main.htm"))); // the page is read as HTML
    if (auto e = writeFile(folder + QStringLiteral("/main.htm"), (mainHtml + QStringLiteral("\r\n")).toUtf8()))
        return e;
    return writeNavigation(leftHtml);
}

} // namespace ReportFiles

namespace ReportFiles {

PageFiles::PageFiles() : rowsWork_(std::make_unique<QThreadPool>())
{
    rowsWork_->setMaxThreadCount(2);
}

PageFiles::~PageFiles()
{
    rowsWork_->waitForDone(); // before the staging folder goes
}

bool PageFiles::begin()
{
    const QString folder = outputFolder();
    if (!QDir().mkpath(folder))
        return false;
    // The pages of runs whose program was stopped stay behind, and the slices of its saves: they go now.
    OwnedFolder::removeAbandoned(folder, kStagingPrefix);
    ReportSheets::removeAbandonedSlices();
    auto owned = std::make_shared<OwnedFolder>(folder + QLatin1Char('/') + kStagingPrefix + QStringLiteral("XXXXXX"));
    if (!owned->isValid())
        return false;
    staging_ = std::shared_ptr<QTemporaryDir>(owned, &owned->dir());
    return true;
}

QIODevice* PageFiles::openPage(int page)
{
    if (!staging_)
        return nullptr;
    page_.close();
    page_.setFileName(staging_->filePath(ReportOutput::pageFile(page)));
    pages_ = std::max(pages_, page);
    return page_.open(QIODevice::WriteOnly | QIODevice::Truncate) ? &page_ : nullptr;
}

bool PageFiles::closePage()
{
    const bool ok = endPage();
    if (ok && whenWritten_)
        whenWritten_(pages_);
    return ok;
}

bool PageFiles::endPage()
{
    std::optional<SheetRows::Recording> rows = std::exchange(rows_, std::nullopt);
    if (!page_.isOpen())
        return true;
    const bool ok = page_.write("\r\n") == 2 && page_.flush();
    page_.close();
    if (!ok || page_.error() != QFileDevice::NoError)
        return false;
    // The rows are a help to the sheet writer, which reads the page's HTML where they are missing: a
    // rows file that cannot be written is no failure of the page.
    if (rows && !rows->empty()) {
        rowsWork_->start([rows = std::move(*rows), path = rowsFile(page_.fileName()), bytes = page_.size()] {
            QFile out(path);
            if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || !SheetRows::save(rows.build(), bytes, out) || !out.flush()) {
                out.close();
                out.remove();
            }
        });
    }
    return true;
}

void PageFiles::discardPages()
{
    page_.close();
    rows_.reset();
    rowsWork_->waitForDone();
    for (int page = 1; page <= pages_; ++page) {
        QFile::remove(staging_->filePath(ReportOutput::pageFile(page)));
        QFile::remove(rowsFile(staging_->filePath(ReportOutput::pageFile(page))));
    }
    pages_ = 0;
    if (whenWritten_)
        whenWritten_(0);
}

std::optional<QString> PageFiles::commit(bool written, bool keepStaged)
{
    const QString folder = outputFolder();
    const QString failedPage = page_.fileName();
    const QString why = page_.errorString();
    const bool closed = endPage();
    rowsWork_->waitForDone(); // every page's rows written, or left out
    if (!closed || !written || pages_ < 1)
        return notWritten(folder + QLatin1Char('/') + QFileInfo(failedPage).fileName(), why);
    // The pages replace the last report's one by one (a rename replaces a file at once); pages the last
    // report had beyond these go. Pages kept in the folder are linked beside it first (copied where the
    // disk has no links), then renamed in place.
    for (int page = 1; page <= pages_; ++page) {
        const QString name = ReportOutput::pageFile(page);
        const QString target = folder + QLatin1Char('/') + name;
        QString source = staging_->filePath(name);
        if (keepStaged) {
            const QString copy = staging_->filePath(QStringLiteral(".placed-") + name);
            QFile::remove(copy);
            if (::link(QFile::encodeName(source).constData(), QFile::encodeName(copy).constData()) != 0) {
                QFile from(source);
                if (!from.copy(copy))
                    return notWritten(target, from.errorString());
            }
            source = copy;
        }
        // A page's rows go first, or the last report's go: rows never stand beside a page not theirs.
        // A page kept staged keeps its rows beside it too, for the sheet writer that reads it there.
        const QString rows = rowsFile(target);
        QString rowsSource = rowsFile(staging_->filePath(name));
        if (keepStaged) {
            const QString copy = rowsFile(staging_->filePath(QStringLiteral(".placed-") + name));
            QFile::remove(copy);
            if (::link(QFile::encodeName(rowsSource).constData(), QFile::encodeName(copy).constData()) == 0
                || QFile::copy(rowsSource, copy))
                rowsSource = copy;
            else
                rowsSource.clear();
        }
        if (rowsSource.isEmpty() || ::rename(QFile::encodeName(rowsSource).constData(), QFile::encodeName(rows).constData()) != 0)
            QFile::remove(rows);
        const QByteArray from = QFile::encodeName(source);
        const QByteArray to = QFile::encodeName(target);
        if (::rename(from.constData(), to.constData()) != 0)
            return notWritten(target, QString::fromLocal8Bit(std::strerror(errno)));
    }
    const int before = pageCount(folder + QStringLiteral("/main.htm"));
    for (int page = pages_ + 1; page <= before; ++page) {
        QFile::remove(folder + QLatin1Char('/') + ReportOutput::pageFile(page));
        QFile::remove(rowsFile(folder + QLatin1Char('/') + ReportOutput::pageFile(page)));
    }
    return std::nullopt;
}

int pageCount(const QString& mainPage)
{
    const QString folder = QFileInfo(mainPage).absolutePath();
    int pages = 1;
    while (QFile::exists(folder + QLatin1Char('/') + ReportOutput::pageFile(pages + 1)))
        ++pages;
    return pages;
}

} // namespace ReportFiles
