#include "reports/ReportPrintPage.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

namespace ReportPrintPage {

namespace {

// Where the head's first element goes: after the head's tag, else after the document's (the parser
// opens the head for what follows), else after the doctype, else first.
qsizetype insertionPoint(const QString& start)
{
    static const QRegularExpression head(QStringLiteral("<head(\\s[^>]*)?>"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression html(QStringLiteral("<html(\\s[^>]*)?>"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression doctype(QStringLiteral("^\\s*<!doctype[^>]*>"), QRegularExpression::CaseInsensitiveOption);
    for (const QRegularExpression* tag : {&head, &html, &doctype})
        if (const QRegularExpressionMatch m = tag->match(start); m.hasMatch())
            return m.capturedEnd();
    return 0;
}

} // namespace

std::optional<QByteArray> forPrint(const QByteArray& html, const QUrl& address)
{
    static const QRegularExpression base(QStringLiteral("<base[\\s/>]"), QRegularExpression::CaseInsensitiveOption);
    // Read a byte to a character, so that a place found is the place in the bytes whatever they hold.
    if (base.match(QString::fromLatin1(html)).hasMatch())
        return std::nullopt;
    // The tags sought are near the top.
    constexpr qsizetype kTop = 65536; // 64 KB
    const qsizetype at = insertionPoint(QString::fromLatin1(html.left(kTop)));
    const QByteArray href = address.toString(QUrl::FullyEncoded).toHtmlEscaped().toUtf8();
    QByteArray copy = html;
    copy.insert(at, "<base href=\"" + href + "\"><style>@media screen { html { display: none !important; } }</style>");
    return copy;
}

QUrl prepare(const QUrl& page, const QString& file)
{
    if (!page.isLocalFile())
        return page;
    QFile in(page.toLocalFile());
    if (!in.open(QIODevice::ReadOnly))
        return page;
    const std::optional<QByteArray> copy = forPrint(in.readAll(), page);
    if (!copy)
        return page;
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(*copy) != copy->size() || !out.commit())
        return page;
    return QUrl::fromLocalFile(file);
}

} // namespace ReportPrintPage
