// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/SheetRows.h"

#include <QFile>
#include <QHash>
#include <QStringList>
#include <algorithm>
#include <cstring>

namespace SheetRows {

// An element's tag as the reader takes it.
struct Tag {
    // Lower-cased by markupAt, so the plain comparisons in Reader match a tag in either spelling.
    // The class list keeps its case, and the style is lower-cased as a whole.
    QString name;
    bool closing = false;
    bool selfClosing = false;
    QString cls;
    QString style;
    // Kept from 1 to 255 by markupAt, so that it fits the 8 bits a cell gives it.
    int colspan = 1;
};

namespace {

bool isSpace(QChar c)
{
    // The no-break space U+00A0 is left out on purpose: Reader::text folds runs of these
    // characters into one space, while a no-break space stays in the text as written.
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

bool hasClass(const QString& classes, QLatin1String name)
{
    // Compares whole words of the class list, so "subtotal" does not count as "sub". The
    // comparison is case-sensitive.
    for (const QStringView c : QStringView(classes).split(u' ', Qt::SkipEmptyParts))
        if (c == name)
            return true;
    return false;
}

// The character an entity stands for; the entity as written when it is not known.
QString entity(QStringView name)
{
    static const QHash<QString, QString> named = {
        {QStringLiteral("lt"), QStringLiteral("<")},       {QStringLiteral("gt"), QStringLiteral(">")},
        {QStringLiteral("amp"), QStringLiteral("&")},      {QStringLiteral("quot"), QStringLiteral("\"")},
        {QStringLiteral("apos"), QStringLiteral("'")},     {QStringLiteral("nbsp"), QString(QChar(0x00A0))},
        {QStringLiteral("laquo"), QString(QChar(0x00AB))}, {QStringLiteral("raquo"), QString(QChar(0x00BB))},
        {QStringLiteral("copy"), QString(QChar(0x00A9))},  {QStringLiteral("mdash"), QString(QChar(0x2014))},
        {QStringLiteral("ndash"), QString(QChar(0x2013))},
    };
    if (name.startsWith(u'#')) {
        bool ok = false;
        // Both spellings of a number are read: "#x41" gives "41" in base 16 and "#65" gives "65"
        // in base 10, and each comes out as "A". A number that does not parse, is zero or lies
        // past the last Unicode code point falls through to the entity as written.
        const uint code = name.size() > 1 && (name[1] == u'x' || name[1] == u'X') ? name.mid(2).toUInt(&ok, 16)
                                                                                  : name.mid(1).toUInt(&ok, 10);
        if (ok && code > 0 && code <= 0x10FFFF) {
            const char32_t c = code;
            // A code above 0xFFFF becomes two UTF-16 units here, so the result may be longer than
            // one QChar.
            return QString::fromUcs4(&c, 1);
        }
    } else if (const auto it = named.find(name.toString()); it != named.end()) {
        return *it;
    }
    return QLatin1Char('&') + name.toString() + QLatin1Char(';');
}

QString decoded(QStringView s)
{
    // Text without an '&' is the common way out and needs no walk through its characters.
    if (!s.contains(u'&'))
        return s.toString();
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == u'&') {
            const qsizetype end = s.indexOf(u';', i + 1);
            // An entity's name has 1 to 9 characters. An '&' with no ';' that near is plain text
            // and is kept, so a stray '&' does not swallow the words up to some later semicolon.
            if (end > i + 1 && end - i <= 10) {
                out += entity(s.mid(i + 1, end - i - 1));
                // Goes on after the ';', so what an entity gives is not decoded again: "&amp;lt;"
                // comes out as the text "&lt;" and not as "<".
                i = end;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

bool isBlock(const QString& name)
{
    static const QStringList blocks = {QStringLiteral("div"),    QStringLiteral("p"),  QStringLiteral("h1"),  QStringLiteral("h2"),
                                       QStringLiteral("h3"),     QStringLiteral("h4"), QStringLiteral("h5"),  QStringLiteral("h6"),
                                       QStringLiteral("center"), QStringLiteral("li"), QStringLiteral("pre"), QStringLiteral("blockquote")};
    return blocks.contains(name);
}

// Whether the reader does anything with an element of this name beyond carrying its text.
bool isSignificant(const QString& name)
{
    // compile relies on this list: a value may stand in an attribute only of an element that is
    // not named here, because Reader::element reads the class, style or colspan of these. An
    // element given a meaning in Reader::element must be added here too.
    static const QStringList names = {QStringLiteral("body"),  QStringLiteral("br"),    QStringLiteral("hr"),    QStringLiteral("table"),
                                      QStringLiteral("thead"), QStringLiteral("tbody"), QStringLiteral("tfoot"), QStringLiteral("tr"),
                                      QStringLiteral("td"),    QStringLiteral("th"),    QStringLiteral("head"),  QStringLiteral("script"),
                                      QStringLiteral("style"), QStringLiteral("title")};
    return names.contains(name) || isBlock(name);
}

// One piece of markup at a '<' of the HTML.
struct Markup {
    // Incomplete asks for more HTML. Skipped shows nothing but still parts the text before it from
    // the text after. Lone is a '<' that opens no tag and is text. Element carries a tag in `tag`.
    enum Kind { Incomplete, Skipped, Lone, Element } kind = Incomplete;
    qsizetype next = 0; // where the text goes on after it
    Tag tag;
};

// Reads the markup at `at` (a '<'). Where the HTML ends inside it, it is Incomplete unless `final`,
// when it is read as far as it goes.
Markup markupAt(QStringView html, qsizetype at, bool final)
{
    Markup m;
    const qsizetype n = html.size();
    // Every place where the HTML runs out ends here: more HTML may still come unless `final`, in
    // which case the kind the caller names is taken and reading stops at the end.
    auto incomplete = [&m, final, n](Markup::Kind asFinal) {
        m.kind = final ? asFinal : Markup::Incomplete;
        m.next = n;
        return m;
    };
    const QStringView rest = html.mid(at);
    if (rest.startsWith(u"<!--")) {
        const qsizetype end = html.indexOf(u"-->", at + 4);
        if (end < 0)
            return incomplete(Markup::Skipped);
        m.kind = Markup::Skipped;
        m.next = end + 3;
        return m;
    }
    if (rest.startsWith(u"<!") || rest.startsWith(u"<?")) {
        const qsizetype end = html.indexOf(u'>', at);
        if (end < 0)
            return incomplete(Markup::Skipped);
        m.kind = Markup::Skipped;
        m.next = end + 1;
        return m;
    }
    Tag& tag = m.tag;
    qsizetype i = at + 1;
    if (i < n && html[i] == u'/') {
        tag.closing = true;
        ++i;
    }
    const qsizetype nameStart = i;
    while (i < n && (html[i].isLetterOrNumber() || html[i] == u'-'))
        ++i;
    // The name may go on in the next feed: "<t" at the end could still become "<td" or "<table",
    // so it is not judged yet.
    if (i == n && !final)
        return incomplete(Markup::Lone);
    if (i == nameStart) {
        m.kind = Markup::Lone; // a lone '<' is text
        // Only the '<' itself is passed over. What follows, as in "< 5" or "</ x", is read again
        // as ordinary text.
        m.next = at + 1;
        return m;
    }
    tag.name = html.mid(nameStart, i - nameStart).toString().toLower();
    // The attributes, up to the end of the tag (a '>' inside quotes belongs to a value).
    while (i < n && html[i] != u'>') {
        if (isSpace(html[i]) || html[i] == u'/') {
            // A '/' marks the tag as closing itself and a space after it clears the mark again, so
            // a '/' between attributes does not count when a space follows. A '/' inside an
            // unquoted value belongs to that value and never gets here.
            tag.selfClosing = html[i] == u'/';
            ++i;
            continue;
        }
        const qsizetype attrStart = i;
        while (i < n && !isSpace(html[i]) && html[i] != u'=' && html[i] != u'>')
            ++i;
        const QString attr = html.mid(attrStart, i - attrStart).toString().toLower();
        QString value;
        if (i < n && html[i] == u'=') {
            ++i;
            if (i < n && (html[i] == u'"' || html[i] == u'\'')) {
                const QChar quote = html[i];
                const qsizetype close = html.indexOf(quote, i + 1);
                // The closing quote may be in the next feed. At the end of the page the value runs
                // to the end instead, which leaves `i` one past the HTML; Reader::consume takes
                // any place at or past the end as all read.
                if (close < 0 && !final)
                    return incomplete(Markup::Element);
                const qsizetype end = close < 0 ? n : close;
                value = decoded(html.mid(i + 1, end - i - 1));
                i = end + 1;
            } else {
                const qsizetype valueStart = i;
                while (i < n && !isSpace(html[i]) && html[i] != u'>')
                    ++i;
                value = decoded(html.mid(valueStart, i - valueStart));
            }
        }
        if (attr == QLatin1String("class"))
            tag.cls = value;
        else if (attr == QLatin1String("style"))
            tag.style = value.toLower();
        else if (attr == QLatin1String("colspan"))
            tag.colspan = std::clamp(value.toInt(), 1, 255);
    }
    if (i >= n && !final)
        return incomplete(Markup::Element);
    const qsizetype after = i < n ? i + 1 : i;
    m.kind = Markup::Element;
    m.next = after;
    // What a browser shows nothing of: its content is passed over whole.
    if (!tag.closing
        && (tag.name == QLatin1String("head") || tag.name == QLatin1String("script") || tag.name == QLatin1String("style")
            || tag.name == QLatin1String("title"))) {
        m.kind = Markup::Skipped;
        // Searched from after the opening tag and in any case of letters, so a '<' within a script
        // or style is not taken for markup. While the closing tag has not come, the whole element
        // is Incomplete and stays in the reader's buffer.
        const qsizetype end = html.indexOf(QString(QStringLiteral("</") + tag.name), after, Qt::CaseInsensitive);
        const qsizetype close = end < 0 ? -1 : html.indexOf(u'>', end);
        if (close < 0)
            return incomplete(Markup::Skipped);
        m.next = close + 1;
    }
    return m;
}

} // namespace

// A piece of template read once: the reader's steps for it, its values' places among them.
struct Piece {
    struct Step {
        // The steps mirror what Reader::consume does on the same HTML: Text and Value add to the
        // raw text, Flush stands for skipped markup, Lone for a '<' that is text, and Element for
        // a tag already read.
        enum Kind { Text, Value, Flush, Lone, Element } kind = Text;
        QString text; // a text's raw HTML; a value's text where it has none
        // The index into the values given to play, or -1 for a step that is not a value.
        int value = -1;
        Tag tag;
    };
    std::vector<Step> steps;
    // The piece as written, for where it is read as HTML: literal text, or a value's place.
    std::vector<std::pair<QString, int>> parts;
    void writeHtml(QString& out, const QStringView* values, size_t count) const
    {
        // A value whose index is not among the `count` given is written as the text kept for it,
        // the same choice Reader::play makes, so both ways of writing a piece agree.
        for (const auto& [text, value] : parts)
            out += value >= 0 && size_t(value) < count ? values[size_t(value)] : QStringView(text);
    }
};

class Reader {
public:
    // More of the page's HTML, read as far as it is whole.
    void feed(QStringView html)
    {
        // Markup that was not whole at the last feed is still at the front of the buffer, so the
        // new HTML completes it in place.
        buffer_ += html;
        consume(false);
    }
    // True when no markup is left half read. Text waiting in raw_ does not count against it, since
    // a piece's text steps simply go on from there.
    bool clean() const { return pos_ >= buffer_.size(); }

    void play(const Piece& piece, const QStringView* values, size_t count)
    {
        for (const Piece::Step& s : piece.steps) {
            switch (s.kind) {
            case Piece::Step::Text: raw_ += s.text; break;
            // A value joins the raw text and is decoded with it in flushText, so its entities are
            // read but no markup is looked for in it. It has to come escaped, as it would stand in
            // HTML.
            case Piece::Step::Value: raw_ += size_t(s.value) < count ? values[size_t(s.value)] : QStringView(s.text); break;
            case Piece::Step::Flush: flushText(); break;
            case Piece::Step::Lone:
                flushText();
                text(u"<");
                break;
            case Piece::Step::Element:
                flushText();
                element(s.tag);
                break;
            }
        }
    }

    Document finish()
    {
        // The order matters: what is left of the buffer is read as far as it goes, its text is
        // then put in place, and only then is the last block closed, so that it holds that text.
        consume(true);
        flushText();
        endBlock();
        // Tables, form breaks and checks at the end have no text entry of their own. The list is
        // filled up to one entry an item, because keepTexts matches the two by index.
        texts_.resize(doc_.items.size());
        doc_.keepTexts(std::vector<QStringView>(texts_.begin(), texts_.end()));
        texts_.clear();
        // The document is moved out, so this reader is used up; Builder::finish puts a new one in
        // its place.
        return std::move(doc_);
    }

private:
    // A block element still open. Its class is the one its text takes, breakAfter asks for a form
    // break when it closes, and caption, set only within a cell, has its text written in capitals.
    struct Open {
        QString name;
        TextClass cls = TextClass::Plain;
        bool breakAfter = false;
        bool caption = false;
    };

    void consume(bool final)
    {
        const qsizetype n = buffer_.size();
        while (pos_ < n) {
            const qsizetype lt = buffer_.indexOf(u'<', pos_);
            if (lt < 0) {
                // With no '<' left the rest is text, but it only gathers in raw_. An entity cut by
                // the end of a feed, "&am" and then "p;", is thus whole by the time it is decoded.
                raw_ += QStringView(buffer_).mid(pos_);
                pos_ = n;
                break;
            }
            raw_ += QStringView(buffer_).mid(pos_, lt - pos_);
            pos_ = lt;
            const Markup m = markupAt(buffer_, lt, final);
            // The place stays at the '<' and the text before it has already gone to raw_, so the
            // next feed reads this markup again from its start without taking that text twice.
            if (m.kind == Markup::Incomplete)
                break;
            // Text goes in before the element acts, since the element may end the very cell or
            // block that the text belongs to.
            flushText();
            if (m.kind == Markup::Lone)
                text(u"<");
            else if (m.kind == Markup::Element)
                element(m.tag);
            pos_ = m.next;
        }
        if (pos_ >= n) {
            buffer_.resize(0);
            pos_ = 0;
        } else if (pos_ > 0) {
            buffer_.remove(0, pos_);
            pos_ = 0;
        }
    }

    void flushText()
    {
        if (raw_.isEmpty())
            return;
        text(raw_);
        raw_.resize(0);
    }

    void element(const Tag& tag)
    {
        // Within a pager only the depth of its divs is followed. With one div inside, it goes 1,
        // 2, 1, 0, and the closing tag that brings it to 0 is the pager's own; no Open was pushed
        // for that one, so closeBlock must not see it.
        if (skipDepth_ > 0) {
            if (tag.name == QLatin1String("div"))
                skipDepth_ += tag.closing ? -1 : (tag.selfClosing ? 0 : 1);
            return;
        }
        const QString& name = tag.name;
        if (name == QLatin1String("body") && !tag.closing) {
            if (hasClass(tag.cls, QLatin1String("document")))
                doc_.body = Body::Document;
            else if (hasClass(tag.cls, QLatin1String("avery-5160")))
                doc_.body = Body::Labels5160;
            else if (hasClass(tag.cls, QLatin1String("avery-5161")))
                doc_.body = Body::Labels5161;
            else if (hasClass(tag.cls, QLatin1String("avery-5162")))
                doc_.body = Body::Labels5162;
            return;
        }
        if (name == QLatin1String("br")) {
            lineBreak(true);
            return;
        }
        if (name == QLatin1String("hr")) {
            // Cell, row and block are ended from the inside out, so that what came before the rule
            // is an item ahead of the form break.
            endCell();
            endRow();
            endBlock();
            formBreak();
            return;
        }
        if (name == QLatin1String("table")) {
            endCell();
            endRow();
            if (!tag.closing) {
                // The text before the table becomes an item first; otherwise it would come after
                // the table's rows.
                endBlock();
                Item t;
                t.kind = ItemKind::Table;
                t.cls = std::uint8_t(hasClass(tag.cls, QLatin1String("head"))     ? TableClass::Head
                                     : hasClass(tag.cls, QLatin1String("lines"))  ? TableClass::Lines
                                     : hasClass(tag.cls, QLatin1String("totals")) ? TableClass::Totals
                                                                                  : TableClass::Plain);
                // Taken before the push, so it is the index the table is about to get. Each row
                // records it as its table.
                table_ = std::uint32_t(doc_.items.size());
                doc_.items.push_back(t);
                inTable_ = true;
            } else {
                inTable_ = false;
            }
            return;
        }
        if (name == QLatin1String("thead")) {
            endCell();
            endRow();
            inHead_ = !tag.closing;
            return;
        }
        if (name == QLatin1String("tbody") || name == QLatin1String("tfoot")) {
            endCell();
            endRow();
            // Either of these ends the head, opening or closing, so a thead without a closing tag
            // stops at the body.
            inHead_ = false;
            return;
        }
        if (name == QLatin1String("tr")) {
            endCell();
            endRow();
            if (!tag.closing && inTable_) {
                inRow_ = true;
                // A row within thead is a head whatever its class. Below that, the first class
                // that matches decides.
                rowClass_ = inHead_                                     ? RowClass::Head
                            : hasClass(tag.cls, QLatin1String("group")) ? RowClass::Group
                            : hasClass(tag.cls, QLatin1String("sub"))   ? RowClass::Sub
                            : hasClass(tag.cls, QLatin1String("grand")) ? RowClass::Grand
                                                                        : RowClass::Body;
                // Starts as true and is cleared by the first td. A row made of th cells alone
                // therefore becomes a head row in endRow, also outside a thead.
                allHeads_ = true;
            }
            return;
        }
        if (name == QLatin1String("td") || name == QLatin1String("th")) {
            // Ends the cell before it, so a td without a closing tag stops where the next one
            // opens.
            endCell();
            if (tag.closing || !inRow_)
                return;
            inCell_ = true;
            allHeads_ = allHeads_ && name == QLatin1String("th");
            cell_ = Cell();
            // The cells of a row share one string with nothing between them. "Rent" and "12.00"
            // give "Rent12.00": the second cell starts at 4, and the lengths 4 and 5 are what
            // tells them apart later.
            cellStart_ = rowText_.size();
            cell_.cls = hasClass(tag.cls, QLatin1String("num"))     ? CellClass::Num
                        : hasClass(tag.cls, QLatin1String("label")) ? CellClass::Label
                                                                    : CellClass::Text;
            cell_.colspan = std::uint8_t(tag.colspan);
            cellOpens_ = open_.size();
            // A space left waiting at the end of one cell must not turn up in the next.
            pendingSpace_ = false;
            return;
        }
        if (isBlock(name)) {
            if (tag.closing)
                closeBlock(name);
            else if (!tag.selfClosing)
                openBlock(tag);
            return;
        }
        // Inline elements (a, b, span, font) only carry their text.
    }

    void openBlock(const Tag& tag)
    {
        if (tag.name == QLatin1String("div") && hasClass(tag.cls, QLatin1String("pager"))) {
            skipDepth_ = 1; // the links between the screen's pages
            return;
        }
        Open o;
        o.name = tag.name;
        o.breakAfter = breaks(tag.style, "after");
        if (inCell_) {
            o.caption = hasClass(tag.cls, QLatin1String("caption"));
            // A block within a cell starts a new line there, not an item. Page breaks asked for by
            // its style have no effect, since only blocks outside cells reach formBreak.
            lineBreak(false);
            if (o.caption)
                cellLine() += QChar(kCaptionMark);
            open_.push_back(std::move(o));
            return;
        }
        if (breaks(tag.style, "before")) {
            endBlock();
            formBreak();
        }
        // The text so far belongs to the enclosing block. endBlock gives it the class of the
        // innermost open element, so it has to run before the new one is pushed.
        endBlock();
        if (tag.name == QLatin1String("div") && hasClass(tag.cls, QLatin1String("check"))) {
            Item check;
            check.kind = ItemKind::Check;
            doc_.items.push_back(check);
        }
        // The element decides before its classes, and the classes in this order. A block without
        // any of them takes the class of the block around it, so a plain p within a "company" div
        // is Company too.
        o.cls = tag.name == QLatin1String("h1")               ? TextClass::Title
                : tag.name.startsWith(u'h')                   ? TextClass::Heading
                : hasClass(tag.cls, QLatin1String("company")) ? TextClass::Company
                : hasClass(tag.cls, QLatin1String("asof"))    ? TextClass::AsOf
                : hasClass(tag.cls, QLatin1String("caption")) ? TextClass::Caption
                : hasClass(tag.cls, QLatin1String("label"))   ? TextClass::Label
                : open_.empty()                               ? TextClass::Plain
                                                              : open_.back().cls;
        open_.push_back(std::move(o));
    }

    void closeBlock(const QString& name)
    {
        // Only the innermost open block can be closed; a closing tag with any other name changes
        // nothing.
        if (open_.empty() || open_.back().name != name)
            return;
        const Open o = open_.back();
        if (inCell_) {
            lineBreak(false);
            open_.pop_back();
            return;
        }
        // Called while the block is still in open_, so that its text gets its class. The form
        // break comes last, after that text.
        endBlock();
        open_.pop_back();
        if (o.breakAfter)
            formBreak();
    }

    // Whether a style starts a new sheet before or after its element, in either spelling.
    static bool breaks(const QString& style, const char* where)
    {
        // Spaces are taken out so that "page-break-after: always" and "page-break-after:always"
        // match alike. The style is already in lower case.
        const QString compact = QString(style).remove(u' ');
        return compact.contains(QStringLiteral("page-break-%1:always").arg(QLatin1String(where)))
               || compact.contains(QStringLiteral("break-%1:page").arg(QLatin1String(where)));
    }

    void formBreak()
    {
        // Kept first on a page too: the page before may end where the break was asked for.
        if (doc_.items.empty() || doc_.items.back().kind != ItemKind::FormBreak) {
            Item b;
            b.kind = ItemKind::FormBreak;
            doc_.items.push_back(b);
        }
    }

    bool inCaption() const { return !open_.empty() && open_.back().caption; }
    // A label cell keeps its spaces and line ends as written, so a line feed in the HTML is a line
    // of the cell. Elsewhere runs of space fold into one.
    bool preserving() const { return inCell_ && cell_.cls == CellClass::Label; }
    QString& cellLine() { return inCell_ ? rowText_ : block_; }
    qsizetype lineStart() const
    {
        const QString& s = inCell_ ? rowText_ : block_;
        const qsizetype from = inCell_ ? cellStart_ : 0;
        const qsizetype lf = s.lastIndexOf(u'\n');
        // The last line feed may belong to an earlier cell, as the row's cells share the string.
        // With "a\nb" before a cell that starts at 3, the feed gives 2 and the cell's own start
        // wins.
        return std::max(from, lf + 1);
    }
    bool lineEmpty() const
    {
        const QString& s = inCell_ ? rowText_ : block_;
        const qsizetype start = lineStart();
        return s.size() == start || (s.size() == start + 1 && s[start] == QChar(kCaptionMark));
    }

    void text(QStringView raw)
    {
        // In a table only cells hold text; what stands between the tags of rows and cells is
        // dropped.
        if (skipDepth_ > 0 || (inTable_ && !inCell_))
            return;
        const QString s = decoded(raw);
        QString& out = cellLine();
        const bool upper = inCaption();
        for (QChar c : s) {
            if (!preserving() && isSpace(c)) {
                pendingSpace_ = true;
                continue;
            }
            // A run of space is written as one, and only when another character follows on a line
            // that holds something. Space at either end of a line thus never gets in. The flag
            // outlives the call, so "a <b>b</b>" reads as "a b" though it comes in two parts.
            if (pendingSpace_ && !lineEmpty())
                out += u' ';
            pendingSpace_ = false;
            out += upper ? c.toUpper() : c;
        }
    }

    // A line ends: at a <br> always, at a block's edge only when the line holds something.
    void lineBreak(bool always)
    {
        pendingSpace_ = false;
        if (!always && lineEmpty()) {
            QString& s = cellLine();
            if (s.size() > lineStart())
                s.chop(1); // an empty caption
            return;
        }
        cellLine() += u'\n';
    }

    void endCell()
    {
        if (!inCell_)
            return;
        inCell_ = false;
        // Trailing line breaks show nothing.
        while (rowText_.size() > cellStart_ && (rowText_.back() == u'\n' || rowText_.back() == QChar(kCaptionMark)))
            rowText_.chop(1);
        // A cell longer than a cell holds is cut there: what it showed past it was beyond its sheet.
        if (rowText_.size() - cellStart_ > qsizetype(Cell::kMostLength))
            rowText_.truncate(cellStart_ + qsizetype(Cell::kMostLength));
        cell_.length = std::uint32_t(rowText_.size() - cellStart_);
        rowCells_.push_back(cell_);
        // The smaller of the two sizes is needed because resize to a larger one would add empty
        // blocks, should the cell's tags have closed more than it opened.
        open_.resize(std::min(open_.size(), cellOpens_)); // what the cell left open ends with it
    }

    void endRow()
    {
        if (!inRow_)
            return;
        inRow_ = false;
        // A row without cells leaves no item behind.
        if (rowCells_.empty()) {
            rowText_.clear();
            return;
        }
        Item row;
        row.kind = ItemKind::Row;
        row.cls = std::uint8_t(allHeads_ ? RowClass::Head : rowClass_);
        row.table = table_;
        // The row's cells are appended together right below, so the first one's index and the
        // count are enough to find them.
        row.firstCell = std::uint32_t(doc_.cells.size());
        row.cellCount = std::uint16_t(std::min<size_t>(rowCells_.size(), 0xFFFF));
        doc_.cells.insert(doc_.cells.end(), rowCells_.begin(), rowCells_.begin() + row.cellCount);
        // Before the push, as keepText files the text under the index the next item will get.
        keepText(std::move(rowText_));
        rowText_ = QString();
        rowCells_.clear();
        doc_.items.push_back(row);
    }

    void endBlock()
    {
        pendingSpace_ = false;
        while (block_.endsWith(u'\n') || block_.endsWith(u' '))
            block_.chop(1);
        // trimmed() counts a no-break space as space, so a block that holds nothing but those adds
        // no item either, though one at the end of other text is kept.
        if (!block_.trimmed().isEmpty()) {
            Item t;
            t.kind = ItemKind::Text;
            t.cls = std::uint8_t(open_.empty() ? TextClass::Plain : open_.back().cls);
            keepText(std::move(block_));
            doc_.items.push_back(t);
        }
        block_ = QString();
    }

    // The text of the item about to be added, kept apart until the page is whole (keepTexts).
    void keepText(QString&& text)
    {
        // Fills in empty texts for the items that have none. With only a table at index 0 kept so
        // far, the list grows to 1 and the row's text lands at index 1, where the row is then
        // pushed.
        texts_.resize(doc_.items.size());
        texts_.push_back(std::move(text));
    }

    // Whatever is left here after a feed begins at the '<' of the markup not yet whole.
    QString buffer_; // HTML fed and not yet read: a piece of markup not yet whole
    qsizetype pos_ = 0;
    // Still undecoded, and gathered over several feeds and played steps until flushText.
    QString raw_; // the text since the last markup, as written
    Document doc_;
    std::vector<QString> texts_; // by item
    // The innermost last. Blocks opened within a cell lie above the first cellOpens_ entries.
    std::vector<Open> open_;
    QString block_;
    QString rowText_;
    std::vector<Cell> rowCells_;
    Cell cell_;
    qsizetype cellStart_ = 0; // where the cell being read starts in rowText_
    size_t cellOpens_ = 0;
    RowClass rowClass_ = RowClass::Body;
    // The index of the table item opened last, meaningful while inTable_ is set.
    std::uint32_t table_ = 0;
    int skipDepth_ = 0;
    bool inTable_ = false;
    bool inHead_ = false;
    bool inRow_ = false;
    bool inCell_ = false;
    bool allHeads_ = false;
    bool pendingSpace_ = false;
};

namespace {

bool sameRow(const Document& a, const Item& x, const Document& b, const Item& y)
{
    if (x.cellCount != y.cellCount || x.text != y.text)
        return false;
    // The whole text being equal is not enough: "ab" and "c" join to the same string as "a" and
    // "bc". Classes and column spans are not compared.
    for (int i = 0; i < x.cellCount; ++i)
        if (a.cellText(x, i) != b.cellText(y, i))
            return false;
    return true;
}

} // namespace

Document read(const QString& html)
{
    Reader r;
    r.feed(html);
    return r.finish();
}

std::shared_ptr<const Piece> compile(const std::vector<PieceText>& parts)
{
    // The piece with each value a mark of its own, read once: a value may stand in text, or in an
    // attribute of an element the reader takes nothing from; anywhere else (or a piece that ends inside
    // markup) the piece is read as HTML each time it is written.
    constexpr char16_t kValueMark = 0xFDD0;
    QString html;
    std::vector<const PieceText*> values;
    for (const PieceText& p : parts) {
        if (p.value >= 0) {
            html += QChar(kValueMark);
            values.push_back(&p);
        } else {
            // A literal that holds the mark itself could not be told from a value, so such a piece
            // is not compiled.
            if (p.text.contains(QChar(kValueMark)))
                return nullptr;
            html += p.text;
        }
    }
    auto piece = std::make_shared<Piece>();
    for (const PieceText& p : parts)
        piece->parts.emplace_back(p.text.toString(), p.value);
    // Counts the marks passed so far, in text and in attributes alike, so that each mark finds its
    // own entry in `values`, which has them in the same order.
    size_t nextValue = 0;
    auto addText = [&](QStringView t) {
        qsizetype from = 0;
        // A text such as "Dear ", a mark and ", hello" gives three steps: Text, Value, Text.
        // Neighbouring steps only add to the raw text, so cutting it here changes nothing in how
        // it is decoded.
        for (qsizetype k = t.indexOf(QChar(kValueMark)); k >= 0; k = t.indexOf(QChar(kValueMark), from)) {
            if (k > from)
                piece->steps.push_back({Piece::Step::Text, t.mid(from, k - from).toString(), -1, {}});
            const PieceText* v = values[nextValue++];
            piece->steps.push_back({Piece::Step::Value, v->text.toString(), v->value, {}});
            from = k + 1;
        }
        if (from < t.size())
            piece->steps.push_back({Piece::Step::Text, t.mid(from).toString(), -1, {}});
    };
    // Whether every mark in the tag stands inside a value in double quotes (which a value cannot end).
    auto marksQuoted = [&](QStringView tag) {
        bool quoted = false;
        for (QChar c : tag) {
            if (c == u'"')
                quoted = !quoted;
            else if (c == QChar(kValueMark) && !quoted)
                return false;
        }
        return true;
    };
    const QStringView all(html);
    qsizetype i = 0;
    while (i < all.size()) {
        const qsizetype lt = all.indexOf(u'<', i);
        if (lt < 0) {
            addText(all.mid(i));
            break;
        }
        addText(all.mid(i, lt - i));
        // Read as not final, so that markup the piece does not finish comes back as Incomplete and
        // the piece is given up.
        const Markup m = markupAt(all, lt, false);
        if (m.kind == Markup::Incomplete)
            return nullptr;
        const QStringView markup = all.mid(lt, m.next - lt);
        const qsizetype marks = markup.count(QChar(kValueMark));
        if (m.kind == Markup::Skipped) {
            if (marks > 0)
                return nullptr;
            piece->steps.push_back({Piece::Step::Flush, {}, -1, {}});
        } else if (m.kind == Markup::Lone) {
            piece->steps.push_back({Piece::Step::Lone, {}, -1, {}});
        } else {
            // The tag's attributes hold marks and not the values. That does no harm for an element
            // of which the reader takes nothing, and for any other it would lose the value.
            if (marks > 0 && (isSignificant(m.tag.name) || !marksQuoted(markup)))
                return nullptr;
            // Marks within the tag make no steps but still use up their values; without this the
            // next value in text would be that of an attribute.
            nextValue += size_t(marks);
            piece->steps.push_back({Piece::Step::Element, {}, -1, m.tag});
        }
        i = m.next;
    }
    return piece;
}

Builder::Builder() : reader_(std::make_unique<Reader>()) {}
// Defined here, below Reader, because deleting the reader needs its full type.
Builder::~Builder() = default;
Builder::Builder(Builder&&) noexcept = default;
Builder& Builder::operator=(Builder&&) noexcept = default;

void Builder::feed(QStringView html)
{
    reader_->feed(html);
}

void Builder::play(const Piece& piece, const QStringView* values, size_t count)
{
    // After HTML that ended inside markup the piece goes on with it, as HTML.
    if (!reader_->clean()) {
        QString html;
        piece.writeHtml(html, values, count);
        reader_->feed(html);
        return;
    }
    reader_->play(piece, values, count);
}

Document Builder::finish()
{
    Document doc = reader_->finish();
    // A fresh reader, so the builder can start on another page at once.
    reader_ = std::make_unique<Reader>();
    return doc;
}

void Recording::feed(QStringView html)
{
    if (html.isEmpty())
        return;
    // HTML that directly follows HTML lengthens the last event, so a run of small feeds is kept as
    // one.
    if (!events_.empty() && !events_.back().piece && events_.back().first + events_.back().count == std::uint32_t(text_.size()))
        events_.back().count += std::uint32_t(html.size());
    else
        events_.push_back({nullptr, std::uint32_t(text_.size()), std::uint32_t(html.size())});
    text_ += html;
}

void Recording::play(const std::shared_ptr<const Piece>& piece, const std::vector<QString>& values, size_t count)
{
    // Events hold only a bare pointer to the piece, and this list keeps it alive. It is searched
    // from the back, where a piece just played is found at once.
    if (std::none_of(pieces_.rbegin(), pieces_.rend(), [&piece](const auto& kept) { return kept == piece; }))
        pieces_.push_back(piece);
    // With a piece, `first` and `count` are places in spans_, one for each value; for HTML they
    // are characters of text_. `count` must not exceed the size of `values`.
    events_.push_back({piece.get(), std::uint32_t(spans_.size()), std::uint32_t(count)});
    for (size_t i = 0; i < count; ++i) {
        spans_.emplace_back(std::uint32_t(text_.size()), std::uint32_t(values[i].size()));
        text_ += values[i];
    }
}

Document Recording::build() const
{
    Builder b;
    std::vector<QStringView> values;
    // The views are made only now, when text_ no longer grows. While recording, each addition
    // could move the characters, which is why the events keep places and not views.
    const QStringView text(text_);
    for (const Event& e : events_) {
        if (!e.piece) {
            b.feed(text.mid(e.first, e.count));
            continue;
        }
        values.clear();
        for (std::uint32_t i = 0; i < e.count; ++i)
            values.push_back(text.mid(spans_[e.first + i].first, spans_[e.first + i].second));
        b.play(*e.piece, values.data(), values.size());
    }
    return b.finish();
}

Utf16::Utf16(QAnyStringView text)
{
    text.visit([this](auto v) {
        if constexpr (std::is_same_v<decltype(v), QStringView>) {
            // Not copied: the view is on the caller's characters, so they must outlive this
            // object.
            view_ = v;
        } else if constexpr (std::is_same_v<decltype(v), QLatin1StringView>) {
            wide_.resize(v.size());
            // Through uchar, since char may be signed: 0xE9 would otherwise widen to 0xFFE9 in
            // place of 0x00E9.
            for (qsizetype i = 0; i < v.size(); ++i)
                wide_[i] = char16_t(uchar(v.data()[i]));
            view_ = QStringView(wide_.constData(), wide_.size());
        } else {
            // A document keeps no UTF-8; converted all the same should one ever come.
            const QString s = v.toString();
            wide_.append(reinterpret_cast<const char16_t*>(s.utf16()), s.size());
            view_ = QStringView(wide_.constData(), wide_.size());
        }
    });
}

void Document::keepTexts(const std::vector<QStringView>& text)
{
    // The same text block or head row met again points at the one kept (a few thousand at most, so
    // that a page of distinct ones does not grow the table).
    constexpr qsizetype kMostShared = 4096;
    QHash<QStringView, qsizetype> seen; // the item first kept with that text
    std::vector<qsizetype> sameAs(items.size(), -1);
    auto isLatin1 = [](QStringView t) { return std::all_of(t.begin(), t.end(), [](QChar c) { return c.unicode() < 0x100; }); };
    // The first pass only adds up the room, and the second writes in the same order with the same
    // rounding; the two must stay in step. "abc" in Latin-1 takes 3 bytes, and two UTF-16 units
    // after it start at 4 and end at 8, so the block is four units long.
    size_t bytes = 0;
    for (size_t i = 0; i < items.size() && i < text.size(); ++i) {
        const Item& it = items[i];
        if (text[i].isEmpty())
            continue;
        // Body rows and the like are not looked up, so only repeated headings and head rows share
        // their characters.
        if (it.kind == ItemKind::Text || (it.kind == ItemKind::Row && it.rowClass() == RowClass::Head)) {
            if (const auto s = seen.constFind(text[i]); s != seen.cend()) {
                sameAs[i] = *s;
                continue;
            }
            if (seen.size() < kMostShared)
                seen.insert(text[i], qsizetype(i));
        }
        // UTF-16 kept at an even place.
        bytes = isLatin1(text[i]) ? bytes + size_t(text[i].size()) : ((bytes + 1) & ~size_t{1}) + (2 * size_t(text[i].size()));
    }
    if (bytes == 0)
        return;
    // Of UTF-16 units, so that those kept as UTF-16 are at their alignment; Latin-1 is written in bytes.
    const std::shared_ptr<char16_t[]> block = std::make_shared<char16_t[]>((bytes + 1) / 2);
    char* const bytesOf = reinterpret_cast<char*>(block.get());
    size_t at = 0;
    for (size_t i = 0; i < items.size() && i < text.size(); ++i) {
        const QStringView t = text[i];
        if (t.isEmpty())
            continue;
        if (sameAs[i] >= 0) {
            // The item pointed at comes earlier in the list, so its text is already set.
            items[i].text = items[size_t(sameAs[i])].text;
            continue;
        }
        if (isLatin1(t)) {
            char* out = bytesOf + at;
            for (qsizetype k = 0; k < t.size(); ++k)
                out[k] = char(t[k].unicode());
            items[i].text = QLatin1StringView(out, t.size());
            at += size_t(t.size());
        } else {
            at = (at + 1) & ~size_t{1};
            auto* out = block.get() + (at / 2);
            std::memcpy(out, t.utf16(), size_t(t.size()) * 2);
            items[i].text = QStringView(out, t.size());
            at += 2 * size_t(t.size());
        }
    }
    // The items hold only views into this block, so it has to live as long as they do. It is on
    // the heap and does not move when the document does.
    texts.emplace_back(block);
}

void Document::append(Document&& other)
{
    // The first page with items sets the kind of body; later pages do not change it.
    if (items.empty())
        body = other.body;
    size_t from = 0;
    std::uint32_t lastTable = 0;
    bool continues = false;
    // A page that goes on with the table the one before ended in opens it again, head and all.
    for (size_t i = items.size(); i-- > 0;) {
        if (items[i].kind == ItemKind::Table) {
            lastTable = std::uint32_t(i);
            continues = !other.items.empty() && other.items.front().kind == ItemKind::Table && other.items.front().cls == items[i].cls;
            break;
        }
        if (items[i].kind != ItemKind::Row)
            break;
    }
    // Pointers into `items`: good only until the first push below, which may move them.
    std::vector<const Item*> heads;
    if (continues) {
        for (size_t i = lastTable + 1; i < items.size() && items[i].kind == ItemKind::Row && items[i].rowClass() == RowClass::Head; ++i)
            heads.push_back(&items[i]);
        from = 1;
        size_t h = 0;
        // Leaves out the head rows that repeat, one by one in order, and stops at the first that
        // differs; that one and the rest are kept.
        while (from < other.items.size() && h < heads.size() && other.items[from].kind == ItemKind::Row
               && sameRow(*this, *heads[h], other, other.items[from])) {
            ++from;
            ++h;
        }
    }
    // Turns an index in the other page into one here. With 10 items here and 2 left out, its item
    // 5 becomes 10 + 5 - 2 = 13.
    const std::uint32_t tableShift = std::uint32_t(items.size()) - std::uint32_t(from);
    const std::uint32_t cellShift = std::uint32_t(cells.size());
    // All cells are taken, also those of head rows left out, so that a single shift is right for
    // every row.
    cells.insert(cells.end(), other.cells.begin(), other.cells.end());
    for (size_t i = from; i < other.items.size(); ++i) {
        Item& it = other.items[i];
        it.firstCell += cellShift;
        if (it.kind == ItemKind::Row)
            it.table = continues && it.table == 0 ? lastTable : it.table + tableShift;
        items.push_back(it);
    }
    texts.insert(texts.end(), std::make_move_iterator(other.texts.begin()), std::make_move_iterator(other.texts.end()));
}

namespace {

constexpr char kRowsMagic[4] = {'T', 'R', 'W', '1'};

template <typename T> void put(QByteArray& out, T v)
{
    // The bytes go out as they lie in memory, in this machine's byte order, and Bytes::get reads
    // them back the same way. The type of the argument fixes the width, hence the casts where save
    // calls it.
    out.append(reinterpret_cast<const char*>(&v), sizeof v);
}

// Reads what put() wrote, within the bytes; false once they run out.
class Bytes {
public:
    // Keeps a reference, so the bytes must outlive the reader.
    explicit Bytes(const QByteArray& b) : b_(b) {}
    template <typename T> bool get(T& v)
    {
        // Tested before anything is copied: a read that fails leaves the value and the place as
        // they were.
        if (at_ + qsizetype(sizeof v) > b_.size())
            return false;
        // Copied and not cast, as a value may start at any byte.
        std::memcpy(&v, b_.constData() + at_, sizeof v);
        at_ += qsizetype(sizeof v);
        return true;
    }
    // The next `length` characters of UTF-16, appended to `s`.
    bool text(QString& s, std::uint32_t length)
    {
        const qsizetype bytes = qsizetype(length) * 2;
        if (at_ + bytes > b_.size())
            return false;
        const qsizetype from = s.size();
        s.resize(from + qsizetype(length));
        std::memcpy(s.data() + from, b_.constData() + at_, size_t(bytes));
        at_ += bytes;
        return true;
    }
    qsizetype left() const { return b_.size() - at_; }

private:
    const QByteArray& b_;
    qsizetype at_ = 0;
};

} // namespace

bool save(const Document& doc, qint64 pageBytes, QIODevice& out)
{
    QByteArray b;
    size_t text = 0;
    for (const Item& it : doc.items)
        text += size_t(it.text.size());
    // Room only, to avoid growing: each item has 16 fixed bytes and two for each character, each
    // cell has 10. load reckons with the same 16 and 10, so a change to the fields here must be
    // made there as well.
    const size_t bytes = 32 + (doc.items.size() * 16) + (text * 2) + (doc.cells.size() * 10);
    b.reserve(qsizetype(bytes));
    b.append(kRowsMagic, sizeof kRowsMagic);
    put(b, pageBytes);
    put(b, std::uint8_t(doc.body));
    put(b, std::uint32_t(doc.items.size()));
    put(b, std::uint32_t(doc.cells.size()));
    // The order and widths of these fields are the file's format; load reads them in just this
    // order. A text goes out as UTF-16 even where the document keeps it as Latin-1.
    for (const Item& it : doc.items) {
        put(b, std::uint8_t(it.kind));
        put(b, it.cls);
        put(b, it.cellCount);
        put(b, it.firstCell);
        put(b, it.table);
        const Utf16 text(it.text);
        put(b, std::uint32_t(text.view().size()));
        b.append(reinterpret_cast<const char*>(text.view().utf16()), text.view().size() * 2);
    }
    // Where each cell starts in its row's text, which is the sum of the lengths before it: lengths
    // 4, 5 and 2 give 0, 4 and 9. A cell no row points at keeps 0.
    std::vector<std::uint32_t> starts(doc.cells.size());
    for (const Item& it : doc.items)
        for (std::uint32_t k = 0, at = 0; it.kind == ItemKind::Row && k < it.cellCount; at += doc.cells[it.firstCell + k].length, ++k)
            starts[it.firstCell + k] = at;
    for (size_t i = 0; i < doc.cells.size(); ++i) {
        const Cell& c = doc.cells[i];
        put(b, starts[i]);
        put(b, std::uint32_t(c.length));
        put(b, std::uint8_t(c.cls));
        put(b, std::uint8_t(c.colspan));
    }
    // A short write or an error gives false; what was written until then stays in the device.
    return out.write(b) == b.size();
}

namespace {

// A rows file's head: what it holds, when it is a rows file of a page of `pageBytes`.
struct Head {
    Body body = Body::Report;
    std::uint32_t items = 0;
    std::uint32_t cells = 0;
};
// 4 + 8 + 1 + 8 = 21 bytes, the fields save writes ahead of the first item.
constexpr qint64 kHeadBytes = qint64{sizeof kRowsMagic} + qint64{sizeof(qint64)} + 1 + (2 * qint64{sizeof(std::uint32_t)});

std::optional<Head> readHead(const QByteArray& b, Bytes& in, qint64 pageBytes)
{
    if (b.size() < kHeadBytes || std::memcmp(b.constData(), kRowsMagic, sizeof kRowsMagic) != 0)
        return std::nullopt;
    char magic[sizeof kRowsMagic];
    qint64 bytes = -1;
    std::uint8_t body = 0;
    Head h;
    // The body is checked to be one of the known values before it is made an enum below. A
    // different page size means the rows were made from other HTML, so they are refused.
    if (!in.get(magic) || !in.get(bytes) || bytes != pageBytes || !in.get(body) || body > std::uint8_t(Body::Labels5162) || !in.get(h.items)
        || !in.get(h.cells))
        return std::nullopt;
    h.body = Body(body);
    return h;
}

} // namespace

std::optional<std::pair<size_t, size_t>> counts(const QString& file, qint64 pageBytes)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Reads the head alone, so the numbers are what the head says and are not held against the
    // rest of the file, as load does.
    const QByteArray b = f.read(kHeadBytes);
    Bytes in(b);
    const std::optional<Head> head = readHead(b, in, pageBytes);
    if (!head)
        return std::nullopt;
    return std::pair<size_t, size_t>(head->items, head->cells);
}

std::optional<Document> load(const QString& file, qint64 pageBytes)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Read where the file is mapped: a buffer of its size for each page, while the pages' rows are
    // kept, would leave the heap in holes the size of a page file.
    const uchar* mapped = f.size() > 0 ? f.map(0, f.size()) : nullptr;
    // The byte array only looks at the mapping, which lasts as long as `f`. Nothing in the
    // document may point into it, and keepTexts at the end copies the characters. An empty file or
    // one that cannot be mapped is read in the ordinary way.
    const QByteArray b = mapped ? QByteArray::fromRawData(reinterpret_cast<const char*>(mapped), qsizetype(f.size())) : f.readAll();
    Bytes in(b);
    const std::optional<Head> head = readHead(b, in, pageBytes);
    if (!head)
        return std::nullopt;
    const std::uint32_t items = head->items;
    const std::uint32_t cells = head->cells;
    Document doc;
    doc.body = head->body;
    doc.items.resize(items);
    doc.cells.resize(cells);
    // The page's text read into one string, which the items see until it is kept (keepTexts).
    QString all;
    // What is left after the fixed parts is text at two bytes a character: with 100 bytes left, 2
    // items and 3 cells it is (100 - 32 - 30) / 2 = 19. Counts that do not fit the file would make
    // it negative, hence the floor of 0.
    all.reserve(std::max<qsizetype>(0, (in.left() - (qsizetype(items) * 16) - (qsizetype(cells) * 10)) / 2));
    std::vector<std::pair<qsizetype, qsizetype>> spans(items);
    for (size_t i = 0; i < doc.items.size(); ++i) {
        Item& it = doc.items[i];
        std::uint8_t kind = 0;
        std::uint32_t length = 0;
        const qsizetype from = all.size();
        if (!in.get(kind) || kind > std::uint8_t(ItemKind::Check) || !in.get(it.cls) || !in.get(it.cellCount) || !in.get(it.firstCell)
            || !in.get(it.table) || !in.get(length) || !in.text(all, length))
            return std::nullopt;
        it.kind = ItemKind(kind);
        // Added in 64 bits, as a large firstCell would wrap round in 32 and pass. After this a
        // row's cells and table can be looked up without another check.
        if (it.kind == ItemKind::Row && (std::uint64_t(it.firstCell) + it.cellCount > cells || it.table >= items))
            return std::nullopt;
        spans[i] = {from, qsizetype(length)};
    }
    std::vector<std::uint32_t> starts(cells);
    for (size_t i = 0; i < doc.cells.size(); ++i) {
        Cell& c = doc.cells[i];
        std::uint32_t length = 0;
        std::uint8_t cls = 0;
        std::uint8_t colspan = 0;
        if (!in.get(starts[i]) || !in.get(length) || length > Cell::kMostLength || !in.get(cls) || cls > std::uint8_t(CellClass::Label)
            || !in.get(colspan))
            return std::nullopt;
        c.length = length;
        c.cls = CellClass(cls);
        c.colspan = colspan;
    }
    // A row's cells follow one another in its text, within it.
    for (size_t i = 0; i < doc.items.size(); ++i) {
        const Item& it = doc.items[i];
        std::uint64_t at = 0;
        for (std::uint32_t k = 0; it.kind == ItemKind::Row && k < it.cellCount; ++k) {
            if (starts[it.firstCell + k] != at)
                return std::nullopt;
            at += doc.cells[it.firstCell + k].length;
        }
        // Cells may end before the row's text does but not after it, so each cell's text lies
        // within its row's.
        if (at > std::uint64_t(spans[i].second))
            return std::nullopt;
    }
    std::vector<QStringView> text(items);
    for (size_t i = 0; i < spans.size(); ++i)
        text[i] = QStringView(all).mid(spans[i].first, spans[i].second);
    // Copies the text into the document's own block and shares repeated texts again, after which
    // `all` and the mapping can go.
    doc.keepTexts(text);
    return doc;
}

QString plain(QAnyStringView text)
{
    const Utf16 wide(text);
    QString out;
    out.reserve(wide.view().size());
    for (QChar c : wide.view()) {
        if (c == QChar(kCaptionMark))
            continue;
        // Line ends become spaces, so that "Date" over "Due" reads as "Date Due". simplified()
        // then folds runs of space and trims both ends.
        out += c == u'\n' || c == QChar(0x00A0) ? u' ' : c;
    }
    return out.simplified();
}

} // namespace SheetRows
