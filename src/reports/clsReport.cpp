// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/clsReport.h"

#include "platform/db/Clock.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/ui/Messages.h"
#include "reports/ReportDataSource.h"
#include "reports/ReportError.h"
#include "reports/ReportFormat.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <algorithm>
#include <limits>
#include <utility>

namespace {

// Turns an HTML template and the rows of a query into output pages and a page of navigation links.
// Parse runs a fixed order: read the template, ask for parameters, open the data source, cut the
// text into sections, render them. Answers stand in the text as tokens into values_ until a piece
// is compiled. Rows are streamed as they are read where the template allows it; otherwise, or when
// streaming fails, the sections are rendered from rows held in data_. Cancelling and report or
// database errors are thrown up to Parse, which reports them and releases the data.
const QString kReportErrorTitle = QStringLiteral("Report Error");
const QString kInvalidDataSource = QStringLiteral("Invalid report datasource. Check the field and table names.");
const QString kGroupCloser = QStringLiteral("<!/section:group!>");
const QString kDetailCloser = QStringLiteral("<!/section:detail!>");
// groupParts looks for this whole opener, in any letter case, so an opener with further attributes
// does not count as a group's nested detail.
const QString kNestedDetailOpener = QStringLiteral("<!section type=\"detail\"!>");

void reportMessage(const QString& text)
{
    Messages::show(text, kReportErrorTitle, Messages::Icon::Critical);
}

// Escapes the text but puts href in as it stands, so the caller must pass one that fits inside a
// quoted attribute.
QString linkTo(const QString& href, const QString& text)
{
    return QStringLiteral("<font face=\"Verdana\" size=\"2\"><b><a href=\"") + href + QStringLiteral("\" target=\"main\">")
           + text.toHtmlEscaped() + QStringLiteral("</a></b></font><BR>");
}

// The link to a group's value on the page it stands on.
QString navigationLink(const QString& page, const QString& value)
{
    // The value is percent-encoded in the address and plain in the visible text: a group "North
    // East" links to North%20East behind the # and reads "North East".
    return linkTo(page + QLatin1Char('#') + QString::fromLatin1(QUrl::toPercentEncoding(value)), value);
}

// The repeated part of a detail section: from its marker to the next marker.
QString detailBody(const QString& section)
{
    const qsizetype open = section.indexOf(QStringLiteral("!>"));
    // A section without a marker end has an empty body, because the body then starts at the
    // section's end.
    const qsizetype bodyStart = open < 0 ? section.size() : open + 2;
    // The next marker of whatever kind ends the body, not just the section's own closer.
    qsizetype bodyEnd = section.indexOf(QStringLiteral("<!"), bodyStart);
    if (bodyEnd < 0)
        bodyEnd = section.size();
    return section.mid(bodyStart, bodyEnd - bodyStart);
}

// Tells whether a value can join an exact 64-bit sum. Text qualifies when it reads as a whole
// number once trimmed: " 12 " does, "12.5" does not. The caller may use out only after true.
bool isIntegralValue(const QVariant& v, qint64& out)
{
    if (DbValue::isWholeNumberType(v.metaType()) || v.metaType().id() == QMetaType::Bool) {
        out = v.toLongLong();
        return true;
    }
    switch (v.metaType().id()) {
    case QMetaType::QString:
    case QMetaType::QByteArray: {
        bool ok = false;
        out = v.toString().trimmed().toLongLong(&ok);
        return ok;
    }
    default: return false;
    }
}

} // namespace

clsReport::clsReport()
{
    // Gives the navigation a valid empty page before the first Parse.
    leftHtml_ = emptyNavigation();
}

QString clsReport::emptyNavigation()
{
    return QStringLiteral("<HTML><HEAD></HEAD><BODY link=\"#0000FF\" vlink=\"#0000FF\" alink=\"#0000FF\"></BODY></HTML>");
}

void clsReport::setDataSource(const QString& sql)
{
    try {
        // Reads all rows at once, unlike the deferred opening that Parse uses. The errors that
        // reach the catch here are the environmental ones, as openData has already reported the
        // others.
        openData(sql, {}, false);
    } catch (const DbError& e) {
        reportMessage(e.reportText());
    }
}

void clsReport::openData(const QString& sql, const QVariantList& params, bool deferRows)
{
    dataSource_ = sql;
    // The former data goes first, so a failed opening leaves no rows of an earlier source behind.
    data_ = ReportData();
    pending_.reset();
    try {
        if (!connection_)
            throw DbError(DbError::Kind::Other, QStringLiteral("No connection."));
        if (deferRows) {
            // The rows are read when the sections render: streamed, or all at once.
            pending_.emplace(*connection_, sql, params);
            // The statement is kept because it may run more than once: for each further batch, and
            // again when streaming gives way to the snapshot.
            pendingSql_ = sql;
            pendingParams_ = params;
            data_.openColumns(pending_->query());
        } else {
            data_.open(*connection_, sql, params);
        }
    } catch (const DbError& e) {
        // With pending_ gone, RenderSections goes straight to the snapshot over empty data, so a
        // bad data source still lets the rest of the template be rendered.
        pending_.reset();
        data_ = ReportData();
        // A lost server or an unreadable company file is no fault of the data source: the report stops
        // and says so once.
        if (e.isEnvironmental())
            throw;
        Messages::show(kInvalidDataSource, QString(), Messages::Icon::Critical);
    }
}

