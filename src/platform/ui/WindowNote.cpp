// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/WindowNote.h"

#include <QBoxLayout>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QMdiSubWindow>

namespace {

// Shows one line of text at the foot of a window in a single label, found again by its object
// name. say() makes the label on the first call, later only changes its text, and then lets the
// window grow if its layout needs more height. A top-to-bottom box layout or a grid takes the
// label in; otherwise a FootPlacer keeps it over the content at the bottom edge.
const QString kLineName = QStringLiteral("windowNote");

// Keeps a line that the window's layout does not place at its foot.
class FootPlacer : public QObject {
public:
    // Owned by the line, so it goes when the line does.
    FootPlacer(QWidget* window, QLabel* line) : QObject(line), window_(window), line_(line)
    {
        window_->installEventFilter(this);
        place();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
            place();
        return false;
    }

private:
    void place()
    {
        // The width limit comes before the size, and the size before the move, which needs the
        // final height: in a window 300 high, a line of 20 goes to y = 276.
        line_->setMaximumWidth(window_->width() - 8);
        line_->adjustSize();
        line_->move(4, window_->height() - line_->height() - 4);
        line_->raise();
    }

    QWidget* window_;
    QLabel* line_;
};

QLabel* makeLine(QWidget* window)
{
    auto* line = new QLabel(window);
    line->setObjectName(kLineName);
    line->setTextInteractionFlags(Qt::TextSelectableByMouse);
    line->setFocusPolicy(Qt::NoFocus);
    line->setFrameShape(QFrame::StyledPanel);
    line->setForegroundRole(QPalette::ToolTipText);
    line->setBackgroundRole(QPalette::ToolTipBase);
    line->setAutoFillBackground(true);
    if (auto* box = qobject_cast<QBoxLayout*>(window->layout()); box && box->direction() == QBoxLayout::TopToBottom) {
        box->addWidget(line);
    } else if (auto* grid = qobject_cast<QGridLayout*>(window->layout())) {
        grid->addWidget(line, grid->rowCount(), 0, 1, qMax(1, grid->columnCount()));
    } else {
        // The line lies over the window's content here, so clicks must pass through to what is
        // beneath.
        line->setAttribute(Qt::WA_TransparentForMouseEvents);
        new FootPlacer(window, line);
    }
    return line;
}

// A window sized before it had the line grows by it, so that the line shows whole under the rest.
void makeRoom(QWidget* window)
{
    QLayout* layout = window->layout();
    if (!layout)
        return;
    // Brings the minimum size up to date with the new text: a minimum of 230 in a window of 200
    // gives 30 to grow.
    layout->activate();
    const int grow = layout->minimumSize().height() - window->height();
    if (grow <= 0)
        return;
    // The frame sets the size of the widget inside it, so the frame is what must grow.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
        frame->resize(frame->width(), frame->height() + grow);
    else
        window->resize(window->width(), window->height() + grow);
}

} // namespace

namespace WindowNote {

void say(QWidget* window, const QString& text)
{
    if (!window)
        return;
    QLabel* line = lineOf(window);
    if (!line)
        line = makeLine(window);
    line->setText(text);
    line->setAccessibleName(text);
    line->show();
    line->adjustSize();
    makeRoom(window);
}

QLabel* lineOf(const QWidget* window)
{
    // Direct children only, so that a line belonging to a nested widget is not taken for this
    // window's.
    return window ? window->findChild<QLabel*>(kLineName, Qt::FindDirectChildrenOnly) : nullptr;
}

} // namespace WindowNote
