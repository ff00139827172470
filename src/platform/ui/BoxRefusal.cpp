#include "platform/ui/BoxRefusal.h"

#include "platform/ui/Messages.h"

#include <QFocusEvent>
#include <QLabel>
#include <QPointer>
#include <QWidget>

namespace {

bool refusalUnderWay = false;

} // namespace

namespace BoxRefusal {

void refuse(QWidget* box, const QString& message)
{
    if (refusalUnderWay || !box)
        return;
    refusalUnderWay = true;
    const QPointer<QWidget> guarded(box);
    try {
        Messages::show(message, QStringLiteral("Error"), Messages::Icon::Critical, Messages::Buttons::Ok);
    } catch (...) {
        refusalUnderWay = false;
        throw;
    }
    refusalUnderWay = false;
    focusBack(guarded);
}

void focusBack(QWidget* box)
{
    if (refusalUnderWay || !box || !box->isVisible() || !box->isEnabled())
        return;
    refusalUnderWay = true;
    box->setFocus(Qt::OtherFocusReason);
    refusalUnderWay = false;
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

QString notADate(const QString& typed, const QString& caption)
{
    if (caption.isEmpty())
        return QStringLiteral("The date [%1] is not a valid date.").arg(typed.trimmed());
    return QStringLiteral("The date [%1] in \"%2\" is not a valid date.").arg(typed.trimmed(), caption);
}

} // namespace BoxRefusal
