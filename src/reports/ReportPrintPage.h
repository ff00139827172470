#pragma once
#include <QByteArray>
#include <QString>
#include <QUrl>
#include <optional>

// A report page made ready for a browser page that only prints it. A browser page without a view lays
// its page out for a screen a few pixels wide (every cell of a table broken to its narrowest), then
// again at the sheet's width to print it: most of the time a long report took to print. The copy it
// prints from shows nothing on screen, so it is laid out once, for the sheet; what it prints is the page.
namespace ReportPrintPage {

// The page's HTML with, first in its head, the page's own address as its base (its style sheets,
// images and links resolve as in the page) and a style that leaves the screen empty. Nothing when the
// page names a base of its own, which the copy's would override.
std::optional<QByteArray> forPrint(const QByteArray& html, const QUrl& address);

// The address to print the page from: its copy written to `file` when it can be, else the page itself.
QUrl prepare(const QUrl& page, const QString& file);

} // namespace ReportPrintPage
