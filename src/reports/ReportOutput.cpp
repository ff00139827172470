// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/ReportOutput.h"

#include <QBuffer>
#include <QFileDevice>
#include <QIODevice>
#include <algorithm>
#include <utility>

namespace {

// Gathers report HTML in a buffer and writes it as UTF-8 either to one device or, through a page
// sink, to a chain of linked pages. While text passes, track cuts it into tags and tag keeps a
// stack of the open elements, with the document's head and each table's header. breakPoint uses
// that state to end a page as a complete document and to start the next with the same elements
// open. Failures are gathered in ok_, and reset clears everything for a new start. When the sink
// wants rows, a recording of the page's text is handed over before the page is closed.
bool isOneOf(const QString& name, std::initializer_list<const char*> names)
{
    return std::any_of(names.begin(), names.end(), [&name](const char* n) { return name == QLatin1String(n); });
}

// These elements have no end tag. On the stack of open elements they would stay open, and since
// they are no containers, canBreak would go on refusing.
bool isVoid(const QString& name)
{
    return isOneOf(name, {"area", "base", "br", "col", "embed", "hr", "img", "input", "link", "meta", "param", "source", "track", "wbr",
                          "basefont", "frame"});
}

// Elements a page may be cut inside of: what is left open is only containers of rows and blocks.
bool isContainer(const QString& name)
{
    // Rows, cells and paragraphs are left out on purpose of the cut: while one is open, canBreak
    // refuses, so no page ends in the middle of a row.
    return isOneOf(name, {"html", "body", "table", "tbody", "div", "center", "blockquote", "section", "article", "main", "ul", "ol", "dl",
                          "form"});
}

// Gives the lower-case name that the lists above are compared with: a closing TD tag gives td, and
// attributes are left off. Declarations and comments give an empty name, as their second character
// is no letter.
QString tagName(const QString& tag)
{
    qsizetype i = tag.startsWith(QLatin1String("</")) ? 2 : 1;
    const qsizetype from = i;
    while (i < tag.size() && (tag[i].isLetterOrNumber() || tag[i] == QLatin1Char('-')))
        ++i;
    return tag.mid(from, i - from).toLower();
}

} // namespace

// The pager links and the page names both come from here, so they cannot differ. The names carry
// no folder, which lets the links work wherever the pages lie together.
QString ReportOutput::pageFile(int page)
{
    return page <= 1 ? QStringLiteral("main.htm") : QStringLiteral("main_%1.htm").arg(page);
}

QString ReportOutput::pagerHtml(int page, bool previous, bool next)
{
    QString html = QStringLiteral("<div class=\"pager\">");
    if (previous)
        html += QStringLiteral("<a href=\"%1\">&laquo; Previous page</a> ").arg(pageFile(page - 1));
    html += QStringLiteral("Page %1").arg(page);
    if (next)
        html += QStringLiteral(" <a href=\"%1\">Next page &raquo;</a>").arg(pageFile(page + 1));
    return html + QStringLiteral("</div>");
}

// Sink and single device exclude each other, so the device is dropped here. Rows are recorded only
// for a sink that asks for them.
void ReportOutput::setPages(ReportPageSink* pages)
{
    pages_ = pages;
    device_ = nullptr;
    rows_.reset();
    if (pages_ && pages_->wantsRows())
        rows_.emplace();
}

void ReportOutput::endRows()
{
    // The exchange hands the finished recording to the sink and leaves an empty one in place for
    // the next page.
    if (rows_ && pages_)
        pages_->pageRows(std::exchange(*rows_, SheetRows::Recording()));
}

QString ReportOutput::pageName() const
{
    return pageFile(page_);
}

// Needs a sink and the right page_ beforehand. A page that cannot be opened marks the whole output
// as failed.
bool ReportOutput::startPage()
{
    pageChars_ = 0;
    pageDevice_ = pages_->openPage(page_);
    if (!pageDevice_)
        ok_ = false;
    return pageDevice_ != nullptr;
}

