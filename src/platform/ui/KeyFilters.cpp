#include "platform/ui/KeyFilters.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace KeyFilters {

namespace {

QWidget* target(QWidget* box)
{
    if (auto* combo = qobject_cast<QComboBox*>(box); combo && combo->lineEdit())
        return combo->lineEdit();
    return box;
}

bool allAllowed(const QString& text, const QString& allowed)
{
    for (const QChar c : text)
        if (!isAllowed(c, allowed))
            return false;
    return true;
}

const char* const kJudgedWhenLeft = "torvikJudgedWhenLeft";

bool isControl(const QString& text)
{
    return text.size() == 1 && (text[0].unicode() < 0x20 || text[0].unicode() == 0x7f);
}

} // namespace

bool isAllowed(QChar c, const QString& allowed)
{
    return allowed.contains(c, Qt::CaseInsensitive);
}

Filter::Filter(QWidget* box, const QString& allowed) : QObject(box), allowed_(allowed)
{
    setObjectName(QStringLiteral("KeyFilter"));
}

bool Filter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || watched->property(kJudgedWhenLeft).toBool())
        return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->matches(QKeySequence::Paste)) {
        const QString pasted = QApplication::clipboard()->text();
        if (allAllowed(pasted, allowed_))
            return false;
        QApplication::beep();
        return true;
    }
    const Qt::KeyboardModifiers chord = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const QString text = key->text();
    if (chord || text.isEmpty() || isControl(text))
        return false; // shortcuts and keys that move or delete rather than type
    if (allAllowed(text, allowed_))
        return false;
    QApplication::beep();
    return true;
}

Filter* filterOf(QWidget* box)
{
    QWidget* w = box ? target(box) : nullptr;
    return w ? w->findChild<Filter*>(QStringLiteral("KeyFilter"), Qt::FindDirectChildrenOnly) : nullptr;
}

Filter* install(QWidget* box, const QString& allowed)
{
    if (!box)
        return nullptr;
    if (Filter* f = filterOf(box)) {
        f->setAllowed(allowed);
        return f;
    }
    QWidget* w = target(box);
    auto* f = new Filter(w, allowed);
    w->installEventFilter(f);
    return f;
}

void setJudgedWhenLeft(QWidget* box, bool judged)
{
    if (QWidget* w = box ? target(box) : nullptr; w && isJudgedWhenLeft(box) != judged)
        w->setProperty(kJudgedWhenLeft, judged ? QVariant(true) : QVariant());
}

bool isJudgedWhenLeft(const QWidget* box)
{
    const QWidget* w = box ? target(const_cast<QWidget*>(box)) : nullptr;
    return w && w->property(kJudgedWhenLeft).toBool();
}

void remove(QWidget* box)
{
    delete filterOf(box);
}

} // namespace KeyFilters
