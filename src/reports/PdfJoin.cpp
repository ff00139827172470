// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/PdfJoin.h"

#include <QByteArray>
#include <QFile>
#include <QIODevice>
#include <climits>
#include <cstring>
#include <optional>
#include <vector>

namespace PdfJoin {

namespace {

// A failure already told in words (a part missing, a write refused).
struct Failure {
    QString why;
};
// A part that is not whole, or not a file the sheet writer drew.
struct Damaged {};

bool isSpace(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}

bool isDelimiter(char c)
{
    return c == '(' || c == ')' || c == '<' || c == '>' || c == '[' || c == ']' || c == '{' || c == '}' || c == '/' || c == '%';
}

bool isRegular(char c)
{
    return !isSpace(c) && !isDelimiter(c);
}

bool isWord(const char* at, qsizetype length, const char* word)
{
    return length == qsizetype(std::strlen(word)) && std::memcmp(at, word, size_t(length)) == 0;
}

// One part, read whole (a slice is a few MB), with where each of its objects starts.
class Part {
public:
    explicit Part(const QString& file)
    {
        QFile f(file);
        if (!f.exists())
            throw Failure{file + QStringLiteral(": No such file or directory")};
        if (!f.open(QIODevice::ReadOnly))
            throw Failure{file + QStringLiteral(": ") + f.errorString()};
        bytes_ = f.readAll();
        p_ = bytes_.constData();
        n_ = bytes_.size();
        if (!bytes_.startsWith("%PDF-"))
            throw Damaged{};
        readTable();
        readPages();
    }

    qsizetype size() const { return n_; }
    const char* data() const { return p_; }
    int objectCount() const { return int(offsets_.size()); }
    bool inUse(int number) const { return number > 0 && number < objectCount() && offsets_[size_t(number)] >= 0; }
    int root() const { return root_; }
    int info() const { return info_; }
    int pages() const { return pages_; }
    const std::vector<int>& kids() const { return kids_; }
    QByteArray header() const { return bytes_.left(std::max<qsizetype>(bytes_.indexOf('\n'), 0)).left(16).trimmed(); }

    void skipSpace(qsizetype& at) const
    {
        while (at < n_) {
            if (isSpace(p_[at])) {
                ++at;
            } else if (p_[at] == '%') {
                while (at < n_ && p_[at] != '\n' && p_[at] != '\r')
                    ++at;
            } else {
                break;
            }
        }
    }

    qint64 number(qsizetype& at) const
    {
        skipSpace(at);
        const qsizetype start = at;
        qint64 value = 0;
        while (at < n_ && p_[at] >= '0' && p_[at] <= '9' && at - start < 15)
            value = value * 10 + (p_[at++] - '0');
        if (at == start || (at < n_ && isRegular(p_[at])))
            throw Damaged{};
        return value;
    }

    bool keyword(qsizetype& at, const char* word) const
    {
        qsizetype from = at;
        skipSpace(from);
        const auto length = qsizetype(std::strlen(word));
        if (from + length > n_ || std::memcmp(p_ + from, word, size_t(length)) != 0 || (from + length < n_ && isRegular(p_[from + length])))
            return false;
        at = from + length;
        return true;
    }

    // Just past "n 0 obj" of object `number`.
    qsizetype objectBody(int number) const
    {
        if (!inUse(number))
            throw Damaged{};
        qsizetype at = offsets_[size_t(number)];
        if (at >= n_ || number != this->number(at) || this->number(at) != 0 || !keyword(at, "obj"))
            throw Damaged{};
        return at;
    }

    // The object `number` referred to after the name `name` in the dictionary of object `in` (one
    // with no stream), or 0 where it has none.
    int referenceAfter(int in, const char* name) const
    {
        const qsizetype from = objectBody(in);
        const qsizetype end = bytes_.indexOf("endobj", from);
        if (end < 0)
            throw Damaged{};
        const qsizetype at = named(from, end, name);
        if (at < 0)
            return 0;
        qsizetype next = at;
        const qint64 object = number(next);
        if (number(next) != 0 || !keyword(next, "R") || object <= 0 || object > INT_MAX)
            throw Damaged{};
        return int(object);
    }

private:
    // Just past the name `name` in [from, end), or -1.
    qsizetype named(qsizetype from, qsizetype end, const char* name) const
    {
        const auto length = qsizetype(std::strlen(name));
        for (qsizetype at = bytes_.indexOf(name, from); at >= 0 && at < end; at = bytes_.indexOf(name, at + 1))
            if (at + length < n_ && !isRegular(p_[at + length]))
                return at + length;
        return -1;
    }

