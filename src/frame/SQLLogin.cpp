// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/SQLLogin.h"

#include "platform/db/Server.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Collects the connection details without contacting a server; the caller reads the public strings
// and Result() once the dialog has closed.
SQLLogin::SQLLogin(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SQLLogin"));
    setWindowTitle(QStringLiteral("Select Server"));
    setModal(true);

    // The leading :: is needed because the member string Server hides the class of that name in
    // here.
    Text1 = new QLineEdit(::Server::kLocal, this);
    Text1->setObjectName(QStringLiteral("Text1"));
    // Selected as the window opens, so that a server name typed at once replaces it.
    Text1->selectAll();
    Text2 = new QLineEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text3 = new QLineEdit(this);
    Text3->setObjectName(QStringLiteral("Text3"));
    Text3->setEchoMode(QLineEdit::Password);
    Text4 = new QLineEdit(this);
    Text4->setObjectName(QStringLiteral("Text4"));

    auto* form = new QFormLayout;
    // The buddy lets the access key in a caption, such as Alt+S for "&Server:", move the focus to
    // its box.
    const auto row = [&](const QString& caption, QLineEdit* box) {
        auto* label = new QLabel(caption, this);
        label->setBuddy(box);
        form->addRow(label, box);
    };
    row(QStringLiteral("&Server:"), Text1);
    row(QStringLiteral("&User:"), Text2);
    row(QStringLiteral("&Password:"), Text3);
    row(QStringLiteral("&Database Name:"), Text4);

    Command1 = new QPushButton(QStringLiteral("&OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);
    Command2 = new QPushButton(QStringLiteral("&Cancel"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    // Keeps Cancel from taking over as the default button when it gets the focus, so OK stays the
    // default.
    Command2->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    connect(Command1, &QPushButton::clicked, this, &SQLLogin::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &SQLLogin::Command2_Click);
}

// The boxes are copied before accept() ends the dialog, so the strings are filled when the caller
// goes on. The text is taken as typed, with blanks and empty boxes passed on unchanged.
void SQLLogin::Command1_Click()
{
    Server = Text1->text();
    UserName = Text2->text();
    Pass = Text3->text();
    DBName = Text4->text();
    result_ = QStringLiteral("1");
    accept();
}

void SQLLogin::Command2_Click()
{
    // Also replaces the "1" that an earlier OK on the same object would have left.
    result_ = QStringLiteral("0");
    reject();
}
