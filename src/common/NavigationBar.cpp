/*
 * Builds a row of four arrow buttons around a status label and hands back pointers to them. No
 * click is connected and no status text is set here, so both are left to the code that receives
 * the struct. The struct owns nothing: the widgets belong to their Qt parent.
 */
#include "common/NavigationBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

NavigationBar NavigationBar::build(QWidget* form, QWidget* parent, QHBoxLayout* row)
{
    auto arrow = [&](const char* name, QStyle::StandardPixmap icon) {
        auto* b = new QPushButton(QString(), parent);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        b->setIcon(form->style()->standardIcon(icon));
        b->setFixedWidth(28);
        return b;
    };
    NavigationBar n;
    n.first = arrow("cmdFirst", QStyle::SP_MediaSkipBackward);
    n.previous = arrow("cmdPrevious", QStyle::SP_MediaSeekBackward);
    n.status = new QLabel(parent);
    n.status->setObjectName(QStringLiteral("lblStatus"));
    n.status->setAlignment(Qt::AlignCenter);
    n.next = arrow("cmdNext", QStyle::SP_MediaSeekForward);
    n.last = arrow("cmdLast", QStyle::SP_MediaSkipForward);
    row->addWidget(n.first);
    row->addWidget(n.previous);
    // The stretch gives the label the spare width, while the arrows stay 28 pixels wide.
    row->addWidget(n.status, 1);
    row->addWidget(n.next);
    row->addWidget(n.last);
    return n;
}
