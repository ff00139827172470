// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/frmOpen.h"

#include "platform/db/DbError.h"
#include "platform/ui/Messages.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

// The window works in two stages: Connect logs in and fills the list, then Open or a double-click
// takes the chosen database. Open therefore starts disabled, and ListDatabases() enables it.
frmOpen::frmOpen(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmOpen"));
    setWindowTitle(QStringLiteral("Connect to server"));
    setModal(true);

    Text1 = new QLineEdit(Server::kLocal, this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text2 = new QLineEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text3 = new QLineEdit(this);
    Text3->setObjectName(QStringLiteral("Text3"));
    Text3->setEchoMode(QLineEdit::Password);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Server:"), Text1);
    form->addRow(QStringLiteral("User ID:"), Text2);
    form->addRow(QStringLiteral("Password:"), Text3);

    Command1 = new QPushButton(QStringLiteral("&Connect"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);
    cbCommands = new QListWidget(this);
    cbCommands->setObjectName(QStringLiteral("cbCommands"));
    Command2[0] = new QPushButton(QStringLiteral("&Open"), this);
    Command2[0]->setObjectName(QStringLiteral("Command2(0)"));
    Command2[0]->setEnabled(false);
    Command2[1] = new QPushButton(QStringLiteral("Cancel"), this);
    Command2[1]->setObjectName(QStringLiteral("Command2(1)"));
    // Neither button may become the default merely by getting the focus; Command1_Click() hands
    // that role to Open itself.
    Command2[0]->setAutoDefault(false);
    Command2[1]->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command2[0]);
    buttons->addWidget(Command2[1]);

    auto* top = new QHBoxLayout;
    top->addLayout(form, 1);
    top->addWidget(Command1, 0, Qt::AlignTop);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(cbCommands, 1);
    layout->addLayout(buttons);

    connect(Command1, &QPushButton::clicked, this, &frmOpen::Command1_Click);
    connect(Command2[0], &QPushButton::clicked, this, [this] { Command2_Click(0); });
    connect(Command2[1], &QPushButton::clicked, this, [this] { Command2_Click(1); });
    connect(cbCommands, &QListWidget::itemDoubleClicked, this, &frmOpen::cbCommands_DblClick);
}

frmOpen::~frmOpen() = default;

// Logs in and lists the databases as one step: a DbError from either part drops the server again
// and clears connected_, so a login whose list could not be read does not count as connected.
void frmOpen::Command1_Click()
{
    try {
        server_ = Server::login(Text1->text(), Text2->text(), Text3->text());
        connected_ = true;
        ListDatabases(true);
        // The first database is preselected, so Open has a choice to work with at once. An empty
        // list is left without a current row.
        if (cbCommands->count() > 0)
            cbCommands->setCurrentRow(0);
        // From here on Enter means Open instead of Connect.
        Command1->setDefault(false);
        Command2[0]->setDefault(true);
        cbCommands->setFocus();
    } catch (const DbError& e) {
        server_.reset();
        connected_ = false;
        Messages::show(e.text(), {}, Messages::Icon::None, Messages::Buttons::Ok, this);
    }
}

// The buttons are switched after the list has been read. If databases() throws, Connect stays
// enabled for another try and Open is not enabled.
void frmOpen::ListDatabases(bool connected)
{
    if (!connected)
        return;
    cbCommands->clear();
    cbCommands->addItems(server_->databases());
    Command1->setEnabled(false);
    Command2[0]->setEnabled(true);
}

void frmOpen::Command2_Click(int index)
{
    if (index == 1) {
        result_ = QStringLiteral("0");
        hide();
        reject();
        return;
    }
    // An item can be current without being selected, so both are tested. Without a connection or a
    // selected database the click is ignored and the window stays open.
    if (!connected_ || !cbCommands->currentItem() || !cbCommands->currentItem()->isSelected())
        return;
    database_ = cbCommands->currentItem()->text();
    result_ = QStringLiteral("1");
    hide();
    accept();
}

// Takes the same path as Open, so the tests there also apply to a double-click.
void frmOpen::cbCommands_DblClick()
{
    Command2_Click(0);
}
