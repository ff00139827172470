// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "reports/SheetRows.h"

#include <QString>
#include <QStringView>
#include <optional>
#include <vector>

class QIODevice;

// Where the pages of a split report go: one device a page, the first numbered 1.
class ReportPageSink {
public:
    virtual ~ReportPageSink() = default;
    // The device for the page, or nullptr when it cannot be written.
    virtual QIODevice* openPage(int page) = 0;
    // Ends the page last opened.
    virtual bool closePage() = 0;
    // Drops every page written so far (a render that starts over).
    virtual void discardPages() = 0;
    // Whether each page's rows are wanted beside it: the sheet writer's side of the output.
    virtual bool wantsRows() const { return false; }
    // The rows of the page last opened, given before it is closed.
    virtual void pageRows(SheetRows::Recording&& rows) { (void)rows; }
};

// Where a report page goes while it is rendered: kept whole in memory, or written to a device in
// UTF-8 chunks so that a long report never holds its whole page, or split into pages of a bounded
// size, each a page of its own that a browser lays out quickly. Its two sides: the HTML the viewer
// shows, and (where the pages want them) each page's rows as the sheet writer lays them out, built
// from the same output without the HTML being read back.
class ReportOutput {
public:
    // Without a device or pages the page is kept in text().
    void setDevice(QIODevice* device) { device_ = device; }
    QIODevice* device() const { return device_; }
    // Splits the report at its group and row boundaries into pages of about kPageChars each (the first
    // of kFirstPageChars).
    void setPages(ReportPageSink* pages);

    // HTML for both sides, or (`rows` false) for the HTML side alone.
    void append(QStringView s, bool rows = true)
    {
        if (rows && rows_)
            rows_->feed(s);
        if (pages_)
            track(s);
        buffer_ += s;
        if ((device_ || pages_) && buffer_.size() >= kChunk)
            flush(false);
    }
    // Where a new page may begin: before a group (a page of whole groups) or before a row (a long
    // group, or rows without groups, cut where the page is full).
    enum class Break { Group, GroupRow, Row };
    // Whether the rows side wants the compiled pieces of the template (see SheetRows::compile).
    bool wantsRows() const { return rows_.has_value(); }
    // The rows side of a piece about to be appended: true when it is done (or there is no rows side),
    // and the piece's HTML goes to the HTML side alone; false when its HTML is for both sides.
    bool playRows(const std::shared_ptr<const SheetRows::Piece>& piece, const std::vector<QString>& values, size_t count)
    {
        if (!rows_)
            return true;
        if (!piece)
            return false;
        rows_->play(piece, values, count);
        return true;
    }
    void breakPoint(Break kind);
    // The file name of the page being written ("main.htm" for the first or only one).
    QString pageName() const;
    int pageCount() const { return page_ < 1 ? 1 : page_; }
    // Writes what is buffered (to the device or page, if there is one).
    void finish()
    {
        flush(true);
        endRows();
    }
    // Starts the page over: the buffer and the device (or the pages) all empty.
    void reset();
    // The page when there is no device.
    const QString& text() const { return buffer_; }
    // False once the device refused a write.
    bool ok() const { return ok_; }

    // How full a page gets before it is cut: at a group once it holds this many characters, inside one
    // at twice as many; rows without groups at this many.
    // The first page is a quarter of that.
    static constexpr qsizetype kPageChars = qsizetype{256} * 1024;
    static constexpr qsizetype kFirstPageChars = kPageChars / 4;
    // The file name of a page.
    static QString pageFile(int page);
    // The bar of links between the pages of a split report.
    static QString pagerHtml(int page, bool previous, bool next);

private:
    // What is buffered before it is written: a small part of the first page.
    static constexpr qsizetype kChunk = qsizetype{16} * 1024;
    void flush(bool all);
    QIODevice* target() const { return pages_ ? pageDevice_ : device_; }
    bool startPage();

    // The elements open at the point reached, as their opening tags were written: what a page that
    // starts there opens again. The document's head and each table's header go with them.
    struct Open {
        QString name;
        QString tag;
        QString thead;
    };
    void track(QStringView s);
    void tag(const QString& text);
    bool canBreak() const;
    QString reopen() const;
    QString closeAll() const;

    // Hands the rows of the page being written to the pages.
    void endRows();

    QIODevice* device_ = nullptr;
    ReportPageSink* pages_ = nullptr;
    std::optional<SheetRows::Recording> rows_; // of the page being written
    QIODevice* pageDevice_ = nullptr;
    int page_ = 0;            // the page being written, 0 before the first
    qsizetype pageChars_ = 0; // written to it so far
    QString buffer_;
    bool ok_ = true;
    bool written_ = false; // anything sent to the device since the last reset

    std::vector<Open> open_;
    QString doctype_;
    QString head_;
    QString pendingTag_; // a tag begun and not yet ended
    bool inTag_ = false;
    QChar quote_;
    QString rawEnd_;        // inside a script or style: the tag that ends it
    QString capture_;       // the head or a table header, while it is written
    int captureDepth_ = -1; // the depth of the element captured, -1 when none
};
