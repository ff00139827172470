#pragma once
#include <QString>
#include <QStringView>

class QIODevice;

// Where a report page goes while it is rendered: kept whole in memory, or written to a device in
// UTF-8 chunks so that a long report never holds its whole page.
class ReportOutput {
public:
    // Without a device the page is kept in text().
    void setDevice(QIODevice* device) { device_ = device; }
    QIODevice* device() const { return device_; }

    void append(QStringView s)
    {
        buffer_ += s;
        if (device_ && buffer_.size() >= kChunk)
            flush(false);
    }
    // Writes what is buffered (to the device, if there is one).
    void finish() { flush(true); }
    // Starts the page over: the buffer and the device both empty.
    void reset();
    // The page when there is no device.
    const QString& text() const { return buffer_; }
    // False once the device refused a write.
    bool ok() const { return ok_; }

private:
    static constexpr qsizetype kChunk = 64 * 1024;
    void flush(bool all);

    QIODevice* device_ = nullptr;
    QString buffer_;
    bool ok_ = true;
    bool written_ = false; // anything sent to the device since the last reset
};
