#include "reports/ReportPdf.h"

#include <QFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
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
