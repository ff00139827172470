// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/ReportPdf.h"

#include <QFile>
#include <QSaveFile>
#include <exception>
#include <memory>
#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <stdexcept>
#include <vector>

namespace ReportPdf {

namespace {

// A part is read from its file as qpdf needs it: the parts are the few slices a save draws at once, and
// their sheets' contents are copied into the joined file as it is written, without holding them all.
std::unique_ptr<QPDF> openPart(const QString& file)
{
    if (!QFile::exists(file))
        throw std::runtime_error(qPrintable(file + QStringLiteral(": ") + QStringLiteral("No such file or directory")));
    auto pdf = std::make_unique<QPDF>();
    pdf->setSuppressWarnings(true);
    pdf->processFile(QFile::encodeName(file).constData());
    return pdf;
}

// qpdf's output into a Qt device; a write the device refuses stops the writer.
class DevicePipeline : public Pipeline {
public:
    explicit DevicePipeline(QIODevice& device) : Pipeline("the joined file", nullptr), device_(device) {}
    void write(unsigned char const* data, size_t len) override
    {
        if (device_.write(reinterpret_cast<const char*>(data), qint64(len)) != qint64(len))
            throw std::runtime_error(qPrintable(device_.errorString()));
    }
    void finish() override {}

private:
    QIODevice& device_;
};

} // namespace

std::optional<QString> join(const QStringList& parts, QSaveFile& out)
{
    try {
        QPDF joined;
        joined.emptyPDF();
        QPDFPageDocumentHelper outPages(joined);
        std::vector<std::unique_ptr<QPDF>> inputs;
        inputs.reserve(size_t(parts.size()));
        for (const QString& part : parts) {
            inputs.push_back(openPart(part));
            std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(*inputs.back()).getAllPages();
            // qpdf reads a damaged file as far as it can, saying so only in a warning: a slice cut short
            // (a full disk) would join as fewer sheets or broken ones.
            if (inputs.back()->anyWarnings() || pages.empty())
                throw std::runtime_error(qPrintable(part + QStringLiteral(": the file is damaged")));
            for (QPDFPageObjectHelper& page : pages)
                outPages.addPage(page, false);
        }
        // The file says what it is as a one-slice file does: the first slice's title and creator.
        if (!inputs.empty()) {
            QPDFObjectHandle info = inputs.front()->getTrailer().getKey("/Info");
            QPDFObjectHandle copy = QPDFObjectHandle::newDictionary();
            if (info.isDictionary())
                for (const std::string& key : info.getKeys())
                    if (info.getKey(key).isString())
                        copy.replaceKey(key, QPDFObjectHandle::newString(info.getKey(key).getStringValue()));
            joined.getTrailer().replaceKey("/Info", joined.makeIndirectObject(copy));
        }
        DevicePipeline device(out);
        QPDFWriter writer(joined);
        writer.setOutputPipeline(&device);
        // The slices' sheets are compressed already: copied as they are, never inflated and deflated again.
        writer.setDecodeLevel(qpdf_dl_none);
        writer.setObjectStreamMode(qpdf_o_generate);
        writer.write();
        // What was damaged inside a slice shows only as its objects are read, while they are written.
        for (qsizetype i = 0; i < parts.size(); ++i)
            if (inputs[size_t(i)]->anyWarnings())
                throw std::runtime_error(qPrintable(parts[i] + QStringLiteral(": the file is damaged")));
    } catch (const std::exception& e) {
        // The save file is not committed: it is dropped, and the file it would replace stays.
        return QString::fromLocal8Bit(e.what());
    }
    return std::nullopt;
}

std::optional<QString> join(const QStringList& parts, const QString& target)
{
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return out.errorString();
    if (std::optional<QString> failure = join(parts, out))
        return failure;
    if (!out.commit())
        return out.errorString();
    return std::nullopt;
}

int pageCount(const QString& file)
{
    try {
        auto pdf = openPart(file);
        return int(QPDFPageDocumentHelper(*pdf).getAllPages().size());
    } catch (const std::exception&) {
        return 0;
    }
}

} // namespace ReportPdf