void clsReport::Parse()
{
    // Counts as failed until the last step has succeeded. A cancelled run therefore ends with both
    // parseFailed_ and cancelled_ set.
    parseFailed_ = true;
    cancelled_ = false;
    leftHtml_ = emptyNavigation();
    links_.clear();
    linkCount_ = 0;
    pageGroups_.clear();
    out_.reset();
    pending_.reset();
    byBatches_ = false;
    streamed_ = false;
    inGroup_ = false;
    peakRowsHeld_ = 0;
    if (filename_.isEmpty()) {
        reportMessage(QStringLiteral("Error 1000: No template to parse. To specify a template file, assign a string "
                                     "representing the file name to the FileName property of the clsReport object."));
        return;
    }
    if (!connection_) {
        reportMessage(QStringLiteral("Error 1001: There is no ADO connection available. To specify a connection, "
                                     "assign an active ADODB.Connection object to the Connection property of the "
                                     "clsReport object."));
        return;
    }
    // Fixed once per run, so that date tags agree even when a long report runs past midnight.
    date_ = today_.value_or(Clock::today());
    try {
        readTemplate();
        // Tokens are indexes into this store, so it has to be emptied before the text gets its
        // first token.
        values_ = ReportPlaceholders();
        data_ = ReportData();
        dataSource_.clear();
        // Comes before the prompts, so that a parameter marker may use the document number in its
        // default, title or caption. Unlike the parameter names, this one is matched in its exact
        // letter case.
        text_.replace(QStringLiteral("?strNumber"), values_.add(docNumber_, QString()), Qt::CaseSensitive);
        PromptUserParams();
        ReadReportMarker();
        cut();
        RenderSections();
        out_.finish();
        // A split report without groups is found by its pages, and so is one of more groups than a
        // navigation page lays out at once: each page by the groups it holds.
        if (out_.pageCount() > 1 && (links_.isEmpty() || linkCount_ > kMostGroupLinks)) {
            links_.clear();
            for (int page = 1; page <= out_.pageCount(); ++page) {
                const auto range = pageGroups_.find(page);
                QString text = QStringLiteral("Page %1").arg(page);
                // A page on which groups from "Adams" to "Baker" begin is listed as "Adams -
                // Baker", and one with a single group by that value alone. A page where no group
                // begins, such as one filled by the rows of a long group, keeps its number.
                if (range != pageGroups_.end())
                    text = range->second.first == range->second.second ? range->second.first
                                                                       : range->second.first + QStringLiteral(" - ") + range->second.second;
                links_ += linkTo(ReportOutput::pageFile(page), text);
            }
        }
        leftHtml_ = QStringLiteral("<HTML><HEAD></HEAD><BODY link=\"#0000FF\" vlink=\"#0000FF\" alink=\"#0000FF\">") + links_
                    + QStringLiteral("</BODY></HTML>");
        parseFailed_ = false;
    } catch (const Cancelled&) {
        // No message follows, and the navigation stays the empty page set at the start.
        cancelled_ = true;
    } catch (const ReportError& e) {
        // The cause is shown first, then a second message that names the template.
        reportMessage(e.description);
        reportMessage(QStringLiteral("Error 1002: There was an error parsing the template file '") + filename_ + QStringLiteral("'."));
    } catch (const DbError& e) {
        if (e.isEnvironmental()) {
            // The surroundings failed, not the template: said once.
            reportMessage(e.reportText());
        } else {
            reportMessage(e.text());
            reportMessage(QStringLiteral("Error 1002: There was an error parsing the template file '") + filename_ + QStringLiteral("'."));
        }
    }
    // Reached after success and after each catch above, so neither the query nor the rows outlive
    // the run.
    text_.clear();
    pending_.reset();
    data_ = ReportData();
}

void clsReport::readTemplate()
{
    const QFileInfo info(filename_);
    if (!info.exists() || info.isDir())
        throw ReportError{ReportErrors::fileNotFound()};
    QFile f(filename_);
    if (!f.open(QIODevice::ReadOnly))
        throw ReportError{f.errorString()};
    text_ = QString::fromUtf8(f.readAll());
    // A read that breaks off halfway still returns the bytes it got, so the error has to be asked
    // for afterwards, or a cut template would be rendered.
    if (f.error() != QFileDevice::NoError)
        throw ReportError{f.errorString()};
    if (text_.startsWith(QChar(0xFEFF)))
        text_.remove(0, 1);
    // The engine's own tokens use these characters; a template cannot bring any.
    for (QChar& c : text_)
        if (ReportPlaceholders::isPrivate(c))
            c = QChar(0xFFFD);
}

// Finds the name from start on, in its exact letter case, and takes what stands between the next
// two quotes. A missing name gives an empty value without an error status; a name without a pair
// of quotes behind it gives status 1004, which ReadReportMarker checks.
clsReport::Attribute clsReport::GetAttribute(const QString& text, qsizetype start, const QString& name)
{
    Attribute a;
    const qsizetype at = text.indexOf(name, start);
    if (at < 0)
        return a;
    const qsizetype open = text.indexOf(QLatin1Char('"'), at);
    if (open < 0) {
        a.status = 1004;
        return a;
    }
    const qsizetype close = text.indexOf(QLatin1Char('"'), open + 1);
    if (close < 0) {
        a.status = 1004;
        return a;
    }
    a.value = text.mid(open + 1, close - open - 1);
    return a;
}

// Adds whichever bracket is missing: "Name", "[Name" and "Name]" all become "[Name]". An empty
// name throws.
QString clsReport::AddBrackets(const QString& name)
{
    if (name.isEmpty())
        throw ReportError{ReportErrors::invalidCall()};
    QString out = name;
    if (!out.startsWith(QLatin1Char('[')))
        out.prepend(QLatin1Char('['));
    if (!out.endsWith(QLatin1Char(']')))
        out.append(QLatin1Char(']'));
    return out;
}

// Takes off one bracket at each end, if present, since the data is asked for columns by their bare
// names. An empty name throws, so a tag without a datasource fails here and not as an unknown
// column.
QString clsReport::RemoveBrackets(const QString& name)
{
    if (name.isEmpty())
        throw ReportError{ReportErrors::invalidCall()};
    QString out = name;
    if (out.startsWith(QLatin1Char('[')))
        out.remove(0, 1);
    if (out.endsWith(QLatin1Char(']')))
        out.chop(1);
    return out;
}

// Overwrites the marker at start with spaces, so that later searches pass over it. A marker
// without an end stops the report.
void clsReport::blankMarker(qsizetype start)
{
    const qsizetype end = text_.indexOf(QStringLiteral("!>"), start);
    if (end < 0)
        throw ReportError{ReportErrors::expected(QStringLiteral("!>"))};
    const qsizetype length = end + 2 - start;
    // A marker may hold tokens, whose length in text_ is not that of the values they stand for, so
    // the number of spaces comes from displayLength.
    const qsizetype shown = values_.displayLength(QStringView(text_).mid(start, length));
    text_.replace(start, length, QString(shown, QLatin1Char(' ')));
}