    void readTable()
    {
        // The last cross-reference table: a part cut short has lost it.
        const qsizetype mark = bytes_.lastIndexOf("startxref");
        if (mark < 0 || n_ - mark > 1024)
            throw Damaged{};
        qsizetype at = mark + 9;
        const qint64 table = number(at);
        while (at < n_ && isSpace(p_[at]))
            ++at;
        if (!bytes_.mid(at, 5).startsWith("%%EOF") || table >= mark)
            throw Damaged{};
        at = qsizetype(table);
        if (!keyword(at, "xref"))
            throw Damaged{};
        while (!keyword(at, "trailer")) {
            const qint64 first = number(at);
            const qint64 count = number(at);
            if (first + count > 50'000'000)
                throw Damaged{};
            if (offsets_.size() < size_t(first + count))
                offsets_.resize(size_t(first + count), -1);
            for (qint64 i = 0; i < count; ++i) {
                const qint64 offset = number(at);
                number(at); // its generation: the sheet writer's objects are all of the first
                skipSpace(at);
                if (at >= n_ || (p_[at] != 'n' && p_[at] != 'f'))
                    throw Damaged{};
                offsets_[size_t(first + i)] = p_[at] == 'n' && first + i > 0 ? qsizetype(offset) : -1;
                ++at;
            }
        }
        // One table only: a file updated since it was written is not one the sheet writer drew.
        if (named(at, mark, "/Prev") >= 0)
            throw Damaged{};
        qsizetype key = named(at, mark, "/Root");
        if (key < 0)
            throw Damaged{};
        root_ = int(number(key));
        key = named(at, mark, "/Info");
        if (key >= 0)
            info_ = int(number(key));
        if (!inUse(root_) || (info_ != 0 && !inUse(info_)))
            throw Damaged{};
    }

    void readPages()
    {
        pages_ = referenceAfter(root_, "/Pages");
        const qsizetype from = objectBody(pages_);
        const qsizetype end = bytes_.indexOf("endobj", from);
        qsizetype at = end < 0 ? -1 : named(from, end, "/Kids");
        if (at < 0)
            throw Damaged{};
        skipSpace(at);
        if (at >= n_ || p_[at] != '[')
            throw Damaged{};
        ++at;
        for (skipSpace(at); at < n_ && p_[at] != ']'; skipSpace(at)) {
            const qint64 kid = number(at);
            if (number(at) != 0 || !keyword(at, "R") || !inUse(int(kid)))
                throw Damaged{};
            kids_.push_back(int(kid));
        }
        if (at >= n_)
            throw Damaged{};
        at = named(from, end, "/Count");
        if (at < 0 || number(at) != qint64(kids_.size()) || kids_.empty())
            throw Damaged{};
    }

