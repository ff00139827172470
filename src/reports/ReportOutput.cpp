#include "reports/ReportOutput.h"

#include <QBuffer>
#include <QFileDevice>
#include <QIODevice>

void ReportOutput::flush(bool all)
{
    if (!device_ || buffer_.isEmpty())
        return;
    // A surrogate pair split between two chunks would encode as two replacement characters.
    qsizetype n = buffer_.size();
    if (!all && buffer_.at(n - 1).isHighSurrogate())
        --n;
    const QByteArray bytes = QStringView(buffer_).first(n).toUtf8();
    written_ = true;
    if (ok_ && device_->write(bytes) != bytes.size())
        ok_ = false;
    buffer_.remove(0, n);
}

void ReportOutput::reset()
{
    buffer_.resize(0);
    ok_ = true;
    if (!device_ || !written_)
        return;
    written_ = false;
    if (auto* file = qobject_cast<QFileDevice*>(device_)) {
        if (!file->seek(0) || !file->resize(0))
            ok_ = false;
    } else if (auto* buffer = qobject_cast<QBuffer*>(device_)) {
        buffer->buffer().clear();
        buffer->seek(0);
    } else {
        ok_ = false; // a device that cannot start over
    }
}