void clsReport::PromptUserParams()
{
    const QString marker = QStringLiteral("<!userparam");
    qsizetype from = 0;
    for (;;) {
        qsizetype at = text_.indexOf(marker, from);
        if (at < 0)
            return;
        const QString name = GetAttribute(text_, at, QStringLiteral("name")).value;
        UserParamRequest request;
        // Turns tokens back into text, so that a marker can build its default, title or caption on
        // the answer to an earlier one.
        request.name = values_.expandRaw(name);
        request.defaultText = values_.expandRaw(GetAttribute(text_, at, QStringLiteral("default")).value);
        request.title = values_.expandRaw(GetAttribute(text_, at, QStringLiteral("title")).value);
        request.caption = values_.expandRaw(GetAttribute(text_, at, QStringLiteral("caption")).value);
        request.format = values_.expandRaw(GetAttribute(text_, at, QStringLiteral("Format")).value);

        // Without a prompt the run takes each marker's default, as a run nobody answers must.
        const std::optional<QString> answer = prompt_ ? prompt_(request) : std::optional<QString>(request.defaultText);
        // One refused prompt ends the whole run; the exception passes up to Parse.
        if (!answer)
            throw Cancelled{};
        // The text gets a token in place of the answer, so an answer that contains a marker, a tag
        // or another parameter's name is not taken for part of the template.
        const QString token = values_.add(*answer, request.format);

        // Every "?name" in any letter case; a shorter name also takes the start of a longer one.
        const QString needle = QLatin1Char('?') + name;
        // Built as a second string in one pass over text_, so that inserted tokens are not
        // searched again.
        QString replaced;
        replaced.reserve(text_.size());
        qsizetype last = 0;
        qsizetype newAt = at;
        for (qsizetype hit = text_.indexOf(needle, 0, Qt::CaseInsensitive); hit >= 0;
             hit = text_.indexOf(needle, last, Qt::CaseInsensitive)) {
            replaced += QStringView(text_).mid(last, hit - last);
            replaced += token;
            last = hit + needle.size();
            // Keeps track of where the marker moves to while text in front of it changes length.
            // With a marker at 100, a needle of 5 characters and a token of 3, a hit at 20 moves
            // it to 98. The qMin counts just the part of a hit that lies before the marker.
            if (hit < at)
                newAt += token.size() - qMin(needle.size(), at - hit);
        }
        replaced += QStringView(text_).mid(last);
        text_ = std::move(replaced);
        at = qMax<qsizetype>(0, newAt);

        // Has to follow the replacement, as it works on the marker's new position. Once blanked,
        // the marker is not found by the next round.
        blankMarker(at);
        yieldNow();
        from = at + 1;
    }
}

void clsReport::ReadReportMarker()
{
    // Uses the first report marker; a template without one renders with no data.
    const qsizetype at = text_.indexOf(QStringLiteral("<!report"));
    if (at < 0)
        return;
    const Attribute ds = GetAttribute(text_, at, QStringLiteral("datasource"));
    // An opening quote or its partner is missing: the user is told, and the report goes on without
    // rows.
    if (ds.status == 1004) {
        Messages::show(QStringLiteral("\" expected."), QString(), Messages::Icon::Critical);
        return;
    }
    const std::optional<ReportDataSource::Bound> bound = ReportDataSource::bind(ds.value, values_);
    if (bound) {
        // Opens the columns but leaves the rows unread, because RenderSections can choose between
        // streaming and loading only after the template has been cut.
        openData(bound->sql, bound->params, true);
    } else {
        // A value that cannot be bound where it stands: the statement is never sent.
        dataSource_ = values_.expandRaw(ds.value);
        data_ = ReportData();
        Messages::show(kInvalidDataSource, QString(), Messages::Icon::Critical);
    }
    blankMarker(at);
}

// Splits text_ into sections in the order they stand. Text between markers becomes Plain, and a
// group or detail is kept as one section from its opener to its closer. Other markers vanish: a
// text "A", an unknown marker and a text "B" give two plain sections, "A" and "B".
void clsReport::cut()
{
    sections_.Clear();
    qsizetype parsePos = 0;
    qsizetype search = 0;
    for (;;) {
        const qsizetype at = text_.indexOf(QStringLiteral("<!"), search);
        if (at < 0)
            break;
        // Handed to AddSectionFromMarker through the member, since that method gets just the
        // marker's text and needs its place in text_.
        markerPos_ = at;
        // Markers that follow each other directly leave no empty section between them.
        if (parsePos < at)
            sections_.Add(text_.mid(parsePos, at - parsePos), clsSection::Plain);
        const qsizetype end = text_.indexOf(QStringLiteral("!>"), at);
        if (end < 0)
            throw ReportError{ReportErrors::expected(QStringLiteral("!>"))};
        parsePos = end + 2;
        // May move parsePos on from the marker's end to the end of the section's closer.
        AddSectionFromMarker(text_.mid(at, end + 2 - at), parsePos);
        // Goes on behind the whole section, so that the detail nested in a group is not cut out as
        // a section of its own.
        search = parsePos;
    }
    if (parsePos < text_.size())
        sections_.Add(text_.mid(parsePos), clsSection::Plain);
}

void clsReport::AddSectionFromMarker(const QString& marker, qsizetype& parsePos)
{
    if (!marker.startsWith(QStringLiteral("<!section")))
        return;
    const QString type = GetAttribute(marker, 0, QStringLiteral("type")).value;
    const QString* closer = nullptr;
    qint16 kind = clsSection::Plain;
    if (type == QLatin1String("group")) {
        closer = &kGroupCloser;
        kind = clsSection::Group;
    } else if (type == QLatin1String("detail")) {
        closer = &kDetailCloser;
        kind = clsSection::Detail;
    } else {
        // With an unknown type the opener alone is dropped, and what follows is cut as ordinary
        // text.
        return;
    }
    // Takes the first closer behind the marker, so a section cannot hold another one of its own
    // type.
    const qsizetype at = text_.indexOf(*closer, markerPos_);
    if (at < 0)
        throw ReportError{ReportErrors::expected(*closer)};
    parsePos = at + closer->size();
    // Opener and closer stay in the section's text, because the group's datasource is read from
    // the opener when it is rendered.
    sections_.Add(text_.mid(markerPos_, parsePos - markerPos_), kind);
}

void clsReport::RenderSections()
{
    // Nothing is pending when the template names no data source or its opening failed; the
    // sections are then rendered over empty data.
    if (pending_) {
        std::optional<StreamPlan> plan = streaming_ ? streamPlan() : std::nullopt;
        // Batches serve a single forward pass, so they need a plan that can stream as well as a
        // statement that reads in batches.
        byBatches_ = batches_ && plan && batches_->readsInBatches(pendingSql_);
        // The snapshot needs all rows at once, so the table is made whole before they are loaded.
        if (batches_ && !byBatches_)
            readWholeTable();
        if (plan) {
            try {
                stream(*plan);
                pending_.reset();
                streamed_ = true;
                return;
            } catch (const OutOfOrder&) {
            } catch (const ReportError&) {
            } catch (const DbError& e) {
                // Rendering again would only meet the same surroundings, unless they were the report
                // connection's: the company connection reads the rows again.
                if (e.isEnvironmental() && !pending_->onReportConnection())
                    throw;
            }
            // Whatever the stream could not render, or failed on, the snapshot renders from the start:
            // it gives the page, or the error, that it always gave.
            pending_.reset();
            streamTotals_ = nullptr;
            // Pages and links already produced by the broken-off stream are dropped with their
            // counters, or the second rendering would repeat them.
            out_.reset();
            links_.clear();
            linkCount_ = 0;
            pageGroups_.clear();
            data_ = ReportData();
            // The table may hold just one batch at this point. It has to be whole before the
            // statement runs again, or the snapshot would lack rows.
            if (byBatches_) {
                byBatches_ = false;
                batches_->whole();
            }
            QSqlQuery q = connection_->query(pendingSql_, pendingParams_);
            data_.load(q);
        } else {
            loadPending();
        }
    }
    renderSnapshot();
}

