// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// Asks for the start and end period of a report. The texts come back as typed; Cancel, or closing the
// window, gives two empty texts.
class ReportPeriod : public QDialog {
    Q_OBJECT
public:
    explicit ReportPeriod(QWidget* parent = nullptr);

    static void GetStartEndPeriod(QString& StartPeriod, QString& EndPeriod, const QString& TextStart, const QString& TextEnd);

    QString startText() const { return start_; }
    QString endText() const { return end_; }

    QLabel* StartPeriod;
    QLineEdit* TextStartPeriod;
    QLabel* EndPeriod;
    QLineEdit* TextEndPeriod;
    QPushButton* OKButton;
    QPushButton* CancelButton;

private:
    void OKButton_Click();
    void CancelButton_Click();

    QString start_;
    QString end_;
};
