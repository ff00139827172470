#include "common/SetupControls.h"

#include "platform/ui/KeyFilters.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

namespace SetupControls {

QCheckBox* check(QWidget* parent, const QString& name, const QString& caption)
{
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(name);
    return c;
}

QLabel* label(QWidget* parent, const QString& name, const QString& caption)
{
    auto* l = new QLabel(caption, parent);
    l->setObjectName(name);
    return l;
}

QRadioButton* option(QWidget* parent, const QString& name, const QString& caption)
{
    auto* o = new QRadioButton(caption, parent);
    o->setObjectName(name);
    return o;
}

QPushButton* pictureButton(QWidget* parent, const QString& name)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(name);
    b->setIcon(parent->style()->standardIcon(QStyle::SP_FileDialogContentsView));
    b->setAutoDefault(false);
    b->setFixedWidth(28);
    return b;
}

QComboBox* choiceList(QWidget* parent, const QString& name)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setMinimumWidth(200);
    KeyFilters::install(c, QString());
    return c;
}

QString nextPeriodCaption(const QString& lastDayText, bool* ok)
{
    bool isNumber = false;
    const qlonglong n = lastDayText.trimmed().toLongLong(&isNumber);
    if (ok)
        *ok = isNumber;
    return isNumber ? QStringLiteral("%1 to").arg(n + 1) : QString();
}

void accountButtons(QWidget* parent, std::span<const AccountButton> buttons,
                    const std::function<void(int, QWidget*)>& place, const std::function<void(int)>& clicked)
{
    for (const AccountButton& a : buttons) {
        QPushButton* b = pictureButton(parent, QString::fromLatin1(a.button));
        place(a.box, b);
        const int code = a.code;
        QObject::connect(b, &QPushButton::clicked, parent, [clicked, code] { clicked(code); });
    }
}

} // namespace SetupControls