void clsReport::readWholeTable()
{
    // The read already open goes before the table changes, and the statement is opened afresh
    // afterwards so that it sees all rows.
    pending_.reset();
    batches_->whole();
    pending_.emplace(*connection_, pendingSql_, pendingParams_);
}

void clsReport::loadPending()
{
    try {
        data_.openColumns(pending_->query());
        std::vector<std::vector<QVariant>> rows;
        std::vector<QVariant> row;
        for (;;) {
            // An end of rows may be just the end of one of the read's batches, so the loop ends
            // when nextBatch has no more to give.
            while (data_.readRow(pending_->query(), row))
                rows.push_back(std::move(row));
            if (!pending_->nextBatch())
                break;
        }
        // Rows reach data_ after the last one has been read. If the read fails halfway, the second
        // attempt starts from the first row and none appears twice.
        data_.replaceRows(std::move(rows));
    } catch (const DbError&) {
        // The report connection failed under the read: the company connection reads the rows again.
        if (!pending_->onReportConnection())
            throw;
        pending_.reset();
        data_ = ReportData();
        QSqlQuery q = connection_->query(pendingSql_, pendingParams_);
        data_.load(q);
    }
    pending_.reset();
}

// Fetches the next row across both kinds of batches: those of the open read, then those of the
// table. False means that no further row is left.
bool clsReport::readRow(QSqlQuery& q, std::vector<QVariant>& row)
{
    while (!data_.readRow(q, row)) {
        if (pending_->nextBatch())
            continue;
        if (!byBatches_)
            return false;
        // The batch's rows give way to the next batch's only once their read is gone (a server's
        // connection holds one read's results at a time).
        q = QSqlQuery();
        // No further batch: clearing the flag makes later calls return false without asking
        // batches_ again.
        if (!batches_->next()) {
            byBatches_ = false;
            return false;
        }
        yieldNow();
        // q refers to the query inside pending_, so this assignment switches the running read to
        // the new batch for the callers too.
        q = connection_->queryForwardOnly(pendingSql_, pendingParams_);
    }
    return true;
}

// Renders the sections over one shared data_, so each starts where the one before left the
// position: past the end after a detail, which render shows as the last row, or on the first row
// after a group.
void clsReport::renderSnapshot()
{
    for (const clsSection& s : sections_) {
        switch (s.SectionType) {
        case clsSection::Detail: RenderDetail(s.SectionHTMLCode); break;
        case clsSection::Group: RenderGroup(s.SectionHTMLCode); break;
        default: RenderFields(s.SectionHTMLCode); break;
        }
    }
}

namespace {

enum FieldFormat {
    PlainFormat,
    IntegerFormat,
    YesNoFormat,
    TrueFalseFormat,
    OnOffFormat,
    CurrencyFormat,
    ShortDateFormat,
    LongDateFormat,
    RealFormat
};

// Expects a lower-case name, which compile provides. A name not in the table, the empty one
// included, gives PlainFormat. Looking it up at compile time spares a text comparison for each
// row.
int fieldFormatOf(const QString& format)
{
    static const std::pair<const char*, FieldFormat> names[] = {{"integer", IntegerFormat},     {"yesno", YesNoFormat},
                                                                {"truefalse", TrueFalseFormat}, {"onoff", OnOffFormat},
                                                                {"currency", CurrencyFormat},   {"shortdate", ShortDateFormat},
                                                                {"longdate", LongDateFormat},   {"real", RealFormat}};
    for (const auto& [name, f] : names)
        if (format == QLatin1String(name))
            return f;
    return PlainFormat;
}

// What toHtmlEscaped() gives, appended.
void appendEscaped(QString& out, QStringView s)
{
    // Copies whole runs between the special characters, with from at the start of the run not yet
    // copied: "a<b" appends "a", then the entity, then "b".
    qsizetype from = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        const char* entity = c == u'<' ? "&lt;" : c == u'>' ? "&gt;" : c == u'&' ? "&amp;" : c == u'"' ? "&quot;" : nullptr;
        if (!entity)
            continue;
        out += s.sliced(from, i - from);
        out += QLatin1String(entity);
        from = i + 1;
    }
    out += s.sliced(from);
}

} // namespace

QString clsReport::formatField(const QVariant& value, int format) const
{
    // A null shows as nothing under every format, so it is neither "No" nor a type mismatch.
    if (!value.isValid() || value.isNull())
        return {};
    using namespace ReportFormat;
    switch (format) {
    case IntegerFormat: {
        const auto n = numberOf(value);
        if (!n)
            throw ReportError{ReportErrors::typeMismatch()};
        const auto i = toInteger16(*n);
        // A number that cannot be held in the 16-bit integer stops the report and is not shown cut
        // off.
        if (!i)
            throw ReportError{ReportErrors::overflow()};
        return QString::number(*i);
    }
    case YesNoFormat: return truthOf(value) ? QStringLiteral("Yes") : QStringLiteral("No");
    case TrueFalseFormat: return truthOf(value) ? QStringLiteral("True") : QStringLiteral("False");
    case OnOffFormat: return truthOf(value) ? QStringLiteral("On") : QStringLiteral("Off");
    case CurrencyFormat: {
        const auto m = moneyOf(value);
        if (!m)
            throw ReportError{ReportErrors::typeMismatch()};
        return currency(*m);
    }
    case ShortDateFormat:
    case LongDateFormat: {
        const auto d = dateOf(value);
        if (!d)
            throw ReportError{ReportErrors::typeMismatch()};
        return format == ShortDateFormat ? shortDate(*d) : longDate(*d);
    }
    case RealFormat: {
        const auto n = numberOf(value);
        if (!n)
            throw ReportError{ReportErrors::typeMismatch()};
        return real(*n);
    }
    default: return plainText(value);
    }
}

// Matches the exact lower-case names. Any other type becomes Other, which adds nothing up and
// comes out as zero when there are rows.
clsReport::ComputeKind clsReport::computeKind(const QString& computetype)
{
    if (computetype == QLatin1String("sum"))
        return ComputeKind::Sum;
    if (computetype == QLatin1String("avg"))
        return ComputeKind::Avg;
    if (computetype == QLatin1String("count"))
        return ComputeKind::Count;
    return ComputeKind::Other;
}