void ReportOutput::flush(bool all)
{
    // The first page is opened by the first flush, not by setPages; page_ is 0 until then.
    if (pages_ && page_ == 0) {
        page_ = 1;
        startPage();
    }
    QIODevice* device = target();
    // Without device or sink the text stays in the buffer. With a sink whose page did not open it
    // goes on, so that the buffer is emptied and a failed run does not pile up text.
    if ((!device && !pages_) || buffer_.isEmpty())
        return;
    // A surrogate pair split between two chunks would encode as two replacement characters.
    qsizetype n = buffer_.size();
    if (!all && buffer_.at(n - 1).isHighSurrogate())
        --n;
    const QByteArray bytes = QStringView(buffer_).first(n).toUtf8();
    written_ = true;
    // Counted in UTF-16 units, like the buffer's size, so that breakPoint can add the two.
    pageChars_ += n;
    if (ok_ && (!device || device->write(bytes) != bytes.size()))
        ok_ = false;
    buffer_.remove(0, n);
}

void ReportOutput::breakPoint(Break kind)
{
    if (!pages_ || !ok_)
        return;
    // The first page is the one waited for: smaller, so that the browser lays it out at once.
    const qsizetype full = page_ <= 1 ? kFirstPageChars : kPageChars;
    // A group row breaks the page only at twice the size at which the other kinds do.
    const qsizetype limit = kind == Break::GroupRow ? 2 * full : full;
    if (pageChars_ + buffer_.size() < limit || !canBreak())
        return;
    // The page ends as a whole document with a link to the next, and the next opens again what is open
    // here, under the report's own head and the table's header.
    const QString close = closeAll();
    // Appended without going through track, so the stack still shows these elements as open and
    // reopen can repeat them.
    buffer_ += close;
    flush(true);
    if (page_ == 0)
        page_ = 1;
    // The rows must see the closing tags too, and they go to the sink before closePage, while the
    // page they belong to is still the current one.
    if (rows_) {
        rows_->feed(close);
        endRows();
    }
    if (!pages_->closePage())
        ok_ = false;
    // Counted up before startPage and reopen, as both take the new page's number from page_.
    ++page_;
    startPage();
    const QString open = reopen();
    buffer_ += open;
    if (rows_)
        rows_->feed(open);
}

void ReportOutput::reset()
{
    // The tracking state goes together with the text. Elements left on the stack from the dropped
    // text would otherwise be repeated on later pages, and a half-read tag would swallow the first
    // new text.
    buffer_.resize(0);
    ok_ = true;
    open_.clear();
    doctype_.clear();
    head_.clear();
    pendingTag_.clear();
    inTag_ = false;
    quote_ = QChar();
    rawEnd_.clear();
    capture_.clear();
    captureDepth_ = -1;
    if (rows_)
        *rows_ = SheetRows::Recording();
    if (pages_) {
        pages_->discardPages();
        // Back to 0, so that the next flush opens page 1 again.
        page_ = 0;
        pageDevice_ = nullptr;
        pageChars_ = 0;
        written_ = false;
        return;
    }
    if (!device_ || !written_)
        return;
    written_ = false;
    if (auto* file = qobject_cast<QFileDevice*>(device_)) {
        // Moves to the start before cutting the file, so that the next write begins at byte 0 and
        // leaves no gap.
        if (!file->seek(0) || !file->resize(0))
            ok_ = false;
    } else if (auto* buffer = qobject_cast<QBuffer*>(device_)) {
        buffer->buffer().clear();
        buffer->seek(0);
    } else {
        ok_ = false; // a device that cannot start over
    }
}

