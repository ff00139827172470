// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/db/Progress.h"
#include "platform/db/ReportRead.h"
#include "platform/db/WorkTableBatches.h"
#include "reports/ReportData.h"
#include "reports/ReportOutput.h"
#include "reports/ReportPlaceholders.h"
#include "reports/clsSections.h"

#include <QDate>
#include <QSqlQuery>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class Database;

// What a parameter marker asks of the user.
struct UserParamRequest {
    QString name;
    QString defaultText;
    QString title;
    QString caption;
    QString format; // the marker's Format, as written
};

// The template engine: expands one report template against the company database into the report page
// (main.htm) and the navigation page with one link per group value (left.htm). One engine serves one
// report run: set Connection and filename, call Parse, read the outcome.
class clsReport {
public:
    // Shows one parameter prompt; answers the accepted text, or nothing when the user closed the prompt
    // (which cancels the report).
    using Prompt = std::function<std::optional<QString>(const UserParamRequest&)>;

    clsReport();

    // Stores the SQL and opens the report data with it; a refused statement shows "Invalid report
    // datasource. Check the field and table names." and leaves the data closed.
    void setDataSource(const QString& sql);
    QString DataSource() const { return dataSource_; }
    void setSections(const clsSections& sections) { sections_ = sections; }
    const clsSections& Sections() const { return sections_; }
    void setConnection(Database* connection) { connection_ = connection; }
    Database* Connection() const { return connection_; }
    void setFilename(const QString& filename) { filename_ = filename; }
    QString filename() const { return filename_; }

    // The whole expansion. Shows its own messages; the outcome is in parseFailed().
    void Parse();

    // True from the start of Parse until it ends without error; true also after a cancelled prompt.
    bool parseFailed() const { return parseFailed_; }
    bool cancelled() const { return cancelled_; }
    // The page, when no output device was given.
    const QString& mainHtml() const { return out_.text(); }
    // Writes the page to the device (UTF-8, in chunks) as it is rendered instead of keeping it; a
    // device that can seek and resize, since a render that has to start over empties it again.
    void setOutput(QIODevice* device) { out_.setDevice(device); }
    // Writes the page split into pages of a bounded size instead (see ReportOutput); the navigation
    // page's links then go to the page each group stands on.
    void setPages(ReportPageSink* pages) { out_.setPages(pages); }
    int pageCount() const { return out_.pageCount(); }
    bool outputOk() const { return out_.ok(); }
    // Whether a page with one data section is rendered while its rows are read (the default), or every
    // page from all rows read first. Both give the same page.
    void setStreaming(bool on) { streaming_ = on; }
    // Whether the last Parse rendered its page while reading the rows.
    bool streamed() const { return streamed_; }
    // The most rows of the data the last streamed Parse held at once: a group whose header and body
    // add nothing up is rendered row by row, holding its first and last rows only.
    size_t peakRowsHeld() const { return peakRowsHeld_; }
    const QString& leftHtml() const { return leftHtml_; }

    // The run's arguments: the engine asks no window and reads no global of the windows.
    // The document number that "?strNumber" stands for (empty unless set).
    void setDocNumber(const QString& number) { docNumber_ = number; }
    // Answers each parameter marker (the window layer gives its UserParam dialog); without one each
    // marker's default is taken.
    void setPrompt(Prompt prompt) { prompt_ = std::move(prompt); }
    // Told as the page renders (how far is not known ahead), where the caller lets its windows repaint;
    // answering false cancels the expansion, which then writes no page. Without it nothing is told.
    void setProgress(ProgressFn progress) { progress_ = std::move(progress); }
    // The date the "date" tags show; today unless set.
    void setToday(const QDate& date) { today_ = date; }
    // The report's work table is written batch by batch (its first batch already written); without
    // them the table is whole before the report runs.
    void setBatches(const WorkTableBatches* batches) { batches_ = batches; }

    static QString emptyNavigation();

private:
    struct Attribute {
        int status = 0; // 0, or 1004 when a quote is missing
        QString value;
    };
    struct Cancelled {};

    static Attribute GetAttribute(const QString& text, qsizetype start, const QString& name);
    static QString AddBrackets(const QString& name);
    static QString RemoveBrackets(const QString& name);