void clsReport::addToTotals(ComputeTotals& t, const QVariant& v, ComputeKind kind)
{
    // Nulls are left out of sums and counts alike.
    if (v.isNull() || kind == ComputeKind::Other)
        return;
    // Counting does not look at the value, so a text column can be counted where a sum would throw
    // a type mismatch.
    if (kind == ComputeKind::Count) {
        ++t.counted;
        return;
    }
    const auto n = ReportFormat::numberOf(v);
    if (!n)
        throw ReportError{ReportErrors::typeMismatch()};
    // Two sums run side by side: a double for every number, and a 64-bit one that is valid while
    // all values were whole and nothing overflowed. The exact one keeps the last digits of large
    // amounts, which a double loses above about 9 quadrillion.
    t.total += *n;
    qint64 i = 0;
    if (t.isExact && isIntegralValue(v, i)) {
        // On overflow exact holds a wrapped value; clearing isExact keeps it from being used.
        if (__builtin_add_overflow(t.exact, i, &t.exact))
            t.isExact = false;
    } else {
        t.isExact = false;
    }
}

QString clsReport::compute(const QString& column, const QString& format, const QString& computetype)
{
    // While streaming, data_ holds one or two rows at most, so both the row count and the sums
    // come from the running totals.
    const int rows = streamTotals_ ? streamTotals_->rows : data_.recordCount();
    // Without rows the tag renders as empty, not as zero, and the column name is not checked.
    if (rows <= 0)
        return {};
    // The move is part of the result: a field tag behind a compute tag in the same piece shows the
    // first row. streamGroupRows keeps a group's first row for that reason.
    data_.moveFirst();
    const int col = data_.columnIndex(RemoveBrackets(column));
    if (col < 0)
        throw ReportError{ReportErrors::noItem()};
    const ComputeKind kind = computeKind(computetype);
    ComputeTotals totals;
    if (streamTotals_) {
        // Unknown types are not tracked while streaming, so looking them up would throw where the
        // snapshot gives zero.
        if (kind != ComputeKind::Other) {
            const auto it = streamTotals_->columns.find({col, kind == ComputeKind::Count});
            if (it == streamTotals_->columns.end())
                throw ReportError{ReportErrors::invalidCall()}; // not added up while streaming: the snapshot renders it
            totals = it->second;
        }
    } else {
        for (int r = 0; r < rows; ++r) {
            yieldSometimes();
            addToTotals(totals, data_.valueAt(r, col), kind);
        }
    }
    data_.moveFirst();
    return finishCompute(totals, kind, rows, format);
}

QString clsReport::finishCompute(const ComputeTotals& t, ComputeKind kind, int rows, const QString& format)
{
    double total = t.total;
    qint64 exact = t.exact;
    bool isExact = t.isExact;
    if (kind == ComputeKind::Count) {
        total = double(t.counted);
        exact = t.counted;
    } else if (kind == ComputeKind::Avg) {
        // Divides by all rows, including those whose value is null: 10, null and 20 average to 30
        // / 3 = 10.
        total /= rows;
        isExact = false;
    } else if (kind != ComputeKind::Sum) {
        total = 0;
        exact = 0;
    }

    using namespace ReportFormat;
    if (format == QLatin1String("integer")) {
        const auto i = toInteger16(total);
        if (!i)
            throw ReportError{ReportErrors::overflow()};
        return QString::number(*i);
    }
    if (format == QLatin1String("currency")) {
        // Amounts are counted in ten-thousandths; a count is a number of rows.
        if (kind == ComputeKind::Count)
            return currency(Money::fromWhole(t.counted));
        // The exact sum is already in units: 12500 becomes 1.25.
        if (isExact)
            return currency(Money::fromUnits(exact));
        // Checked first because llround has no defined result beyond the 64-bit range, which ends
        // near 9.22e18.
        if (std::fabs(total) >= 9.2e18)
            throw ReportError{ReportErrors::overflow()};
        return currency(Money::fromUnits(std::llround(total)));
    }
    if (format == QLatin1String("real"))
        return real(total);
    if (isExact)
        return QString::number(exact);
    return plainNumber(total);
}

clsReport::CompiledPiece clsReport::compile(QString piece) const
{
    // Rendered values stand in the piece as masks until the piece is complete, so that no value is ever
    // read as a tag or an attribute, and the piece is walked once from left to right. Where the masks go
    // does not depend on the row, so the walk is done once and each row only renders the values.
    CompiledPiece out;
    // Masks are numbered in the order of the tags that produce a value. render counts its results
    // in the same way, so mask 2 shows the third of them.
    int masks = 0;
    auto mask = [&masks] { return ReportPlaceholders::encode(masks++, ReportPlaceholders::kMaskOpen, ReportPlaceholders::kMaskClose); };
    const QString fieldStart = QStringLiteral("<field");
    qsizetype from = 0;
    for (;;) {
        const qsizetype start = piece.indexOf(fieldStart, from);
        if (start < 0)
            break;
        CompiledPiece::Tag t;
        const QString type = GetAttribute(piece, start, QStringLiteral("type")).value;
        t.kind = type == QLatin1String("field")     ? CompiledPiece::Tag::Field
                 : type == QLatin1String("date")    ? CompiledPiece::Tag::Date
                 : type == QLatin1String("compute") ? CompiledPiece::Tag::Compute
                                                    : CompiledPiece::Tag::Other;
        t.datasource = values_.expandRaw(GetAttribute(piece, start, QStringLiteral("datasource")).value);
        t.format = values_.expandRaw(GetAttribute(piece, start, QStringLiteral("format")).value);
        t.computetype = values_.expandRaw(GetAttribute(piece, start, QStringLiteral("computetype")).value);
        if (t.kind == CompiledPiece::Tag::Field) {
            // Field formats work in any letter case; those of date and compute tags keep their
            // spelling.
            t.format = t.format.toLower();
            t.fieldFormat = fieldFormatOf(t.format);
        }
        const qsizetype end = piece.indexOf(QLatin1Char('>'), start);
        if (end < 0) {
            // The error is stored and not thrown here, so that render raises it after the tags in
            // front have had their turn. The piece has no output, as render throws before it
            // appends any.
            t.unclosed = true;
            out.tags.push_back(std::move(t));
            return out;
        }
        const QString tag = piece.mid(start, end - start + 1);

        QString replacement;
        if (t.kind == CompiledPiece::Tag::Field) {
            // The value appears twice, as the anchor's name and as its text, which gives the
            // navigation links their target.
            const QString m = mask();
            replacement = QStringLiteral("<a name=\"") + m + QStringLiteral("\">") + m + QStringLiteral("</a>");
        } else if (t.kind != CompiledPiece::Tag::Other) {
            replacement = mask();
        }
        // A tag of any other type is removed.
        out.tags.push_back(std::move(t));
        // Replaces every identical tag in the piece, so repeats share one mask and are rendered
        // once.
        piece.replace(tag, replacement);
        // Searches again from the same place, because a removed tag can leave the next one
        // standing there.
        from = start;
    }

    // The second walk builds the output: tokens become escaped text within the literals, while
    // each mask becomes a segment of its own. Segments with mask -1 are literals.
    QString literal;
    auto flush = [&] {
        if (!literal.isEmpty())
            out.output.push_back({std::exchange(literal, QString()), -1});
    };
    for (qsizetype i = 0; i < piece.size();) {
        const char16_t c = piece[i].unicode();
        if (c == ReportPlaceholders::kTokenOpen) {
            qsizetype p = i;
            const int index = ReportPlaceholders::read(piece, p, ReportPlaceholders::kTokenOpen, ReportPlaceholders::kTokenClose);
            // A negative index means no well-formed token starts here, and the character is copied
            // like any other.
            if (index >= 0) {
                literal += values_.at(index).text.toHtmlEscaped();
                i = p;
                continue;
            }
        } else if (c == ReportPlaceholders::kMaskOpen) {
            qsizetype p = i;
            const int index = ReportPlaceholders::read(piece, p, ReportPlaceholders::kMaskOpen, ReportPlaceholders::kMaskClose);
            if (index >= 0) {
                flush();
                out.output.push_back({piece.mid(i, p - i), index});
                i = p;
                continue;
            }
        }
        literal += piece[i++];
    }
    flush();
    // Built just for an output that wants rows, from the same segments, so that both forms use the
    // same mask numbers.
    if (out_.wantsRows()) {
        std::vector<SheetRows::PieceText> parts;
        parts.reserve(out.output.size());
        for (const CompiledPiece::Segment& s : out.output)
            parts.push_back({s.text, s.mask});
        out.rows = SheetRows::compile(parts);
    }
    return out;
}

