#pragma once
#include <QObject>
#include <QPageLayout>
#include <QStringList>
#include <QUrl>
#include <memory>
#include <vector>

class QTemporaryDir;
class QWebEnginePage;

// Lays the pages of a report out as PDF, several at once, each browser page in a process of its own
// and each report page printed from a copy made for print (ReportPrintPage), and joins them in their
// order into the one file written. A report of one page is written where it
// goes. finished() tells the outcome once (false when there is no page), after which the writer may be
// deleted.
class ReportPdfWriter : public QObject {
    Q_OBJECT
public:
    explicit ReportPdfWriter(QObject* parent = nullptr);
    ~ReportPdfWriter() override;

    // How many pages are laid out at once: one a core, at most eight, and no more than the memory
    // available holds. Each browser process holds its page's layout while it prints (about 30 MB of its
    // own and 100 MB resident with what it shares, for a page of the report's size): eight keep the
    // browser's processes within about 400 MB beside the viewer's own.
    static int defaultWorkers();
    // The same for `cores` and `availableMegabytes` of memory (negative when not known).
    static int workersFor(int cores, qint64 availableMegabytes);

    void start(const QList<QUrl>& pages, const QString& target, const QPageLayout& layout, int workers = defaultWorkers());
    const QString& target() const { return target_; }

signals:
    void finished(bool success);

private:
    struct Worker {
        QWebEnginePage* page = nullptr;
        int index = -1;        // the report page it lays out, -1 when idle
        bool printing = false; // the browser writes its PDF: the page may not be let go until it is done
    };
    void release(Worker& worker);
    // Where the copy of a page that is printed goes.
    QString copyOf(int index) const;
    void next(Worker& worker);
    // False when the worker's step is to go no further (and the run fails when the step did).
    bool carriesOn(const Worker& worker, bool ok);
    void loaded(Worker& worker, bool ok);
    void printed(Worker& worker, bool ok);
    void end(bool success);
    // Tells the outcome once no browser page is still printing.
    void finishWhenIdle();

    QList<QUrl> pages_;
    QString target_;
    QPageLayout layout_;
    std::unique_ptr<QTemporaryDir> parts_;
    QStringList files_;
    std::vector<std::unique_ptr<Worker>> workers_;
    int nextPage_ = 0;
    int done_ = 0;
    bool ended_ = false;
    bool success_ = false;
    bool told_ = false;
};
