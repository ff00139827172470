#pragma once
#include "reports/ReportData.h"
#include "reports/ReportPlaceholders.h"
#include "reports/clsSections.h"

#include <QDate>
#include <QElapsedTimer>
#include <QString>
#include <functional>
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
    const QString& mainHtml() const { return mainHtml_; }
    const QString& leftHtml() const { return leftHtml_; }

    // The document number that "?strNumber" stands for; gReportDocNumber unless set.
    void setDocNumber(const QString& number) { docNumber_ = number; }
    // The prompt; by default a UserParam window.
    void setPrompt(Prompt prompt) { prompt_ = std::move(prompt); }
    // The date the "date" tags show; today unless set.
    void setToday(const QDate& date) { today_ = date; }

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
            bool unclosed = false; // no '>' after the tag: rendering stops here with an error
        };
        struct Segment {
            QString text;  // literal output, or the mask as written when it names no rendered value
            int mask = -1; // the rendered value of this index
        };
        std::vector<Tag> tags;
        std::vector<Segment> output;
    };
    CompiledPiece compile(QString piece) const;
    void render(const CompiledPiece& piece);
    void RenderFields(const QString& piece);
    void RenderDetail(const CompiledPiece& body);
    void RenderDetail(const QString& section);
    void RenderGroup(const QString& section);

    void openData(const QString& sql, const QVariantList& params);
    void blankMarker(qsizetype start);
    QString formatField(const QVariant& value, const QString& format) const;
    QString compute(const QString& column, const QString& format, const QString& computetype);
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

    std::optional<QString> docNumber_;
    std::optional<QDate> today_;
    Prompt prompt_;
    QDate date_;

    bool parseFailed_ = true;
    bool cancelled_ = false;
    QString mainHtml_;
    QString leftHtml_;
    QString links_;
    QElapsedTimer sinceYield_;
};