bool clsReport::CompiledPiece::hasCompute() const
{
    return std::any_of(tags.begin(), tags.end(), [](const Tag& t) { return t.kind == Tag::Compute; });
}

const QVariant& clsReport::currentValue(const CompiledPiece::Tag& t) const
{
    // Every data a run renders has the same columns, so a tag's column is looked up once.
    if (t.column == CompiledPiece::kUnresolved)
        t.column = data_.columnIndex(RemoveBrackets(t.datasource));
    // render asks for a value just when the data stands on a row, so an unknown field name goes
    // unnoticed in a report without rows.
    if (t.column < 0)
        throw ReportError{ReportErrors::noItem()};
    return data_.current(t.column);
}

void clsReport::render(const CompiledPiece& piece)
{
    static const QVariant kNoValue;
    // Grows to the largest piece and is reused from row to row; the slots beyond n may hold text
    // of an earlier piece.
    if (rendered_.size() < piece.tags.size())
        rendered_.resize(piece.tags.size());
    size_t n = 0;
    for (const CompiledPiece::Tag& t : piece.tags) {
        yieldSometimes();
        const QVariant* value = &kNoValue;
        // Compute tags and tags of other types are looked up too, so a wrong column name stops the
        // report even where the value itself is not used.
        if (t.kind != CompiledPiece::Tag::Date) {
            // Data past its end shows the last row, which is what a plain section behind a detail
            // relies on.
            if (data_.eof() && data_.recordCount() > 0)
                data_.moveLast();
            if (!data_.bof() && !data_.eof())
                value = &currentValue(t);
        }
        if (t.unclosed)
            throw ReportError{ReportErrors::invalidCall()};
        // Skips without using a slot, in step with compile, which gave this tag no mask.
        if (t.kind == CompiledPiece::Tag::Other)
            continue;
        QString& slot = rendered_[n++];
        slot.resize(0);
        switch (t.kind) {
        case CompiledPiece::Tag::Field: appendEscaped(slot, formatField(*value, t.fieldFormat)); break;
        case CompiledPiece::Tag::Date: appendEscaped(slot, ReportFormat::dateTag(date_, t.format)); break;
        case CompiledPiece::Tag::Compute: appendEscaped(slot, compute(t.datasource, t.format, t.computetype)); break;
        case CompiledPiece::Tag::Other: break;
        }
    }
    const bool rowsDone = out_.playRows(piece.rows, rendered_, n);
    // Appending starts after all tags have been rendered, so a tag that throws leaves no
    // half-written piece in the output.
    for (const CompiledPiece::Segment& s : piece.output)
        out_.append(s.mask >= 0 && size_t(s.mask) < n ? rendered_[size_t(s.mask)] : s.text, !rowsDone);
}

void clsReport::RenderFields(const QString& piece)
{
    render(compile(piece));
}

void clsReport::RenderDetail(const QString& section)
{
    RenderDetail(compile(detailBody(section)));
}

void clsReport::RenderDetail(const CompiledPiece& body)
{
    const int rows = data_.recordCount();
    if (rows <= 0)
        return;
    // Walks by its own row number: a compute tag in the body moves the data back to its first row.
    for (int r = 0; r < rows; ++r) {
        // Pages may break between rows but not in front of the first, which stays with what stands
        // above it.
        if (r > 0)
            out_.breakPoint(inGroup_ ? ReportOutput::Break::GroupRow : ReportOutput::Break::Row);
        data_.setPosition(r);
        render(body);
    }
    // Leaves the data past its end, so that fields in the following section or group footer show
    // the last row.
    data_.setPosition(rows);
}

// Splits a group once, before its rows are rendered, so that the compiled parts serve each of its
// groups. Without a nested detail everything is in whole; with one, the text around it goes to
// before and after, and the parts not in use are compiled from empty text.
clsReport::GroupParts clsReport::groupParts(const QString& section) const
{
    const qsizetype open = section.indexOf(QStringLiteral("!>"));
    if (open < 0)
        throw ReportError{ReportErrors::expected(QStringLiteral("!>"))};
    const QString head = section.left(open + 2);
    qsizetype bodyEnd = section.indexOf(QStringLiteral("<!/section:group"), open + 2);
    if (bodyEnd < 0)
        bodyEnd = section.size();
    const QString body = section.mid(open + 2, bodyEnd - open - 2);

    GroupParts parts;
    // Attributes are read from the opener alone, so a tag in the body cannot supply the group's
    // column. Adding and then removing brackets makes "[Name" and "Name" the same, and an empty
    // name throws.
    parts.column = RemoveBrackets(AddBrackets(values_.expandRaw(GetAttribute(head, 0, QStringLiteral("datasource")).value)));
    const qsizetype detailAt = body.indexOf(kNestedDetailOpener, 0, Qt::CaseInsensitive);
    qsizetype detailEnd = -1;
    if (detailAt >= 0) {
        const qsizetype closer = body.indexOf(kDetailCloser, detailAt);
        if (closer < 0)
            throw ReportError{ReportErrors::expected(kDetailCloser)};
        detailEnd = closer + kDetailCloser.size();
    }
    parts.hasDetail = detailAt >= 0;
    parts.whole = compile(detailAt < 0 ? body : QString());
    parts.before = compile(detailAt < 0 ? QString() : body.left(detailAt));
    parts.after = compile(detailAt < 0 ? QString() : body.mid(detailEnd));
    parts.detail = compile(detailAt < 0 ? QString() : detailBody(body.mid(detailAt, detailEnd - detailAt)));
    return parts;
}