// Splits the text into tags and the text between them. The state lives in members, so a tag may be
// spread over several calls: a piece that ends inside a td tag is completed by the next piece.
void ReportOutput::track(QStringView s)
{
    auto text = [this](QStringView t) {
        if (captureDepth_ >= 0)
            capture_ += t;
    };
    qsizetype i = 0;
    while (i < s.size()) {
        if (!inTag_) {
            const qsizetype lt = s.indexOf(u'<', i);
            if (lt < 0) {
                text(s.sliced(i));
                return;
            }
            text(s.sliced(i, lt - i));
            inTag_ = true;
            pendingTag_ = QStringLiteral("<");
            quote_ = QChar();
            i = lt + 1;
            continue;
        }
        for (; i < s.size(); ++i) {
            const QChar c = s[i];
            pendingTag_ += c;
            if (pendingTag_.size() == 2 && !(c.isLetter() || c == u'/' || c == u'!' || c == u'?')) {
                // A '<' that opens no tag is text.
                inTag_ = false;
                text(pendingTag_);
                ++i;
                break;
            }
            // Inside a comment quotes mean nothing, and only a '>' that follows two hyphens ends
            // it.
            const bool comment = pendingTag_.startsWith(QLatin1String("<!--"));
            if (!quote_.isNull()) {
                if (c == quote_)
                    quote_ = QChar();
                continue;
            }
            if (!comment && (c == u'"' || c == u'\'')) {
                // A quote counts only when the last character before it, spaces aside, is an
                // equals sign. Within such a value a '>' does not end the tag, while a stray
                // apostrophe elsewhere in a tag has no effect.
                qsizetype p = pendingTag_.size() - 2;
                while (p > 0 && pendingTag_[p].isSpace())
                    --p;
                if (p > 0 && pendingTag_[p] == u'=')
                    quote_ = c;
                continue;
            }
            if (c == u'>' && (!comment || pendingTag_.endsWith(QLatin1String("-->")))) {
                inTag_ = false;
                ++i;
                const QString done = std::move(pendingTag_);
                pendingTag_.clear();
                tag(done);
                break;
            }
        }
    }
}

// Updates the stack for one complete tag. While a head or thead is open, captureDepth_ is its
// index in the stack and capture_ collects its text, tags included, for the pages to come.
void ReportOutput::tag(const QString& text)
{
    auto capture = [this](const QString& t) {
        if (captureDepth_ >= 0)
            capture_ += t;
    };
    // Closes the elements above depth n; a head or table header that closes is kept.
    auto popTo = [this](size_t n) {
        while (open_.size() > n) {
            if (captureDepth_ == int(open_.size()) - 1) {
                if (open_.back().name == QLatin1String("head")) {
                    head_ = capture_;
                } else {
                    // Starts one below the thead itself and stops at the nearest table, so a
                    // nested table's header does not end up with the outer one.
                    for (auto it = open_.rbegin() + 1; it != open_.rend(); ++it) {
                        if (it->name == QLatin1String("table")) {
                            it->thead = capture_;
                            break;
                        }
                    }
                }
                capture_.clear();
                captureDepth_ = -1;
            }
            open_.pop_back();
        }
    };
    auto topIs = [this](std::initializer_list<const char*> names) { return !open_.empty() && isOneOf(open_.back().name, names); };

    if (text.startsWith(QLatin1String("<!--")) || text.startsWith(QLatin1String("<?"))) {
        capture(text);
        return;
    }
    if (text.startsWith(QLatin1String("<!"))) {
        // Only declarations ahead of the first element belong to the doctype that reopen repeats.
        if (open_.empty() && head_.isEmpty())
            doctype_ += text;
        capture(text);
        return;
    }
    const bool closing = text.startsWith(QLatin1String("</"));
    const QString name = tagName(text);
    if (!rawEnd_.isEmpty()) {
        // Within a script, style, title or textarea, tags are plain text until the element's own
        // end tag comes.
        if (!closing || name != rawEnd_) {
            capture(text);
            return;
        }
        rawEnd_.clear();
    }
    if (name.isEmpty()) {
        capture(text);
        return;
    }
    if (closing) {
        // Captured before popTo closes the capture, so the kept head or header includes its own
        // end tag.
        capture(text);
        // Closes the nearest open element of that name with all that is still open inside it. An
        // end tag that matches nothing leaves the stack alone.
        for (size_t j = open_.size(); j-- > 0;) {
            if (open_[j].name == name) {
                popTo(j);
                break;
            }
        }
        return;
    }
    // The ends a browser implies.
    if (name == QLatin1String("tr")) {
        // Without this, rows written without end tags would nest and block every later break. The
        // loop stops at a table or tbody, so a row in a nested table leaves the outer cell open.
        while (topIs({"td", "th", "tr"}))
            popTo(open_.size() - 1);
    } else if (name == QLatin1String("td") || name == QLatin1String("th")) {
        while (topIs({"td", "th"}))
            popTo(open_.size() - 1);
    } else if (isOneOf(name, {"thead", "tbody", "tfoot"})) {
        while (topIs({"td", "th", "tr", "thead", "tbody", "tfoot"}))
            popTo(open_.size() - 1);
    } else if (isOneOf(name, {"li", "p", "option"})) {
        if (topIs({"li", "p", "option"}) && open_.back().name == name)
            popTo(open_.size() - 1);
    }
    // Comes after the implied ends: a tbody tag that closes an open thead is not added to the
    // header just kept.
    capture(text);
    if (isVoid(name) || text.endsWith(QLatin1String("/>")))
        return;
    open_.push_back({name, text, QString()});
    if (captureDepth_ < 0 && (name == QLatin1String("head") || name == QLatin1String("thead"))) {
        captureDepth_ = int(open_.size()) - 1;
        capture_ = text;
    }
    if (isOneOf(name, {"script", "style", "title", "textarea"}))
        rawEnd_ = name;
}

