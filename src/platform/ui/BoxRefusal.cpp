// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/BoxRefusal.h"

#include "platform/ui/DisplayFormat.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WindowPlacement.h"

#include <QApplication>
#include <QDate>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

namespace {

// Set while a refusal's message is up and while the focus is handed back; one flag serves all
// boxes and has no lock, so these calls belong on the GUI thread. A watched date box that ends its
// editing with bad text goes to refuseLeft(), which decides whether the user really left it, then
// to refuse(), which shows the message and ends in focusBack().
bool refusalUnderWay = false;

} // namespace

namespace BoxRefusal {

void refuse(QWidget* box, const QString& message)
{
    if (refusalUnderWay || !box)
        return;
    refusalUnderWay = true;
    // The box may be destroyed while the message is up; the pointer is then null and focusBack()
    // returns at once.
    const QPointer<QWidget> guarded(box);
    try {
        Messages::show(message, QStringLiteral("Error"), Messages::Icon::Critical, Messages::Buttons::Ok);
    } catch (...) {
        refusalUnderWay = false;
        throw;
    }
    // Cleared before the call, because focusBack() does nothing while the flag is set and sets it
    // again itself.
    refusalUnderWay = false;
    focusBack(guarded);
}

void focusBack(QWidget* box)
{
    if (refusalUnderWay || !box || !box->isVisible() || !box->isEnabled())
        return;
    refusalUnderWay = true;
    WindowPlacement::FocusReturn::giveBack(box);
    refusalUnderWay = false;
}

void refuseLeft(QWidget* box, const QString& message)
{
    const QWidget* modal = QApplication::activeModalWidget();
    // A box left because its window is going (closed, its answer given) is no box the user leaves: it
    // was shown and is hidden now. (A box of a window never shown is judged all the same.)
    const bool going = box && !box->isVisible() && box->window()->testAttribute(Qt::WA_WState_ExplicitShowHide);
    // A box inside a modal dialog is still judged: the active modal window is then its own.
    if (box && !going && !refusalUnderWay && (!modal || modal == box->window()))
        refuse(box, message);
}

bool inProgress()
{
    return refusalUnderWay;
}

bool isUsersLeaving(const QFocusEvent* event)
{
    if (refusalUnderWay || !event)
        return false;
    const Qt::FocusReason reason = event->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

QString captionOf(const QWidget* box)
{
    if (!box)
        return {};
    if (QString set = box->property(kCaptionProperty).toString(); !set.isEmpty())
        return set;
    const QWidget* scope = box->window();
    const QList<QLabel*> labels = scope->findChildren<QLabel*>();
    for (const QLabel* l : labels)
        if (l->buddy() == box) {
            QString caption = l->text();
            caption.remove(QLatin1Char('&'));
            caption = caption.trimmed();
            while (caption.endsWith(QLatin1Char(':')))
                caption.chop(1);
            return caption.trimmed();
        }
    return {};
}

// Unlike captionOf(), this leaves an "&" in the text.
QString captionText(const QString& label)
{
    QString caption = label;
    caption = caption.simplified();
    while (caption.endsWith(QLatin1Char(':')))
        caption.chop(1);
    return caption.trimmed();
}

QString notADate(const QString& typed, const QString& caption)
{
    if (caption.isEmpty())
        return QStringLiteral("The date [%1] is not a valid date.").arg(typed.trimmed());
    // Both values go in by one arg() call, so a "%2" in the typed text stays as typed.
    return QStringLiteral("The date [%1] in \"%2\" is not a valid date.").arg(typed.trimmed(), caption);
}

void watchDateBox(QLineEdit* box)
{
    // The box is also the connection's context, so the captured pointer is not used after the box
    // is gone.
    QObject::connect(box, &QLineEdit::editingFinished, box, [box] {
        const QString typed = box->text();
        if (!typed.trimmed().isEmpty() && !DisplayText::parseDate(typed).isValid())
            refuseLeft(box, notADate(typed, captionOf(box)));
    });
}

} // namespace BoxRefusal