void clsReport::renderGroupRows(const GroupParts& parts)
{
    // A group without a nested detail is rendered once, on its first row, however many rows it
    // has.
    if (!parts.hasDetail) {
        render(parts.whole);
    } else {
        render(parts.before);
        // Makes RenderDetail offer its page breaks as breaks inside a group.
        inGroup_ = true;
        RenderDetail(parts.detail);
        inGroup_ = false;
        // The detail has left the data past the group's rows, so the footer's fields show the last
        // one until a compute tag moves back to the first.
        render(parts.after);
    }
    yieldSometimes();
}

void clsReport::RenderGroup(const QString& section)
{
    const qsizetype open = section.indexOf(QStringLiteral("!>"));
    if (open < 0)
        throw ReportError{ReportErrors::expected(QStringLiteral("!>"))};
    const QString column = RemoveBrackets(
        AddBrackets(values_.expandRaw(GetAttribute(section.left(open + 2), 0, QStringLiteral("datasource")).value)));
    const int col = data_.columnIndex(column);
    // Checked before the groups are built, so an unknown column stops the report even if there are
    // no rows.
    if (col < 0)
        throw ReportError{ReportErrors::noItem()};
    std::vector<std::vector<int>> groups = data_.groupsBy(col);
    if (groups.empty())
        return;
    const GroupParts parts = groupParts(section);
    for (std::vector<int>& rows : groups) {
        // The break comes before the link, because a new page changes the page name that the link
        // has to carry.
        out_.breakPoint(ReportOutput::Break::Group);
        // Reads the group's value while rows is still filled; the next line moves the row numbers
        // away.
        addGroupLink(ReportFormat::plainText(data_.cell(rows.front(), col)));
        data_.showRows(std::move(rows));
        renderGroupRows(parts);
    }
    // Shows all rows again to the sections that follow.
    data_.clearFilter();
}

std::optional<clsReport::StreamPlan> clsReport::streamPlan() const
{
    // The same page as the snapshot's needs one data section, and no section before it (or detail
    // body) that adds up all rows before the rows have been read.
    StreamPlan plan;
    for (const clsSection& s : sections_) {
        if (s.SectionType == clsSection::Detail || s.SectionType == clsSection::Group) {
            // A second data section would need the rows again, but a stream passes over them once.
            if (plan.data)
                return std::nullopt;
            // Points into sections_, which must stay unchanged for as long as the plan is in use.
            plan.data = &s;
            if (s.SectionType == clsSection::Detail) {
                plan.detail = compile(detailBody(s.SectionHTMLCode));
                if (plan.detail.hasCompute())
                    return std::nullopt;
            }
        } else if (plan.data) {
            // Computes are allowed here, since all rows have gone by when these pieces are
            // rendered.
            plan.after.push_back(compile(s.SectionHTMLCode));
        } else {
            plan.before.push_back(compile(s.SectionHTMLCode));
            if (plan.before.back().hasCompute())
                return std::nullopt;
        }
    }
    if (!plan.data)
        return std::nullopt;
    return plan;
}

void clsReport::stream(StreamPlan& plan)
{
    // streamTotals_ will point to objects local to the stream. This guard clears it however the
    // function ends, so that a snapshot rendered after an exception does not read totals that are
    // gone.
    struct TotalsInUse {
        const StreamTotals*& p;
        ~TotalsInUse() { p = nullptr; }
    } inUse{streamTotals_};
    QSqlQuery& q = pending_->query();
    std::vector<QVariant> row;
    // The loops below work one row ahead: row holds the row to render next, and more tells whether
    // there is one.
    bool more = readRow(q, row);
    std::vector<std::vector<QVariant>> firstRows;
    if (more)
        firstRows.push_back(row);
    // The sections before stand on the first row.
    data_.replaceRows(firstRows);
    for (const CompiledPiece& piece : plan.before)
        render(piece);

    // The later sections' computes add up every row, as they are read.
    StreamTotals totals;
    // Registers the columns before the first row is added, because rows are not kept and cannot be
    // added up later.
    for (const CompiledPiece& piece : plan.after)
        totals.track(piece, data_);

    const bool isGroup = plan.data->SectionType == clsSection::Group;
    if (isGroup) {
        const GroupParts parts = groupParts(plan.data->SectionHTMLCode);
        const int col = data_.columnIndex(parts.column);
        if (col < 0)
            throw ReportError{ReportErrors::noItem()};
        // A header or row body that computes needs its group's totals before the group has been
        // read through, so such groups are held in memory. A footer can use totals gathered on the
        // way.
        if (parts.hasDetail && !parts.before.hasCompute() && !parts.detail.hasCompute())
            streamGroupRows(parts, col, q, row, more, totals);
        else
            streamHeldGroups(parts, col, q, row, more, totals);
        // After a group section the data stands on the first row of all.
        data_.replaceRows(std::move(firstRows));
    } else {
        const int rows0 = more ? 1 : 0;
        // One empty row as a place for swapOnlyRow to fill, so that data_ counts as having a
        // single row throughout.
        data_.replaceRows(std::vector<std::vector<QVariant>>(size_t(rows0)));
        holdRows(more ? 2 : 0);
        while (more) {
            // Has to come before the swap, which takes the values out of row.
            totals.add(row);
            if (totals.rows > 1)
                out_.breakPoint(ReportOutput::Break::Row);
            data_.swapOnlyRow(row);
            render(plan.detail);
            more = readRow(q, row);
        }
        // After a detail section the data is past its last row, which a field tag shows.
        if (rows0) {
            std::vector<QVariant> last;
            // Takes the last rendered row back out of data_. With five rows, firstRows ends up
            // holding the first and the fifth; with one row it already holds it.
            data_.swapOnlyRow(last);
            if (totals.rows > 1)
                firstRows.push_back(std::move(last));
        }
        data_.replaceRows(std::move(firstRows));
        // Past the end, as after RenderDetail: fields show the last row, and a compute tag moves
        // to the first.
        data_.setPosition(data_.recordCount());
    }
    // From here compute answers from the totals of all rows, not from the one or two rows left in
    // data_.
    streamTotals_ = &totals;
    for (const CompiledPiece& piece : plan.after)
        render(piece);
    streamTotals_ = nullptr;
}