    void readTemplate();
    void PromptUserParams();
    void ReadReportMarker();
    void cut();
    void AddSectionFromMarker(const QString& marker, qsizetype& parsePos);
    void RenderSections();
    // A piece of template with its field tags found once: the tags in the order they are evaluated and
    // the output around them. Rendering it per row gives what expanding the piece's text gives.
    struct CompiledPiece {
        struct Tag {
            enum Kind { Field, Date, Compute, Other } kind = Other;
            QString datasource;
            QString format;
            QString computetype;
            int fieldFormat = 0;              // format of a field tag, as formatField reads it
            mutable int column = kUnresolved; // the data column, found on the first row that needs it
            bool unclosed = false;            // no '>' after the tag: rendering stops here with an error
        };
        struct Segment {
            QString text;  // literal output, or the mask as written when it names no rendered value
            int mask = -1; // the rendered value of this index
        };
        static constexpr int kUnresolved = -2;
        std::vector<Tag> tags;
        std::vector<Segment> output;
        // The output's rows side, read from the piece once (none where the output has no rows side,
        // or the piece's HTML is read each time).
        std::shared_ptr<const SheetRows::Piece> rows;
        bool hasCompute() const;
    };
    // A group section cut into its parts, compiled.
    struct GroupParts {
        QString column;
        bool hasDetail = false;
        CompiledPiece whole, before, after, detail;
    };
    // What compute() adds up over a column's rows, for a streamed page's later sections.
    struct ComputeTotals {
        double total = 0;
        qint64 exact = 0;
        bool isExact = true;
        qint64 counted = 0;
    };
    enum class ComputeKind { Sum, Avg, Count, Other };
    struct StreamTotals {
        int rows = 0;
        // By column and whether the values are counted (true) or added (false).
        std::map<std::pair<int, bool>, ComputeTotals> columns;
        // Adds up the columns that the compute tags of `piece` read.
        void track(const CompiledPiece& piece, const ReportData& data);
        void add(const std::vector<QVariant>& row);
        void clear();
    };
    struct StreamPlan {
        std::vector<CompiledPiece> before; // the plain sections before the data section
        std::vector<CompiledPiece> after;  // and after it
        const clsSection* data = nullptr;
        CompiledPiece detail; // the body of a detail section
    };
    struct OutOfOrder {};

    CompiledPiece compile(QString piece) const;
    void render(const CompiledPiece& piece);
    void RenderFields(const QString& piece);
    void RenderDetail(const CompiledPiece& body);
    void RenderDetail(const QString& section);
    void RenderGroup(const QString& section);
    GroupParts groupParts(const QString& section) const;
    void renderGroupRows(const GroupParts& parts);
    const QVariant& currentValue(const CompiledPiece::Tag& t) const;

    // Streaming: a page with one data section is rendered while the rows are read, one group (or one
    // row) held at a time; any page the stream cannot render as the snapshot would is rendered from the
    // snapshot instead.
    std::optional<StreamPlan> streamPlan() const;
    void stream(StreamPlan& plan);
    void streamHeldGroups(const GroupParts& parts, int col, QSqlQuery& q, std::vector<QVariant>& row, bool& more, StreamTotals& totals);
    void streamGroupRows(const GroupParts& parts, int col, QSqlQuery& q, std::vector<QVariant>& row, bool& more, StreamTotals& totals);
    void holdRows(size_t n) { peakRowsHeld_ = std::max(peakRowsHeld_, n); }
    void renderSnapshot();

    // The next row of the streamed read, going on to the work table's next batch at the end of one.
    bool readRow(QSqlQuery& q, std::vector<QVariant>& row);
    // Has the work table written whole and its read run again, where the read cannot go by batches.
    void readWholeTable();
    // Reads all rows of the pending read into the data.
    void loadPending();
    void openData(const QString& sql, const QVariantList& params, bool deferRows);
    void blankMarker(qsizetype start);
    QString formatField(const QVariant& value, int format) const;
    QString compute(const QString& column, const QString& format, const QString& computetype);
    static ComputeKind computeKind(const QString& computetype);
    static void addToTotals(ComputeTotals& t, const QVariant& v, ComputeKind kind);
    static QString finishCompute(const ComputeTotals& t, ComputeKind kind, int rows, const QString& format);
    void yieldNow();
    void yieldSometimes();

    QString filename_;
    Database* connection_ = nullptr;
    clsSections sections_;
    QString text_;
    QString dataSource_;
    ReportData data_;
    ReportPlaceholders values_;
    qsizetype markerPos_ = 0;

    QString docNumber_;
    std::optional<QDate> today_;
    Prompt prompt_;
    ProgressFn progress_;
    QDate date_;

    bool parseFailed_ = true;
    bool cancelled_ = false;
    ReportOutput out_;
    std::vector<QString> rendered_; // the values of the piece being rendered
    // The report marker's query, run but not yet read, and what it was run with.
    std::optional<ReportRead> pending_;
    QString pendingSql_;
    QVariantList pendingParams_;
    const StreamTotals* streamTotals_ = nullptr;
    const WorkTableBatches* batches_ = nullptr;
    bool byBatches_ = false; // the streamed read goes on batch by batch
    bool streaming_ = true;
    bool streamed_ = false;
    bool inGroup_ = false; // rendering a group's detail rows
    void addGroupLink(const QString& value);
    static constexpr int kMostGroupLinks = 1000;
    int linkCount_ = 0;
    std::map<int, std::pair<QString, QString>> pageGroups_; // each page's first and last group value
    size_t peakRowsHeld_ = 0;
    QString leftHtml_;
    QString links_;
    unsigned yieldTicks_ = 0;
};
