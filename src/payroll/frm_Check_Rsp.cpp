// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "payroll/frm_Check_Rsp.h"

#include "common/SetupControls.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WindowPlacement.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

short gCheckResponse = 0;

frm_Check_Rsp::frm_Check_Rsp(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frm_Check_Rsp"));
    setWindowTitle(Messages::programTitle());
    auto* layout = new QVBoxLayout(this);
    auto* question = new QLabel(QStringLiteral("Did the checks print correctly?"), this);
    QFont bold = question->font();
    bold.setBold(true);
    question->setFont(bold);
    layout->addWidget(question);
    for (const char* text : {"If the checks printed correctly, press the Yes button. NOTE: pressing No, will void ALL the checks.",
                             // The report window prints from its Print button; it has no popup menu to print from.
                             "After the checks are displayed on the screen, you can print them with the Print button at the top of the "
                             "report window (Alt+P)."}) {
        auto* l = new QLabel(QString::fromLatin1(text), this);
        l->setWordWrap(true);
        layout->addWidget(l);
    }
    auto* buttons = new QHBoxLayout;
    auto* ok = SetupControls::button(this, QStringLiteral("OKButton"), QStringLiteral("&Yes"));
    auto* cancel = SetupControls::button(this, QStringLiteral("CancelButton"), QStringLiteral("&No"));
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    // Enter answers Yes: No voids the whole run, so it is never the answer of a stray key.
    ok->setAutoDefault(true);
    ok->setDefault(true);
    cancel->setAutoDefault(true);
    ok->setFocus();
    connect(ok, &QPushButton::clicked, this, [this] { OKButton_Click(); });
    connect(cancel, &QPushButton::clicked, this, [this] { CancelButton_Click(); });
    resize(460, 190);
}

void frm_Check_Rsp::OKButton_Click()
{
    gCheckResponse = 1;
    hide();
    emit answered();
}

void frm_Check_Rsp::CancelButton_Click()
{
    gCheckResponse = 2;
    hide();
    emit answered();
}

void frm_Check_Rsp::keyPressEvent(QKeyEvent* event)
{
    // The question answers to the letters of its buttons, as a message box does.
    const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (mods == Qt::NoModifier && event->key() == Qt::Key_Y)
        OKButton_Click();
    else if (mods == Qt::NoModifier && event->key() == Qt::Key_N)
        CancelButton_Click();
    else
        QWidget::keyPressEvent(event);
}

void frm_Check_Rsp::closeEvent(QCloseEvent* event)
{
    // Closing without an answer voids the run; the window is only hidden, for the next run.
    event->ignore();
    if (gCheckResponse == 0)
        CancelButton_Click();
    else
        hide();
}

bool frm_Check_Rsp::Ask()
{
    // One window per question: nothing of it outlives the run.
    auto window = std::make_unique<frm_Check_Rsp>();
    gCheckResponse = 0;
    QEventLoop loop;
    QObject::connect(window.get(), &frm_Check_Rsp::answered, &loop, &QEventLoop::quit);
    WindowPlacement::FocusReturn back;
    WindowPlacement::keepOver(window.get(), WindowPlacement::caller());
    window->show();
    window->raise();
    window->activateWindow();
    // The user answers with the normal pointer, whatever the run shows.
    QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    if (gCheckResponse == 0)
        loop.exec();
    QGuiApplication::restoreOverrideCursor();
    return gCheckResponse == 1;
}
