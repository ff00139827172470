// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/ReportPdf.h"

#include "reports/PdfJoin.h"

#include <QFile>
#include <QSaveFile>
#include <exception>
#include <memory>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <stdexcept>

namespace ReportPdf {

namespace {

// A PDF file as qpdf reads it, for its count of pages.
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

std::optional<QString> join(const QStringList& parts, QSaveFile& out)
{
    // The save file is not committed on a failure: it is dropped, and the file it would replace stays.
    return PdfJoin::join(parts, out);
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