bool ReportOutput::canBreak() const
{
    // An unfinished head or table header could not be repeated on the next page, so no break is
    // allowed while one is being captured.
    if (inTag_ || !rawEnd_.isEmpty() || captureDepth_ >= 0)
        return false;
    return std::all_of(open_.begin(), open_.end(), [](const Open& e) { return isContainer(e.name); });
}

QString ReportOutput::closeAll() const
{
    QString html;
    size_t body = open_.size();
    // Finds the depth just past body and html. With html, body, div and table open it is 2: table
    // and div are closed first, then comes the pager, still within the body, and last body and
    // html are closed.
    for (size_t i = 0; i < open_.size(); ++i)
        if (open_[i].name == QLatin1String("body") || open_[i].name == QLatin1String("html"))
            body = i + 1;
    for (size_t i = open_.size(); i-- > body;)
        html += QStringLiteral("</") + open_[i].name + QLatin1Char('>');
    html += pagerHtml(page_, false, true);
    for (size_t i = body; i-- > 0;)
        html += QStringLiteral("</") + open_[i].name + QLatin1Char('>');
    return html;
}

// Repeats the open elements from the outside in, each with its full tag and so its attributes. The
// head follows the html tag, or comes first when there is none; the pager follows the body tag,
// and each table gets its kept header again, which is empty if it had none.
QString ReportOutput::reopen() const
{
    QString html = doctype_;
    const bool hasHtml = std::any_of(open_.begin(), open_.end(), [](const Open& e) { return e.name == QLatin1String("html"); });
    const bool hasBody = std::any_of(open_.begin(), open_.end(), [](const Open& e) { return e.name == QLatin1String("body"); });
    if (!hasHtml)
        html += head_;
    if (!hasBody && !hasHtml)
        html += pagerHtml(page_, true, false);
    for (const Open& e : open_) {
        html += e.tag;
        if (e.name == QLatin1String("html")) {
            html += head_;
            if (!hasBody)
                html += pagerHtml(page_, true, false);
        } else if (e.name == QLatin1String("body")) {
            html += pagerHtml(page_, true, false);
        } else if (e.name == QLatin1String("table")) {
            html += e.thead;
        }
    }
    return html;
}
