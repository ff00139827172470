// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/db/Database.h"
#include "platform/ui/Messages.h"
#include "reports/clsReport.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QPointer>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

// Runs `act` once on the first window of type T that is shown from now on (a modal dialog runs its
// own event loop, so the test acts from inside it).
template <typename T> class WhenShown : public QObject {
public:
    // Filtering on the application object shows the events of windows the test holds no pointer
    // to, so this is built after the QCoreApplication and before the call that opens the window.
    explicit WhenShown(std::function<void(T*)> act) : act_(std::move(act)) { QCoreApplication::instance()->installEventFilter(this); }
    ~WhenShown() override { QCoreApplication::instance()->removeEventFilter(this); }
    bool fired() const { return fired_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // fired_ is set before act_ runs, so a second window of type T opened by the act itself
        // does not start it again.
        if (!fired_ && event->type() == QEvent::Show) {
            if (T* w = qobject_cast<T*>(watched)) {
                fired_ = true;
                QPointer<T> target = w;
                // The zero timer lets the Show event finish first and then runs act_ from whatever
                // event loop is turning, such as the dialog's own. With this as context the call
                // is dropped when the WhenShown goes first, and the QPointer covers a window
                // deleted in between.
                QTimer::singleShot(0, this, [this, target] {
                    if (target)
                        act_(target);
                });
            }
        }
        // False passes the event on to its receiver; the filter only watches.
        return false;
    }

private:
    std::function<void(T*)> act_;
    bool fired_ = false;
};

// Readable failure output.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

// Records every message box the code under test shows and answers OK.
class MessageLog {
public:
    MessageLog()
    {
        // The handler holds this, so the log must stay where it is until its destructor puts the
        // previous handler back. Logs may nest as long as the inner one ends first.
        previous_ = Messages::setHandler([this](const Messages::Message& m) {
            seen.push_back(m);
            return Messages::Answer::Ok;
        });
    }
    ~MessageLog() { Messages::setHandler(previous_); }
    QStringList texts() const
    {
        QStringList t;
        for (const auto& m : seen)
            t << m.text;
        return t;
    }
    std::vector<Messages::Message> seen;

private:
    Messages::Handler previous_;
};

// The small table the report tests read.
inline void createReportSample(Database& db)
{
    // Apart from the key and the active flag no column has a default or a NOT NULL rule, so a row
    // may leave its values out.
    db.execDdl(QStringLiteral("CREATE TABLE [Report Sample] ("
                              " [Sample ID] INTEGER PRIMARY KEY AUTOINCREMENT,"
                              " [Sample Name] VARCHAR(60),"
                              " [Sample Group] VARCHAR(20),"
                              " [Sample Amount] BIGINT,"
                              " [Sample Rate] DOUBLE PRECISION,"
                              " [Sample Count] INTEGER,"
                              " [Sample Date] DATE,"
                              " [Sample Active YN] SMALLINT DEFAULT 0)"));
}

struct SampleRow {
    QVariant name, group, amount, rate, count, date, active;
};

