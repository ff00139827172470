// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/SheetRows.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <algorithm>

namespace SheetRows {

namespace {

struct Tag {
    QString name;
    bool closing = false;
    bool selfClosing = false;
    QString cls;
    QString style;
    int colspan = 1;
};

bool isSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

bool hasClass(const QString& classes, QLatin1String name)
{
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
        const uint code = name.size() > 1 && (name[1] == u'x' || name[1] == u'X') ? name.mid(2).toUInt(&ok, 16)
                                                                                  : name.mid(1).toUInt(&ok, 10);
        if (ok && code > 0 && code <= 0x10FFFF) {
            const char32_t c = code;
            return QString::fromUcs4(&c, 1);
        }
    } else if (const auto it = named.find(name.toString()); it != named.end()) {
        return *it;
    }
    return QLatin1Char('&') + name.toString() + QLatin1Char(';');
}

QString decoded(QStringView s)
{
    if (!s.contains(u'&'))
        return s.toString();
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == u'&') {
            const qsizetype end = s.indexOf(u';', i + 1);
            if (end > i + 1 && end - i <= 10) {
                out += entity(s.mid(i + 1, end - i - 1));
                i = end;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

class Reader {
public:
    explicit Reader(const QString& html) : html_(html) {}

    Document run()
    {
        const qsizetype n = html_.size();
        qsizetype i = 0;
        while (i < n) {
            const qsizetype lt = html_.indexOf(u'<', i);
            const qsizetype textEnd = lt < 0 ? n : lt;
            if (textEnd > i)
                text(QStringView(html_).mid(i, textEnd - i));
            if (lt < 0)
                break;
            i = markup(lt);
        }
        endBlock();
        return std::move(doc_);
    }

private:
    struct Open {
        QString name;
        TextClass cls = TextClass::Plain;
        bool breakAfter = false;
        bool caption = false;
    };

    qsizetype markup(qsizetype at)
    {
        const QStringView rest = QStringView(html_).mid(at);
        if (rest.startsWith(u"<!--")) {
            const qsizetype end = html_.indexOf(QStringLiteral("-->"), at + 4);
            return end < 0 ? html_.size() : end + 3;
        }
        if (rest.startsWith(u"<!") || rest.startsWith(u"<?")) {
            const qsizetype end = html_.indexOf(u'>', at);
            return end < 0 ? html_.size() : end + 1;
        }
        Tag tag;
        qsizetype i = at + 1;
        if (i < html_.size() && html_[i] == u'/') {
            tag.closing = true;
            ++i;
        }
        const qsizetype nameStart = i;
        while (i < html_.size() && (html_[i].isLetterOrNumber() || html_[i] == u'-'))
            ++i;
        if (i == nameStart) {
            text(QStringView(html_).mid(at, 1)); // a lone '<' is text
            return at + 1;
        }
        tag.name = html_.mid(nameStart, i - nameStart).toLower();
        // The attributes, up to the end of the tag (a '>' inside quotes belongs to a value).
        while (i < html_.size() && html_[i] != u'>') {
            if (isSpace(html_[i]) || html_[i] == u'/') {
                tag.selfClosing = html_[i] == u'/';
                ++i;
                continue;
            }
            const qsizetype attrStart = i;
            while (i < html_.size() && !isSpace(html_[i]) && html_[i] != u'=' && html_[i] != u'>')
                ++i;
            const QString attr = html_.mid(attrStart, i - attrStart).toLower();
            QString value;
            if (i < html_.size() && html_[i] == u'=') {
                ++i;
                if (i < html_.size() && (html_[i] == u'"' || html_[i] == u'\'')) {
                    const QChar quote = html_[i];
                    const qsizetype close = html_.indexOf(quote, i + 1);
                    const qsizetype end = close < 0 ? html_.size() : close;
                    value = decoded(QStringView(html_).mid(i + 1, end - i - 1));
                    i = end + 1;
                } else {
                    const qsizetype valueStart = i;
                    while (i < html_.size() && !isSpace(html_[i]) && html_[i] != u'>')
                        ++i;
                    value = decoded(QStringView(html_).mid(valueStart, i - valueStart));
                }
            }
            if (attr == QLatin1String("class"))
                tag.cls = value;
            else if (attr == QLatin1String("style"))
                tag.style = value.toLower();
            else if (attr == QLatin1String("colspan"))
                tag.colspan = std::clamp(value.toInt(), 1, 255);
        }
        const qsizetype after = i < html_.size() ? i + 1 : i;
        // What a browser shows nothing of: its content is passed over whole.
        if (!tag.closing
            && (tag.name == QLatin1String("head") || tag.name == QLatin1String("script") || tag.name == QLatin1String("style")
                || tag.name == QLatin1String("title"))) {
            const qsizetype end = html_.indexOf(QStringLiteral("</") + tag.name, after, Qt::CaseInsensitive);
            if (end < 0)
                return html_.size();
            const qsizetype close = html_.indexOf(u'>', end);
            return close < 0 ? html_.size() : close + 1;
        }
        element(tag);
        return after;
    }

    void element(const Tag& tag)
    {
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
                endBlock();
                Item t;
                t.kind = ItemKind::Table;
                t.cls = std::uint8_t(hasClass(tag.cls, QLatin1String("head"))     ? TableClass::Head
                                     : hasClass(tag.cls, QLatin1String("lines"))  ? TableClass::Lines
                                     : hasClass(tag.cls, QLatin1String("totals")) ? TableClass::Totals
                                                                                  : TableClass::Plain);
                table_ = std::uint32_t(doc_.items.size());
                doc_.items.push_back(std::move(t));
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
            inHead_ = false;
            return;
        }
        if (name == QLatin1String("tr")) {
            endCell();
            endRow();
            if (!tag.closing && inTable_) {
                inRow_ = true;
                rowClass_ = inHead_                                     ? RowClass::Head
                            : hasClass(tag.cls, QLatin1String("group")) ? RowClass::Group
                            : hasClass(tag.cls, QLatin1String("sub"))   ? RowClass::Sub
                            : hasClass(tag.cls, QLatin1String("grand")) ? RowClass::Grand
                                                                        : RowClass::Body;
                allHeads_ = true;
            }
            return;
        }
        if (name == QLatin1String("td") || name == QLatin1String("th")) {
            endCell();
            if (tag.closing || !inRow_)
                return;
            inCell_ = true;
            allHeads_ = allHeads_ && name == QLatin1String("th");
            cell_ = Cell();
            cell_.start = std::uint32_t(rowText_.size());
            cell_.cls = hasClass(tag.cls, QLatin1String("num"))     ? CellClass::Num
                        : hasClass(tag.cls, QLatin1String("label")) ? CellClass::Label
                                                                    : CellClass::Text;
            cell_.colspan = std::uint8_t(tag.colspan);
            cellOpens_ = open_.size();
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

    static bool isBlock(const QString& name)
    {
        static const QStringList blocks = {QStringLiteral("div"), QStringLiteral("p"),   QStringLiteral("h1"),
                                           QStringLiteral("h2"),  QStringLiteral("h3"),  QStringLiteral("h4"),
                                           QStringLiteral("h5"),  QStringLiteral("h6"),  QStringLiteral("center"),
                                           QStringLiteral("li"),  QStringLiteral("pre"), QStringLiteral("blockquote")};
        return blocks.contains(name);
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
        endBlock();
        if (tag.name == QLatin1String("div") && hasClass(tag.cls, QLatin1String("check"))) {
            Item check;
            check.kind = ItemKind::Check;
            doc_.items.push_back(std::move(check));
        }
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
        if (open_.empty() || open_.back().name != name)
            return;
        const Open o = open_.back();
        if (inCell_) {
            lineBreak(false);
            open_.pop_back();
            return;
        }
        endBlock();
        open_.pop_back();
        if (o.breakAfter)
            formBreak();
    }

    // Whether a style starts a new sheet before or after its element, in either spelling.
    static bool breaks(const QString& style, const char* where)
    {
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
            doc_.items.push_back(std::move(b));
        }
    }

    bool inCaption() const { return !open_.empty() && open_.back().caption; }
    bool preserving() const { return inCell_ && cell_.cls == CellClass::Label; }
    QString& cellLine() { return inCell_ ? rowText_ : block_; }
    qsizetype lineStart() const
    {
        const QString& s = inCell_ ? rowText_ : block_;
        const qsizetype from = inCell_ ? qsizetype(cell_.start) : 0;
        const qsizetype lf = s.lastIndexOf(u'\n');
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
        while (rowText_.size() > qsizetype(cell_.start) && (rowText_.back() == u'\n' || rowText_.back() == QChar(kCaptionMark)))
            rowText_.chop(1);
        cell_.length = std::uint32_t(rowText_.size() - qsizetype(cell_.start));
        rowCells_.push_back(cell_);
        open_.resize(std::min(open_.size(), cellOpens_)); // what the cell left open ends with it
    }

    void endRow()
    {
        if (!inRow_)
            return;
        inRow_ = false;
        if (rowCells_.empty()) {
            rowText_.clear();
            return;
        }
        Item row;
        row.kind = ItemKind::Row;
        row.cls = std::uint8_t(allHeads_ ? RowClass::Head : rowClass_);
        row.table = table_;
        row.firstCell = std::uint32_t(doc_.cells.size());
        row.cellCount = std::uint16_t(std::min<size_t>(rowCells_.size(), 0xFFFF));
        doc_.cells.insert(doc_.cells.end(), rowCells_.begin(), rowCells_.begin() + row.cellCount);
        row.text = std::move(rowText_);
        row.text.squeeze(); // kept for the whole report: without the room it grew with
        if (row.rowClass() == RowClass::Head)
            share(row.text);
        rowText_ = QString();
        rowCells_.clear();
        doc_.items.push_back(std::move(row));
    }

    void endBlock()
    {
        pendingSpace_ = false;
        while (block_.endsWith(u'\n') || block_.endsWith(u' '))
            block_.chop(1);
        if (!block_.trimmed().isEmpty()) {
            Item t;
            t.kind = ItemKind::Text;
            t.cls = std::uint8_t(open_.empty() ? TextClass::Plain : open_.back().cls);
            t.text = std::move(block_);
            t.text.squeeze();
            share(t.text);
            doc_.items.push_back(std::move(t));
        }
        block_ = QString();
    }

    // A text every form repeats (its company, its title, its column heads) is kept once, shared.
    void share(QString& text)
    {
        constexpr qsizetype kMostShared = 4096;
        if (const auto it = shared_.constFind(text); it != shared_.cend())
            text = *it;
        else if (shared_.size() < kMostShared)
            shared_.insert(text);
    }

    const QString& html_;
    QSet<QString> shared_;
    Document doc_;
    std::vector<Open> open_;
    QString block_;
    QString rowText_;
    std::vector<Cell> rowCells_;
    Cell cell_;
    size_t cellOpens_ = 0;
    RowClass rowClass_ = RowClass::Body;
    std::uint32_t table_ = 0;
    int skipDepth_ = 0;
    bool inTable_ = false;
    bool inHead_ = false;
    bool inRow_ = false;
    bool inCell_ = false;
    bool allHeads_ = false;
    bool pendingSpace_ = false;
};

bool sameRow(const Document& a, const Item& x, const Document& b, const Item& y)
{
    if (x.cellCount != y.cellCount || x.text != y.text)
        return false;
    for (int i = 0; i < x.cellCount; ++i)
        if (a.cellText(x, i) != b.cellText(y, i))
            return false;
    return true;
}

} // namespace

Document read(const QString& html)
{
    return Reader(html).run();
}

void Document::append(Document&& other)
{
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
    std::vector<const Item*> heads;
    if (continues) {
        for (size_t i = lastTable + 1; i < items.size() && items[i].kind == ItemKind::Row && items[i].rowClass() == RowClass::Head; ++i)
            heads.push_back(&items[i]);
        from = 1;
        size_t h = 0;
        while (from < other.items.size() && h < heads.size() && other.items[from].kind == ItemKind::Row
               && sameRow(*this, *heads[h], other, other.items[from])) {
            ++from;
            ++h;
        }
    }
    const std::uint32_t tableShift = std::uint32_t(items.size()) - std::uint32_t(from);
    const std::uint32_t cellShift = std::uint32_t(cells.size());
    cells.insert(cells.end(), other.cells.begin(), other.cells.end());
    for (size_t i = from; i < other.items.size(); ++i) {
        Item& it = other.items[i];
        it.firstCell += cellShift;
        if (it.kind == ItemKind::Row)
            it.table = continues && it.table == 0 ? lastTable : it.table + tableShift;
        items.push_back(std::move(it));
    }
}

QString plain(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c == QChar(kCaptionMark))
            continue;
        out += c == u'\n' || c == QChar(0x00A0) ? u' ' : c;
    }
    return out.simplified();
}

} // namespace SheetRows