    QByteArray bytes_;
    const char* p_ = nullptr;
    qsizetype n_ = 0;
    std::vector<qsizetype> offsets_; // by object number; -1 for a free one
    int root_ = 0;
    int info_ = 0;
    int pages_ = 0;
    std::vector<int> kids_;
};

// The joined file as it is written, through a buffer; a write the device refuses stops the join.
class Output {
public:
    explicit Output(QIODevice& device) : device_(device) { buffer_.reserve(kChunk + 4096); }
    qint64 position() const { return written_ + buffer_.size(); }
    void write(const char* data, qsizetype length)
    {
        if (buffer_.size() + length > kChunk)
            flush();
        if (length > kChunk) {
            put(data, length);
            return;
        }
        buffer_.append(data, length);
    }
    void write(const QByteArray& bytes) { write(bytes.constData(), bytes.size()); }
    void flush()
    {
        put(buffer_.constData(), buffer_.size());
        buffer_.clear();
    }

private:
    static constexpr qsizetype kChunk = 1 << 20;
    void put(const char* data, qsizetype length)
    {
        written_ += length;
        // A write cut short (a full disk) is tried again for the rest, so that the device says why.
        while (length > 0) {
            const qint64 done = device_.write(data, length);
            if (done <= 0)
                throw Failure{device_.errorString()};
            data += done;
            length -= qsizetype(done);
        }
    }
    QIODevice& device_;
    QByteArray buffer_;
    qint64 written_ = 0;
};

// Copies the object whose body starts at `at` (just past "obj"), to its "endobj", with the number of
// every reference in it put through `renumber`; a stream's data goes as it is, never inflated.
void copyBody(const Part& part, qsizetype at, const std::vector<int>& renumber, Output& out)
{
    const char* p = part.data();
    const qsizetype n = part.size();
    qsizetype copied = at;
    auto copyTo = [&](qsizetype end) {
        out.write(p + copied, end - copied);
        copied = end;
    };
    // The last two tokens while they are whole numbers (a reference is "number 0 R"), counted so that
    // the stream's length is known for the number right after the name /Length.
    struct Number {
        qsizetype start = -1, end = -1;
        qint64 value = 0;
        long token = -1;
    };
    Number older, last;
    long tokens = 0;
    long lengthToken = -2;
    std::optional<qint64> length;
    std::optional<int> lengthObject;
    auto notNumber = [&] { older = last = Number(); };
    for (;;) {
        part.skipSpace(at);
        if (at >= n)
            throw Damaged{};
        ++tokens;
        const char c = p[at];
        if (c == '(') {
            // A string, with its escapes and the parentheses it balances.
            int depth = 0;
            do {
                if (p[at] == '\\')
                    ++at;
                else if (p[at] == '(')
                    ++depth;
                else if (p[at] == ')')
                    --depth;
                ++at;
            } while (at < n && depth > 0);
            notNumber();
        } else if (c == '<' && at + 1 < n && p[at + 1] == '<') {
            at += 2;
            notNumber();
        } else if (c == '<') {
            while (at < n && p[at] != '>')
                ++at;
            ++at;
            notNumber();
        } else if (c == '>') {
            if (at + 1 >= n || p[at + 1] != '>')
                throw Damaged{};
            at += 2;
            notNumber();
        } else if (c == '[' || c == ']' || c == '{' || c == '}') {
            ++at;
            notNumber();
        } else if (c == '/') {
            const qsizetype start = at++;
            while (at < n && isRegular(p[at]))
                ++at;
            if (at - start == 7 && std::memcmp(p + start, "/Length", 7) == 0)
                lengthToken = tokens + 1;
            notNumber();
        } else {
            const qsizetype start = at;
            bool digits = true;
            while (at < n && isRegular(p[at])) {
                digits = digits && p[at] >= '0' && p[at] <= '9';
                ++at;
            }
            const qsizetype size = at - start;
            if (digits && size < 16) {
                older = last;
                last = Number{start, at, QByteArray::fromRawData(p + start, size).toLongLong(), tokens};
                if (last.token == lengthToken)
                    length = last.value;
            } else if (isWord(p + start, size, "R") && older.start >= 0 && last.token == older.token + 1) {
                // A reference to no object of the part (the sheet writer's are all of generation 0).
                if (last.value != 0 || older.value >= qint64(renumber.size()) || renumber[size_t(older.value)] <= 0)
                    throw Damaged{};
                copyTo(older.start);
                out.write(QByteArray::number(renumber[size_t(older.value)]));
                copied = older.end;
                if (older.token == lengthToken)
                    lengthObject = int(older.value);
                notNumber();
            } else if (isWord(p + start, size, "stream")) {
                // Its data is as long as the dictionary says, directly or in an object of its own.
                if (lengthObject) {
                    qsizetype in = part.objectBody(*lengthObject);
                    length = part.number(in);
                }
                if (at < n && p[at] == '\r')
                    ++at;
                if (!length || at >= n || p[at] != '\n' || *length > n - at - 1)
                    throw Damaged{};
                at += 1 + qsizetype(*length);
                if (!part.keyword(at, "endstream") || !part.keyword(at, "endobj"))
                    throw Damaged{};
                copyTo(at);
                return;
            } else if (isWord(p + start, size, "endobj")) {
                copyTo(at);
                return;
            } else {
                notNumber();
            }
        }
    }
}

} // namespace

std::optional<QString> join(const QStringList& parts, QIODevice& out)
{
    // The catalog and the pages' root of the joined file, written last; every other object is a
    // part's, numbered from 3 in the order they come.
    constexpr int kCatalog = 1;
    constexpr int kPages = 2;
    std::vector<qint64> offsets(3, 0);
    std::vector<int> kids;
    int info = 0;
    QString current;
    try {
        Output file(out);
        bool headed = false;
        for (qsizetype p = 0; p < parts.size(); ++p) {
            const QString& name = parts[p];
            const bool first = p == 0;
            current = name;
            const Part part(name);
            if (!headed) {
                const QByteArray header = part.header();
                file.write((header.startsWith("%PDF-") ? header : QByteArray("%PDF-1.4")) + "\n%\xE2\xE3\xCF\xD3\n");
                headed = true;
            }
            // The part's own catalog and pages' root go; its sheets hang from the joined file's root,
            // and the file keeps the first part's title and creator.
            std::vector<int> renumber(size_t(part.objectCount()), 0);
            int next = int(offsets.size());
            for (int i = 1; i < part.objectCount(); ++i)
                if (part.inUse(i) && i != part.root() && i != part.pages() && (i != part.info() || first))
                    renumber[size_t(i)] = next++;
            if (first && part.info() > 0)
                info = renumber[size_t(part.info())];
            renumber[size_t(part.pages())] = kPages;
            for (const int kid : part.kids()) {
                if (renumber[size_t(kid)] <= kPages)
                    throw Damaged{};
                kids.push_back(renumber[size_t(kid)]);
            }
            for (int i = 1; i < part.objectCount(); ++i) {
                const int to = renumber[size_t(i)];
                if (to <= kPages)
                    continue;
                offsets.push_back(file.position());
                file.write(QByteArray::number(to) + " 0 obj");
                copyBody(part, part.objectBody(i), renumber, file);
                file.write("\n", 1);
            }
        }
        if (!headed)
            file.write("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
        current.clear();
        offsets[kCatalog] = file.position();
        file.write(QByteArray::number(kCatalog) + " 0 obj\n<<\n/Type /Catalog\n/Pages " + QByteArray::number(kPages)
                   + " 0 R\n>>\nendobj\n");
        offsets[kPages] = file.position();
        QByteArray root = QByteArray::number(kPages) + " 0 obj\n<<\n/Type /Pages\n/Kids [\n";
        for (const int kid : kids)
            root += QByteArray::number(kid) + " 0 R\n";
        root += "]\n/Count " + QByteArray::number(qsizetype(kids.size())) + "\n>>\nendobj\n";
        file.write(root);
        const qint64 table = file.position();
        QByteArray xref = "xref\n0 " + QByteArray::number(qsizetype(offsets.size())) + "\n0000000000 65535 f \n";
        for (size_t i = 1; i < offsets.size(); ++i)
            xref += QByteArray::number(offsets[i]).rightJustified(10, '0') + " 00000 n \n";
        xref += "trailer\n<<\n/Size " + QByteArray::number(qsizetype(offsets.size())) + "\n/Root " + QByteArray::number(kCatalog)
                + " 0 R\n";
        if (info > 0)
            xref += "/Info " + QByteArray::number(info) + " 0 R\n";
        xref += ">>\nstartxref\n" + QByteArray::number(table) + "\n%%EOF\n";
        file.write(xref);
        file.flush();
    } catch (const Failure& f) {
        return f.why;
    } catch (const Damaged&) {
        return current + QStringLiteral(": the file is damaged");
    }
    return std::nullopt;
}

} // namespace PdfJoin
