// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

// The small window of a ProgressRun: what is being done, a bar of how far it has got (moving to and fro
// while the total is not known), and Cancel when the run may be stopped. Closing it cancels likewise;
// a run that cannot be stopped cannot be closed.
class ProgressWindow : public QDialog {
    Q_OBJECT
public:
    ProgressWindow(QWidget* parent, const QString& label, bool cancellable);

    void setLabel(const QString& label);
    // What the run is on now (the document it posts), under the label.
    void setDetail(const QString& detail);
    void setProgress(int done, int total);
    bool cancelRequested() const { return cancelRequested_; }

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    const bool cancellable_;
    bool cancelRequested_ = false;
    QLabel* lblProgress_ = nullptr;
    QLabel* lblCount_ = nullptr;
    QLabel* lblOn_ = nullptr;
    int detailRoom_ = -1; // the width the detail was elided to
    QProgressBar* barProgress_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
};
