#include "reports/ReportPdf.h"

#include <QFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <qpdf/Buffer.hh>
#include <qpdf/BufferInputSource.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <stdexcept>
#include <vector>

namespace ReportPdf {

namespace {

// A part is read whole into memory, once: a part read from its file as qpdf needs it (opened again for
// every object, so that a report of thousands of parts holds no file open for each) spent most of a
// long report's join opening and seeking files. The parts together are about the joined file's size.
std::unique_ptr<QPDF> openPart(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(qPrintable(f.fileName() + QStringLiteral(": ") + f.errorString()));
    const QByteArray bytes = f.readAll();
    auto* buffer = new Buffer(size_t(bytes.size()));
    std::memcpy(buffer->getBuffer(), bytes.constData(), size_t(bytes.size()));
    auto pdf = std::make_unique<QPDF>();
    pdf->setSuppressWarnings(true);
    // The source owns the buffer.
    pdf->processInputSource(std::make_shared<BufferInputSource>(QFile::encodeName(file).toStdString(), buffer, true));
    return pdf;
}

} // namespace

std::optional<QString> join(const QStringList& parts, const QString& target)
{
    const QString partial = target + QStringLiteral(".part");
    try {
        QPDF out;
        out.emptyPDF();
        QPDFPageDocumentHelper outPages(out);
        std::vector<std::unique_ptr<QPDF>> inputs;
        inputs.reserve(size_t(parts.size()));
        for (const QString& part : parts) {
            inputs.push_back(openPart(part));
            for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(*inputs.back()).getAllPages())
                outPages.addPage(page, false);
        }
        // The writer keeps the name it is given, not a copy: the bytes live as long as it does.
        const QByteArray partialName = QFile::encodeName(partial);
        QPDFWriter writer(out, partialName.constData());
        writer.setObjectStreamMode(qpdf_o_generate);
        writer.write();
    } catch (const std::exception& e) {
        QFile::remove(partial);
        return QString::fromLocal8Bit(e.what());
    }
    if (::rename(QFile::encodeName(partial).constData(), QFile::encodeName(target).constData()) != 0) {
        const QString why = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(partial);
        return why;
    }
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