void clsReport::StreamTotals::track(const CompiledPiece& piece, const ReportData& data)
{
    for (const CompiledPiece::Tag& t : piece.tags) {
        const ComputeKind kind = computeKind(t.computetype);
        // An empty datasource is passed over because RemoveBrackets would throw here; the error
        // belongs to the moment the tag is rendered.
        if (t.kind != CompiledPiece::Tag::Compute || t.datasource.isEmpty() || kind == ComputeKind::Other)
            continue;
        const int col = data.columnIndex(RemoveBrackets(t.datasource));
        // Naming the entry creates it. Sum and average of a column share one, while a count has
        // its own, since it must not fail on values that are no numbers.
        if (col >= 0)
            columns[{col, kind == ComputeKind::Count}];
    }
}

void clsReport::StreamTotals::add(const std::vector<QVariant>& row)
{
    // Rows with null values count as well, as the average divides by all rows.
    ++rows;
    for (auto& [key, t] : columns)
        addToTotals(t, row[size_t(key.first)], key.second ? ComputeKind::Count : ComputeKind::Sum);
}

void clsReport::StreamTotals::clear()
{
    rows = 0;
    // Resets the sums but keeps the entries, so the tracked columns stay registered for the next
    // group.
    for (auto& entry : columns)
        entry.second = ComputeTotals();
}

void clsReport::streamHeldGroups(const GroupParts& parts, int col, QSqlQuery& q, std::vector<QVariant>& row, bool& more,
                                 StreamTotals& totals)
{
    // A header or body that adds up its group's rows needs them all first: each group is held.
    std::vector<std::vector<QVariant>> groupRows;
    QVariant previous;
    auto renderHeld = [&] {
        if (groupRows.empty())
            return;
        out_.breakPoint(ReportOutput::Break::Group);
        addGroupLink(ReportFormat::plainText(groupRows.front()[size_t(col)]));
        data_.replaceRows(std::move(groupRows));
        groupRows.clear();
        renderGroupRows(parts);
    };
    while (more) {
        // Rows without a group value still count in the totals of the sections behind the group,
        // so this stands before the null check.
        totals.add(row);
        const QVariant& key = row[size_t(col)];
        // Null values belong to no group.
        if (!key.isNull()) {
            if (!groupRows.empty()) {
                // The snapshot sorts rows that come out of order: only it can render them.
                if (ReportData::compare(key, previous) < 0)
                    throw OutOfOrder{};
                // A greater key closes the held group. With the keys A, A, B, A the B renders the
                // group A, and the last A is out of order and throws.
                if (ReportData::compare(groupRows.front()[size_t(col)], key) < 0)
                    renderHeld();
            }
            // Copied before the next line moves the row away, as key refers into it.
            previous = key;
            groupRows.push_back(std::move(row));
            holdRows(groupRows.size());
        }
        yieldSometimes();
        more = readRow(q, row);
    }
    // No further key comes to close the last group, so it is rendered here.
    renderHeld();
}

void clsReport::streamGroupRows(const GroupParts& parts, int col, QSqlQuery& q, std::vector<QVariant>& row, bool& more,
                                StreamTotals& totals)
{
    // Each row is rendered as it is read. What the snapshot's group footer reads of its rows is their
    // count and totals, its last row (the fields before any compute) and its first (the fields after
    // one): only those two rows are kept.
    StreamTotals group;
    // Tracks the footer's columns alone, since neither header nor detail has a compute tag on this
    // path.
    group.track(parts.after, data_);
    std::vector<QVariant> first, last;
    QVariant previous;
    bool open = false;
    auto close = [&] {
        if (!open)
            return;
        open = false;
        std::vector<std::vector<QVariant>> ends;
        ends.push_back(std::move(first));
        // A group of one row has the same first and last row, which must not appear twice.
        if (group.rows > 1)
            ends.push_back(std::move(last));
        data_.replaceRows(std::move(ends));
        // Past the two rows, so the footer's fields show the last one until a compute tag goes
        // back to the first.
        data_.setPosition(data_.recordCount());
        // Lets the footer's compute tags see the group's totals for this one piece.
        streamTotals_ = &group;
        render(parts.after);
        streamTotals_ = nullptr;
        yieldSometimes();
    };
    holdRows(more ? 2 : 0);
    while (more) {
        totals.add(row);
        const QVariant& key = row[size_t(col)];
        // Null values belong to no group.
        if (!key.isNull()) {
            if (open) {
                // The snapshot sorts rows that come out of order: only it can render them.
                if (ReportData::compare(key, previous) < 0)
                    throw OutOfOrder{};
                if (ReportData::compare(first[size_t(col)], key) < 0)
                    close();
            }
            previous = key;
            if (!open) {
                open = true;
                group.clear();
                // A copy, because row itself is still needed for the detail.
                first = row;
                out_.breakPoint(ReportOutput::Break::Group);
                addGroupLink(ReportFormat::plainText(first[size_t(col)]));
                data_.replaceRows({first});
                // The header is rendered while data_ holds the group's first row alone.
                render(parts.before);
            } else {
                out_.breakPoint(ReportOutput::Break::GroupRow);
            }
            group.add(row);
            data_.swapOnlyRow(row);
            render(parts.detail);
            // The second swap brings the rendered row back out of data_, and the next line keeps
            // it as the last so far. row gets an older buffer, which the next read overwrites.
            data_.swapOnlyRow(row);
            last.swap(row);
        }
        yieldSometimes();
        more = readRow(q, row);
    }
    close();
}

void clsReport::addGroupLink(const QString& value)
{
    // Uses the output's current page, so callers offer the group's break first.
    links_ += navigationLink(out_.pageName(), value);
    ++linkCount_;
    // Keeps the first and last value per page: "Adams", "Baker" and "Clark" on one page leave
    // "Adams" and "Clark", which Parse turns into the page's link text.
    auto [it, added] = pageGroups_.try_emplace(out_.pageCount(), value, value);
    if (!added)
        it->second.second = value;
}

// A progress that returns false cancels the run. RenderSections does not catch Cancelled, so a
// cancelled stream is not rendered again as a snapshot.
void clsReport::yieldNow()
{
    if (progress_ && !progress_(0, 0))
        throw Cancelled{};
}

// Passes on one call in 64, when the low six bits of the counter are zero, so cancelling takes
// effect with that much delay.
void clsReport::yieldSometimes()
{
    // The caller's windows stay painted while a long report renders (its progress lets them); telling
    // on every tag would cost more than the rendering. A progress keeps its own time.
    if (progress_ && (++yieldTicks_ & 63) == 0)
        yieldNow();
}
