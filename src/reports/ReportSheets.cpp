// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/ReportSheets.h"

#include "platform/db/SystemMemory.h"
#include "reports/OwnedFolder.h"
#include "reports/ReportFiles.h"
#include "reports/ReportPdf.h"
#include "reports/SheetDeflate.h"
#include "reports/SheetLayout.h"
#include "reports/SheetThreads.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QThread>
#include <QThreadPool>
#include <QWaitCondition>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

namespace ReportSheets {

namespace {

// The resolution the sheets are drawn at; text and rules are drawn as lines, not as dots.
constexpr int kDpi = 1200;

// The slices of a save are drawn into a temporary folder of this name; a save killed on the way leaves
// one, which the next save or report run removes.
const QLatin1String kSlicesPrefix("torvik-sheets-");

// Why a file could not be written. A write that stops short (a full disk, a file size limit) leaves
// the file's own text at "Unknown error": the system's reason is then the one to give.
QString reason(const QFileDevice& file, int error)
{
    const bool told = file.error() != QFileDevice::NoError && file.errorString() != QLatin1String("Unknown error");
    if (told || error == 0)
        return told ? file.errorString() : QStringLiteral("the file could not be written");
    return QString::fromLocal8Bit(std::strerror(error));
}

// A failure told by the folder at fault: the one chosen, or the temporary folder the slices go to.
QString targetFailure(const QString& target, const QString& why)
{
    return QStringLiteral("the folder %1 cannot take the file (%2)").arg(QDir::toNativeSeparators(QFileInfo(target).absolutePath()), why);
}

QString slicesFailure(const QString& why)
{
    return QStringLiteral("the temporary folder %1 cannot take the report's sheets (%2)")
        .arg(QDir::toNativeSeparators(QDir::tempPath()), why);
}

// The temporary folder of one save's slices, holding its save's mark; removed with everything in it
// when the save ends.
class SliceFolder {
public:
    SliceFolder() : folder_(QDir(QDir::tempPath()).filePath(kSlicesPrefix + QStringLiteral("XXXXXX")))
    {
        if (!folder_.dir().isValid())
            failure_ = slicesFailure(folder_.dir().errorString());
        else if (!folder_.isValid())
            failure_ = slicesFailure(QStringLiteral("its lock file could not be written"));
    }
    const std::optional<QString>& failure() const { return failure_; }
    QString filePath(const QString& name) { return folder_.dir().filePath(name); }

private:
    OwnedFolder folder_;
    std::optional<QString> failure_;
};

} // namespace

void removeAbandonedSlices()
{
    OwnedFolder::removeAbandoned(QDir::tempPath(), kSlicesPrefix);
}

int workersFor(int cores, qint64 availableMegabytes)
{
    // A slice's writer holds little beyond the sheet it draws; the rows themselves are shared.
    constexpr qint64 kPerWorker = 64;
    qint64 count = std::min(cores, 8);
    if (availableMegabytes >= 0)
        count = std::min(count, availableMegabytes / kPerWorker);
    return int(std::max<qint64>(count, 1));
}

int slicesFor(int sheets, int workers, int sheetsPerSlice)
{
    return std::clamp(sheets / std::max(sheetsPerSlice, 1), 1, std::max(workers, 1));
}

int defaultWorkers()
{
    // The benchmark sets how many (its goals are for four).
    if (const int set = qEnvironmentVariableIntValue("TORVIK_PDF_WORKERS"); set > 0)
        return std::min(set, 64);
    return workersFor(QThread::idealThreadCount(), SystemMemory::availableMegabytes());
}

namespace {

// One page's rows, measured: those the template engine wrote beside the page, or the page's HTML read
// where there are none. Nothing when the page cannot be read.
std::optional<SheetRows::Document> readPage(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    std::optional<SheetRows::Document> part = SheetRows::load(ReportFiles::rowsFile(path), f.size());
    if (!part)
        part = SheetRows::read(QString::fromUtf8(f.readAll()));
    SheetLayout::measure(*part);
    return part;
}

// The room the rows of the pages take together, from their files' heads, and how many pages have
// none (read from their HTML: a page from elsewhere, or one whose rows could not be written).
struct Room {
    size_t items = 0;
    size_t cells = 0;
    int withoutRows = 0;
};

Room rowsRoom(const QStringList& pages)
{
    Room room;
    for (const QString& page : pages) {
        if (const std::optional<std::pair<size_t, size_t>> n = SheetRows::counts(ReportFiles::rowsFile(page), QFileInfo(page).size())) {
            room.items += n->first;
            room.cells += n->second;
        } else {
            ++room.withoutRows;
        }
    }
    return room;
}

} // namespace

std::optional<SheetRows::Document> read(const QStringList& pages, int workers, Progress& progress)
{
    // The fonts are settled before threads measure with them.
    SheetLayout::family();
    const int n = int(pages.size());
    SheetRows::Document doc;
    // The pages are read on the pool a few ahead of the one put together next, so that only those few
    // are held beside the whole; the whole is given its room at once where the pages' rows tell it (a
    // vector left to grow holds up to twice what it needs, and copies itself on the way). A page
    // without rows, taken for one more page of the same size, leaves the room a little short at worst.
    const Room room = rowsRoom(pages);
    if (const int withRows = n - room.withoutRows; withRows > 0) {
        doc.items.reserve(room.items + room.items * size_t(room.withoutRows) / size_t(withRows));
        doc.cells.reserve(room.cells + room.cells * size_t(room.withoutRows) / size_t(withRows));
    }
    const int threads = std::clamp(workers, 1, std::max(n, 1));
    const int window = threads * 4;
    std::vector<std::optional<SheetRows::Document>> ready(size_t(std::max(n, 0)));
    QMutex lock;
    QWaitCondition changed;
    int claimed = 0;  // pages given to a thread
    int appended = 0; // pages put together
    bool stop = false;
    {
        QThreadPool pool;
        pool.setMaxThreadCount(threads);
        for (int t = 0; t < threads; ++t) {
            pool.start([&] {
                for (;;) {
                    int i = 0;
                    {
                        QMutexLocker held(&lock);
                        while (!stop && claimed < n && claimed - appended >= window)
                            changed.wait(&lock);
                        if (stop || claimed >= n)
                            return;
                        i = claimed++;
                    }
                    std::optional<SheetRows::Document> part = progress.cancel ? std::nullopt : readPage(pages[i]);
                    QMutexLocker held(&lock);
                    if (!part)
                        stop = true;
                    else
                        ready[size_t(i)] = std::move(part);
                    changed.wakeAll();
                }
            });
        }
        for (;;) {
            SheetRows::Document part;
            {
                QMutexLocker held(&lock);
                if (appended >= n)
                    break;
                while (!stop && !ready[size_t(appended)])
                    changed.wait(&lock);
                if (!ready[size_t(appended)]) {
                    stop = true;
                    changed.wakeAll();
                    break;
                }
                part = std::move(*ready[size_t(appended)]);
                ready[size_t(appended)].reset();
                ++appended;
                changed.wakeAll();
            }
            doc.append(std::move(part));
        }
        pool.waitForDone();
    }
    if (appended < n || progress.cancel)
        return std::nullopt;
    // The pages were read on threads of their own, whose freed memory the allocator keeps otherwise.
    SystemMemory::returnFreed();
    return doc;
}

std::optional<QString> drawPdf(const SheetLayout& layout, int from, int to, QFileDevice& out, const QPageLayout& page, const QString& title,
                               Progress& progress)
{
    errno = 0;
    {
        const SheetDeflate faster;
        QPdfWriter writer(&out);
        writer.setResolution(kDpi);
        writer.setPageLayout(page);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Torvik"));
        QPainter painter;
        if (!painter.begin(&writer))
            return reason(out, errno);
        for (int s = from; s < to; ++s) {
            if (progress.cancel || out.error() != QFileDevice::NoError)
                break;
            if (s > from)
                writer.newPage();
            layout.draw(painter, s, kDpi);
            ++progress.done;
        }
        painter.end();
    }
    if (out.error() != QFileDevice::NoError || !out.flush())
        return reason(out, errno);
    return std::nullopt;
}

Outcome savePdf(const QStringList& pages, const QString& target, const QPageLayout& layout, const QString& title, Progress& progress,
                int workers, int sheetsPerSlice)
{
    Outcome outcome;
    auto failed = [&outcome](const QString& why) {
        outcome.failure = why;
        return outcome;
    };
    // The file is written beside the one it replaces and put in its place only when whole; a folder
    // that takes no file says so now, before anything is read or drawn.
    QSaveFile file(target);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly))
        return failed(targetFailure(target, reason(file, errno)));
    removeAbandonedSlices();

    std::optional<SheetRows::Document> doc = read(pages, workers, progress);
    if (!doc) {
        outcome.cancelled = progress.cancel;
        if (!outcome.cancelled)
            outcome.failure = QStringLiteral("the report's pages could not be read");
        return outcome;
    }
    auto sheetLayout = std::make_unique<SheetLayout>(*doc, layout);
    sheetLayout->arrange(workers);
    const int sheets = sheetLayout->sheetCount();
    outcome.sheets = sheets;
    progress.total = sheets;
    const int slices = slicesFor(sheets, workers, sheetsPerSlice);

    auto commit = [&](const std::optional<QString>& failure) {
        if (progress.cancel) {
            outcome.cancelled = true;
            return outcome; // the save file is dropped unwritten
        }
        if (failure)
            return failed(*failure);
        errno = 0;
        if (!file.commit())
            return failed(targetFailure(target, reason(file, errno)));
        return outcome;
    };
    if (slices == 1) {
        const std::optional<QString> failure = drawPdf(*sheetLayout, 0, sheets, file, layout, title, progress);
        return commit(failure ? std::optional<QString>(targetFailure(target, *failure)) : std::nullopt);
    }

    // The slices' folder before any sheet is drawn: one that takes nothing is told now, as itself.
    SliceFolder parts;
    if (parts.failure())
        return failed(*parts.failure());
    QStringList files;
    std::vector<std::optional<QString>> failures(static_cast<size_t>(slices));
    for (int i = 0; i < slices; ++i)
        files << parts.filePath(QStringLiteral("slice%1.pdf").arg(i + 1));
    SheetThreads::forEach(slices, slices, [&](int i) {
        const int from = int(qint64(sheets) * i / slices);
        const int to = int(qint64(sheets) * (i + 1) / slices);
        QFile slice(files[i]);
        errno = 0;
        if (!slice.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            failures[size_t(i)] = reason(slice, errno);
            return;
        }
        failures[size_t(i)] = drawPdf(*sheetLayout, from, to, slice, layout, title, progress);
        if (!failures[size_t(i)]) {
            slice.close();
            if (slice.error() != QFileDevice::NoError)
                failures[size_t(i)] = reason(slice, errno);
        }
    });
    if (progress.cancel)
        return commit(std::nullopt);
    for (const auto& f : failures)
        if (f)
            return failed(slicesFailure(*f));
    // The rows are let go before the join, which reads the slices' files one at a time.
    sheetLayout.reset();
    doc.reset();
    SystemMemory::returnFreed();
    // The slices in their order, as one file; it replaces the old one only once whole and checked. A
    // write the file refused is told by the system's reason, as a one-slice save tells it.
    errno = 0;
    const std::optional<QString> why = ReportPdf::join(files, file);
    const int refused = errno;
    // What the join read a slice into is handed back, or the program would stay that much larger after
    // every save.
    SystemMemory::returnFreed();
    if (why)
        return failed(file.error() != QFileDevice::NoError ? targetFailure(target, reason(file, refused)) : slicesFailure(*why));
    return commit(std::nullopt);
}

} // namespace ReportSheets
