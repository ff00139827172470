#include "reports/ReportSheets.h"

#include "reports/ReportPdf.h"
#include "reports/SheetLayout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <malloc.h>
#include <memory>
#include <thread>
#include <vector>

namespace ReportSheets {

namespace {

// The resolution the sheets are drawn at; text and rules are drawn as lines, not as dots.
constexpr int kDpi = 1200;

qint64 memoryAvailable()
{
    QFile info(QStringLiteral("/proc/meminfo"));
    if (!info.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : info.readAll().split('\n'))
        if (line.startsWith("MemAvailable:"))
            return line.mid(13).trimmed().split(' ').value(0).toLongLong() / 1024;
    return -1;
}

// Runs job(i) for i in [0, count) on `workers` threads.
template <typename Job> void parallel(int count, int workers, Job job)
{
    std::atomic<int> next{0};
    auto run = [&] {
        for (int i = next++; i < count; i = next++)
            job(i);
    };
    const int threads = std::clamp(workers, 1, std::max(count, 1));
    std::vector<std::thread> pool;
    for (int t = 1; t < threads; ++t)
        pool.emplace_back(run);
    run();
    for (std::thread& t : pool)
        t.join();
}

// Why a file could not be written. A write that stops short (a full disk, a file size limit) leaves
// the file's own text at "Unknown error": the system's reason is then the one to give.
QString reason(const QFile& file, int error)
{
    const bool told = file.error() != QFileDevice::NoError && file.errorString() != QLatin1String("Unknown error");
    if (told || error == 0)
        return told ? file.errorString() : QStringLiteral("the file could not be written");
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

int workersFor(int cores, qint64 availableMegabytes)
{
    // A slice's writer holds little beyond the sheet it draws; the rows themselves are shared.
    constexpr qint64 kPerWorker = 64;
    qint64 count = std::min(cores, 8);
    if (availableMegabytes >= 0)
        count = std::min(count, availableMegabytes / kPerWorker);
    return int(std::max<qint64>(count, 1));
}

int defaultWorkers()
{
    // The benchmark sets how many (its goals are for four).
    if (const int set = qEnvironmentVariableIntValue("TORVIK_PDF_WORKERS"); set > 0)
        return std::min(set, 64);
    return workersFor(QThread::idealThreadCount(), memoryAvailable());
}

std::optional<SheetRows::Document> read(const QStringList& pages, int workers, Progress& progress)
{
    // The fonts are settled before threads measure with them.
    SheetLayout::family();
    std::vector<SheetRows::Document> parts(size_t(pages.size()));
    std::atomic<bool> failed{false};
    parallel(int(pages.size()), workers, [&](int i) {
        if (progress.cancel || failed)
            return;
        QFile f(pages[i]);
        if (!f.open(QIODevice::ReadOnly)) {
            failed = true;
            return;
        }
        parts[size_t(i)] = SheetRows::read(QString::fromUtf8(f.readAll()));
        SheetLayout::measure(parts[size_t(i)]);
    });
    if (failed || progress.cancel)
        return std::nullopt;
    // Put together in room made to measure: a vector left to grow holds up to twice what it needs.
    SheetRows::Document doc;
    size_t items = 0;
    size_t cells = 0;
    for (const SheetRows::Document& part : parts) {
        items += part.items.size();
        cells += part.cells.size();
    }
    doc.items.reserve(items);
    doc.cells.reserve(cells);
    for (SheetRows::Document& part : parts) {
        doc.append(std::move(part));
        part = SheetRows::Document();
    }
    // The pages were read on threads of their own, whose freed memory the allocator keeps otherwise.
    malloc_trim(0);
    return doc;
}

std::optional<QString> drawPdf(const SheetLayout& layout, int from, int to, const QString& file, const QPageLayout& page,
                               const QString& title, Progress& progress)
{
    QFile out(file);
    errno = 0;
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return reason(out, errno);
    {
        QPdfWriter writer(&out);
        writer.setResolution(kDpi);
        writer.setPageLayout(page);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Torvik"));
        QPainter painter;
        if (!painter.begin(&writer))
            return reason(out, errno);
        for (int s = from; s < to; ++s) {
            if (progress.cancel)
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
    out.close();
    if (out.error() != QFileDevice::NoError)
        return reason(out, errno);
    return std::nullopt;
}

Outcome savePdf(const QStringList& pages, const QString& target, const QPageLayout& layout, const QString& title, Progress& progress,
                int workers, int sheetsPerSlice)
{
    Outcome outcome;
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
    const int slices = std::clamp(sheets / std::max(sheetsPerSlice, 1), 1, std::max(workers, 1));

    // Written beside the file it replaces, so that putting it in place is a rename on the same disk.
    const QString partial = target + QStringLiteral(".part");
    auto finish = [&](const std::optional<QString>& failure) {
        if (progress.cancel) {
            QFile::remove(partial);
            outcome.cancelled = true;
            return outcome;
        }
        if (failure) {
            QFile::remove(partial);
            outcome.failure = failure;
            return outcome;
        }
        if (::rename(QFile::encodeName(partial).constData(), QFile::encodeName(target).constData()) != 0) {
            outcome.failure = QString::fromLocal8Bit(std::strerror(errno));
            QFile::remove(partial);
        }
        return outcome;
    };
    if (slices == 1)
        return finish(drawPdf(*sheetLayout, 0, sheets, partial, layout, title, progress));

    QTemporaryDir parts;
    if (!parts.isValid()) {
        outcome.failure = parts.errorString();
        return outcome;
    }
    QStringList files;
    std::vector<std::optional<QString>> failures(static_cast<size_t>(slices));
    for (int i = 0; i < slices; ++i)
        files << parts.filePath(QStringLiteral("slice%1.pdf").arg(i + 1));
    parallel(slices, slices, [&](int i) {
        const int from = int(qint64(sheets) * i / slices);
        const int to = int(qint64(sheets) * (i + 1) / slices);
        failures[size_t(i)] = drawPdf(*sheetLayout, from, to, files[i], layout, title, progress);
    });
    outcome.cancelled = progress.cancel;
    for (const auto& f : failures)
        if (f && !outcome.cancelled) {
            outcome.failure = f;
            return outcome;
        }
    // The rows are let go before the join, which holds every sheet's objects at once.
    sheetLayout.reset();
    doc.reset();
    malloc_trim(0);
    // The slices in their order, as one file: the join writes it beside the target and renames it.
    if (!outcome.cancelled)
        outcome.failure = ReportPdf::join(files, target);
    return outcome;
}

} // namespace ReportSheets
