// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/ReportPeriod.h"

#include "reports/ReportWindows.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Shows a small modal dialog with two text boxes and hands back what was typed in them.
// GetStartEndPeriod drives it: it sets the captions, waits in exec() and copies the result into
// the caller's strings. The button handlers fill or empty start_ and end_ before they close the
// dialog, so the result is read from those fields and not from the boxes.
ReportPeriod::ReportPeriod(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("ReportPeriod"));
    setWindowTitle(QStringLiteral("Report period"));
    setModal(true);

    StartPeriod = new QLabel(QStringLiteral("Start period"), this);
    StartPeriod->setObjectName(QStringLiteral("StartPeriod(0)"));
    TextStartPeriod = new QLineEdit(this);
    TextStartPeriod->setObjectName(QStringLiteral("TextStartPeriod(0)"));
    EndPeriod = new QLabel(QStringLiteral("End period"), this);
    EndPeriod->setObjectName(QStringLiteral("EndPeriod(1)"));
    TextEndPeriod = new QLineEdit(this);
    TextEndPeriod->setObjectName(QStringLiteral("TextEndPeriod(1)"));
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    // Enter acts as OK only in the end period's box.
    OKButton->setAutoDefault(false);
    // A push button in a dialog is auto-default unless told otherwise, and Enter in the start
    // period's box would then press one.
    CancelButton->setAutoDefault(false);

    auto* grid = new QGridLayout(this);
    grid->addWidget(StartPeriod, 0, 0);
    grid->addWidget(TextStartPeriod, 0, 1);
    grid->addWidget(EndPeriod, 1, 0);
    grid->addWidget(TextEndPeriod, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    grid->addLayout(buttons, 2, 0, 1, 2);

    // 3,570 x 2,505 twips
    setFixedSize(qMax(238, sizeHint().width()), qMax(167, sizeHint().height()));
    connect(OKButton, &QPushButton::clicked, this, &ReportPeriod::OKButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &ReportPeriod::CancelButton_Click);
    connect(TextEndPeriod, &QLineEdit::returnPressed, this, &ReportPeriod::OKButton_Click);
}

void ReportPeriod::OKButton_Click()
{
    // Stored before accept(), which lets exec() return to the code that reads them. Nothing is
    // checked: empty boxes are accepted too.
    start_ = TextStartPeriod->text();
    end_ = TextEndPeriod->text();
    accept();
}

void ReportPeriod::CancelButton_Click()
{
    start_.clear();
    end_.clear();
    reject();
}

void ReportPeriod::GetStartEndPeriod(QString& StartPeriod, QString& EndPeriod, const QString& TextStart, const QString& TextEnd)
{
    ReportPeriod dialog(ReportWindows::dialogParent());
    // TextStart and TextEnd are the labels' captions, not initial values: both boxes open empty.
    dialog.StartPeriod->setText(TextStart);
    dialog.EndPeriod->setText(TextEnd);
    if (dialog.exec() == QDialog::Accepted) {
        StartPeriod = dialog.startText();
        EndPeriod = dialog.endText();
    } else {
        // Escape or the window's close button rejects the dialog without passing through
        // CancelButton_Click, so whatever the caller's strings held is emptied here.
        StartPeriod.clear();
        EndPeriod.clear();
    }
}
