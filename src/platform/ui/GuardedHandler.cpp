#include "platform/ui/GuardedHandler.h"

#include "platform/db/DbError.h"
#include "platform/ui/Messages.h"

void RunGuarded(const std::function<void()>& handler, QWidget* parent)
{
    const QString title = QStringLiteral("Error");
    try {
        handler();
    } catch (const DbError& e) {
        Messages::show(e.text(), title, Messages::Icon::Critical, Messages::Buttons::Ok, parent);
    } catch (const std::exception& e) {
        Messages::show(QString::fromUtf8(e.what()), title, Messages::Icon::Critical, Messages::Buttons::Ok, parent);
    }
}
