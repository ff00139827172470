#include "reports/ReportPdfWriter.h"

#include "reports/ReportPdf.h"
#include "reports/ReportPrintPage.h"
#include "reports/ReportWindows.h"

#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QWebEnginePage>
#include <algorithm>

ReportPdfWriter::ReportPdfWriter(QObject* parent) : QObject(parent) {}

ReportPdfWriter::~ReportPdfWriter() = default;

namespace {

// What the system says a program may still take without swapping, in MB; -1 when it does not say.
qint64 availableMegabytes()
{
    QFile info(QStringLiteral("/proc/meminfo"));
    if (!info.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : info.readAll().split('\n'))
        if (line.startsWith("MemAvailable:"))
            return line.mid(13).trimmed().split(' ').value(0).toLongLong() / 1024;
    return -1;
}

} // namespace

int ReportPdfWriter::defaultWorkers()
{
    return workersFor(QThread::idealThreadCount(), availableMegabytes());
}

int ReportPdfWriter::workersFor(int cores, qint64 availableMegabytes)
{
    // A browser page takes up to about 150 MB resident while it lays its page out for print: each one
    // is given twice that of the memory available, which leaves the rest of the machine room too.
    constexpr qint64 kPerWorker = 300;
    qint64 count = std::min(cores, 8);
    if (availableMegabytes >= 0)
        count = std::min(count, availableMegabytes / kPerWorker);
    return int(std::max<qint64>(count, 1));
}

void ReportPdfWriter::start(const QList<QUrl>& pages, const QString& target, const QPageLayout& layout, int workers)
{
    ReportWindows::prepareWebEngine();
    pages_ = pages;
    target_ = target;
    layout_ = layout;
    if (pages_.isEmpty()) {
        end(false);
        return;
    }
    // The pages' PDF files and the copies they are printed from.
    parts_ = std::make_unique<QTemporaryDir>();
    if (!parts_->isValid()) {
        end(false);
        return;
    }
    files_ = QStringList(pages_.size(), QString());
    const int count = std::clamp(workers, 1, int(pages_.size()));
    for (int i = 0; i < count; ++i)
        workers_.push_back(std::make_unique<Worker>());
    for (auto& w : workers_)
        next(*w);
}

void ReportPdfWriter::release(Worker& worker)
{
    if (!worker.page)
        return;
    worker.page->disconnect(this);
    worker.page->deleteLater();
    worker.page = nullptr;
}

void ReportPdfWriter::next(Worker& worker)
{
    // Each report page gets a browser page of its own: a browser page that lays out one after another
    // keeps what it held for each (a report of hundreds of pages would hold gigabytes), while a page let
    // go takes its process and all its memory with it.
    release(worker);
    worker.index = -1;
    if (ended_ || nextPage_ >= pages_.size())
        return;
    worker.index = nextPage_++;
    Worker* w = &worker;
    w->page = new QWebEnginePage(this);
    ReportWindows::secure(w->page);
    connect(w->page, &QWebEnginePage::loadFinished, this, [this, w](bool ok) { loaded(*w, ok); });
    connect(w->page, &QWebEnginePage::pdfPrintingFinished, this, [this, w](const QString&, bool ok) { printed(*w, ok); });
    // A browser process that ends takes its page with it: the file cannot be whole. Told from the event
    // loop: the browser is not to be re-entered from its own signal.
    connect(w->page, &QWebEnginePage::renderProcessTerminated, this, [this, w] {
        QTimer::singleShot(0, this, [this, w] {
            w->printing = false;
            end(false);
            finishWhenIdle();
        });
    });
    w->page->load(ReportPrintPage::prepare(pages_[w->index], copyOf(w->index)));
}

QString ReportPdfWriter::copyOf(int index) const
{
    return parts_->filePath(QStringLiteral("page%1.htm").arg(index + 1));
}

bool ReportPdfWriter::carriesOn(const Worker& worker, bool ok)
{
    // A step of a page let go, or of a run that has ended, is too late to count.
    if (ended_ || worker.index < 0)
        return false;
    if (!ok)
        end(false);
    return ok;
}

void ReportPdfWriter::loaded(Worker& worker, bool ok)
{
    if (!carriesOn(worker, ok))
        return;
    // The page is read: its copy is not needed any more.
    QFile::remove(copyOf(worker.index));
    const QString file = pages_.size() > 1 ? parts_->filePath(QStringLiteral("page%1.pdf").arg(worker.index + 1)) : target_;
    files_[worker.index] = file;
    worker.printing = true;
    worker.page->printToPdf(file, layout_);
}

void ReportPdfWriter::printed(Worker& worker, bool ok)
{
    worker.printing = false;
    if (ended_) {
        release(worker);
        finishWhenIdle();
        return;
    }
    if (!carriesOn(worker, ok))
        return;
    if (++done_ < pages_.size()) {
        next(worker);
        return;
    }
    end(pages_.size() == 1 || !ReportPdf::join(files_, target_));
}

void ReportPdfWriter::end(bool success)
{
    if (ended_)
        return;
    ended_ = true;
    success_ = success;
    // Whatever is still being laid out stops with its page; a page the browser is printing is let go
    // when the browser is done with it (deleting it while it prints ends the program).
    for (auto& w : workers_)
        if (!w->printing)
            release(*w);
    finishWhenIdle();
}

void ReportPdfWriter::finishWhenIdle()
{
    if (told_ || std::any_of(workers_.begin(), workers_.end(), [](const auto& w) { return w->printing; }))
        return;
    told_ = true;
    emit finished(success_);
}
