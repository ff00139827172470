// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/ui/Messages.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QTimer>

// While it lives, messages come up in real message boxes, as the user meets them: the box takes the
// focus and the window system gives it back when it closes, with the focus and activation events that
// follow. Each box is answered by a key once it is up, as the user answers it. A message that asks
// itself again through the focus it gave back shows up here as a second box.
class RealMessageBoxes {
public:
    explicit RealMessageBoxes(Qt::Key answer = Qt::Key_Return) : answer_(answer)
    {
        previous_ = Messages::setHandler({});
        poll_.setInterval(5);
        QObject::connect(&poll_, &QTimer::timeout, [this] { answerOpenBox(); });
        poll_.start();
    }
    ~RealMessageBoxes()
    {
        poll_.stop();
        Messages::setHandler(std::move(previous_));
    }
    RealMessageBoxes(const RealMessageBoxes&) = delete;
    RealMessageBoxes& operator=(const RealMessageBoxes&) = delete;

    // The texts of the boxes shown so far, in order.
    const QStringList& shown() const { return shown_; }

    // Runs the event loop until no box has been up for `quietMs` (the focus given back has settled), or
    // at most `longestMs`; a message asking itself for ever is stopped after a few boxes.
    void settle(int quietMs = 300, int longestMs = 3000)
    {
        QElapsedTimer all;
        all.start();
        QElapsedTimer quiet;
        quiet.start();
        while (all.elapsed() < longestMs && quiet.elapsed() < quietMs) {
            QApplication::processEvents(QEventLoop::AllEvents, 5);
            if (QApplication::activeModalWidget())
                quiet.restart();
        }
    }

private:
    void answerOpenBox()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || box == answered_ || !box->isVisible())
            return;
        answered_ = box;
        shown_ << box->text();
        // Past a few boxes the message is asking itself without end: it is answered without a key, so
        // that the test can end and say so.
        if (shown_.size() > 5) {
            Messages::setHandler([](const Messages::Message&) { return Messages::Answer::Ok; });
            box->done(QMessageBox::Ok);
            return;
        }
        QTest::keyClick(box, answer_);
        // The window system gives the window under the box the keys back a moment after the box has gone,
        // as a window manager does (the offscreen platform gives them to no window by itself).
        QTimer::singleShot(20, [under = QPointer<QWidget>(box->parentWidget())] {
            if (under && !QApplication::activeWindow())
                under->window()->activateWindow();
        });
    }

    Qt::Key answer_;
    Messages::Handler previous_;
    QTimer poll_;
    QPointer<QMessageBox> answered_;
    QStringList shown_;
};