inline void insertSample(Database& db, const SampleRow& r)
{
    // The statement names the active column, so the table's DEFAULT 0 does not apply here; the
    // conditional below supplies the 0 for a row that sets no flag.
    db.exec(QStringLiteral("INSERT INTO [Report Sample] ([Sample Name], [Sample Group], [Sample Amount], [Sample Rate], "
                           "[Sample Count], [Sample Date], [Sample Active YN]) VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {r.name, r.group, r.amount, r.rate, r.count, r.date, r.active.isNull() ? QVariant(0) : r.active});
}

inline QVariant units(qlonglong n)
{
    // An int literal from a test still becomes a 64-bit variant, as wide as the BIGINT amount
    // column.
    return QVariant::fromValue<qlonglong>(n);
}

// One expansion of a template text, with scripted prompt answers.
struct Expansion {
    // Starts as failed, so an Expansion that no run has filled does not pass for a success.
    bool failed = true;
    bool cancelled = false;
    bool streamed = false;
    size_t rowsHeld = 0; // the most data rows held at once while streaming
    QString main;
    QString left;
    QStringList messages;
    std::vector<UserParamRequest> prompts;
};

class TemplateRunner {
public:
    explicit TemplateRunner(Database* db) : db_(db) {}
    QString docNumber;
    // A fixed day keeps dates printed by a template the same whenever the tests run.
    QDate today{2024, 3, 9};
    // Answers for the prompts in order; nothing closes the prompt.
    std::deque<std::optional<QString>> answers;
    bool streaming = true;
    QIODevice* output = nullptr; // where the page goes instead of main

    Expansion run(const QString& templateText)
    {
        // The count goes up before the name is made, so the first run writes Test_1.htm and
        // path(1) names it afterwards, for instance to build the text of error1002.
        const QString path = dir_.filePath(QStringLiteral("Test_%1.htm").arg(++count_));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(templateText.toUtf8());
        // Closed before runFile, so the report reads the whole text and not what is left in the
        // buffer.
        f.close();
        return runFile(path);
    }

    Expansion runFile(const QString& path)
    {
        Expansion e;
        // Declared before the report, so it also outlives it and still holds the handler while the
        // report is destroyed.
        MessageLog log;
        clsReport report;
        report.setConnection(db_);
        report.setFilename(path);
        report.setDocNumber(docNumber);
        report.setToday(today);
        report.setStreaming(streaming);
        if (output)
            report.setOutput(output);
        // The lambda refers to e and to this runner, so it may be called only while runFile is
        // running, which is when Parse asks. The request is recorded before an answer is looked
        // for, so an unexpected prompt is in e.prompts too.
        report.setPrompt([this, &e](const UserParamRequest& r) -> std::optional<QString> {
            e.prompts.push_back(r);
            // Running out of answers fails the test and returns no answer, so Parse goes on
            // instead of waiting for a user. Answers left unused stay in the deque and go to the
            // next run of the same runner.
            if (answers.empty()) {
                ADD_FAILURE() << "unexpected prompt " << r.name.toStdString();
                return std::nullopt;
            }
            auto a = answers.front();
            answers.pop_front();
            return a;
        });
        report.Parse();
        e.failed = report.parseFailed();
        e.cancelled = report.cancelled();
        e.streamed = report.streamed();
        e.rowsHeld = report.peakRowsHeld();
        e.main = report.mainHtml();
        e.left = report.leftHtml();
        e.messages = log.texts();
        return e;
    }

    QString path(int n) const { return dir_.filePath(QStringLiteral("Test_%1.htm").arg(n)); }
    int count() const { return count_; }

private:
    Database* db_;
    QTemporaryDir dir_;
    int count_ = 0;
};

// A report marker over a data source, and the blanks it leaves in the page.
inline QString reportMarker(const QString& sql)
{
    return QStringLiteral("<!report datasource=\"") + sql + QStringLiteral("\"!>");
}
inline QString blanks(const QString& marker)
{
    // One space for each UTF-16 unit of the marker, so the text after it keeps its position: a
    // marker of five characters leaves five spaces.
    return QString(marker.size(), QLatin1Char(' '));
}
inline QString anchor(const QString& v)
{
    return QStringLiteral("<a name=\"") + v + QStringLiteral("\">") + v + QStringLiteral("</a>");
}
inline QString navLink(const QString& href, const QString& text)
{
    return QStringLiteral("<font face=\"Verdana\" size=\"2\"><b><a href=\"main.htm#") + href + QStringLiteral("\" target=\"main\">") + text
           + QStringLiteral("</a></b></font><BR>");
}
inline QString navPage(const QString& links)
{
    return QStringLiteral("<HTML><HEAD></HEAD><BODY link=\"#0000FF\" vlink=\"#0000FF\" alink=\"#0000FF\">") + links
           + QStringLiteral("</BODY></HTML>");
}
inline QString error1002(const QString& path)
{
    // The path must be spelled as it was given to setFilename; for run() that is what path(n)
    // returns.
    return QStringLiteral("Error 1002: There was an error parsing the template file '") + path + QStringLiteral("'.");
}

// The tags and sections of the template format.
inline QString field(const QString& ds, const QString& format = QString())
{
    // Both values go in with one arg call, so a percent sign and digit inside ds is not taken for
    // the place of the format.
    return QStringLiteral("<field type=\"field\" datasource=\"%1\" format=\"%2\">").arg(ds, format);
}
inline QString computeTag(const QString& ds, const QString& format, const QString& type)
{
    return QStringLiteral("<field type=\"compute\" datasource=\"%1\" format=\"%2\" computetype=\"%3\">").arg(ds, format, type);
}
inline QString detail(const QString& body)
{
    return QStringLiteral("<!section type=\"detail\"!>") + body + QStringLiteral("<!/section:detail!>");
}
inline QString group(const QString& column, const QString& body)
{
    // arg is applied to the opening tag alone, before the body is joined on, so percent signs in
    // the body stay as they are.
    return QStringLiteral("<!section type=\"group\" datasource=\"%1\"!>").arg(column) + body + QStringLiteral("<!/section:group!>");
}
