// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/ProgressWindow.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

ProgressWindow::ProgressWindow(QWidget* parent, const QString& label, bool cancellable)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), cancellable_(cancellable)
{
    setObjectName(QStringLiteral("frmProgress"));
    setWindowTitle(label);
    lblProgress_ = new QLabel(label, this);
    lblProgress_->setObjectName(QStringLiteral("lblProgress"));
    lblOn_ = new QLabel(this);
    lblOn_->setObjectName(QStringLiteral("lblOn"));
    lblOn_->hide();
    lblCount_ = new QLabel(this);
    lblCount_->setObjectName(QStringLiteral("lblCount"));
    barProgress_ = new QProgressBar(this);
    barProgress_->setObjectName(QStringLiteral("barProgress"));
    barProgress_->setRange(0, 0);
    barProgress_->setTextVisible(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblProgress_);
    layout->addWidget(lblOn_);
    layout->addWidget(barProgress_);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(lblCount_, 1);
    if (cancellable_) {
        cmdCancel_ = new QPushButton(QStringLiteral("Cancel"), this);
        cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));
        connect(cmdCancel_, &QPushButton::clicked, this, &ProgressWindow::reject);
        bottom->addWidget(cmdCancel_);
    }
    layout->addLayout(bottom);
    setMinimumWidth(360);
}

void ProgressWindow::setLabel(const QString& label)
{
    lblProgress_->setText(label);
    setWindowTitle(label);
}

void ProgressWindow::setDetail(const QString& detail)
{
    // Elided rather than widening the window document by document; measured again only when it changes.
    const int room = std::max(lblProgress_->width(), minimumWidth() - 40);
    if (detail == lblOn_->toolTip() && room == detailRoom_ && lblOn_->isHidden() == detail.isEmpty())
        return;
    detailRoom_ = room;
    lblOn_->setText(lblOn_->fontMetrics().elidedText(detail, Qt::ElideMiddle, room));
    lblOn_->setToolTip(detail);
    lblOn_->setVisible(!detail.isEmpty());
}

void ProgressWindow::setProgress(int done, int total)
{
    const QLocale locale;
    // Told at every step of the run: the bar would repaint itself at once on each visible change (a
    // round trip to the display each), where the window is to repaint only at the run's next turn.
    barProgress_->setUpdatesEnabled(false);
    if (total > 0) {
        barProgress_->setRange(0, total);
        barProgress_->setValue(qBound(0, done, total));
        lblCount_->setText(QStringLiteral("%1 of %2").arg(locale.toString(done), locale.toString(total)));
    } else {
        barProgress_->setRange(0, 0);
        lblCount_->setText(done > 0 ? locale.toString(done) : QString());
    }
    barProgress_->setUpdatesEnabled(true);
}

void ProgressWindow::reject()
{
    // Escape and Cancel ask the run to stop; the run closes the window when it has.
    if (!cancellable_ || cancelRequested_)
        return;
    cancelRequested_ = true;
    if (cmdCancel_) {
        cmdCancel_->setEnabled(false);
        cmdCancel_->setText(QStringLiteral("Stopping..."));
    }
}

void ProgressWindow::closeEvent(QCloseEvent* event)
{
    event->ignore();
    reject();
}
