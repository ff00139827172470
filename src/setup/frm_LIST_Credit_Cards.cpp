// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "setup/frm_LIST_Credit_Cards.h"

#include "platform/db/Database.h"
#include "platform/ui/KeyFilters.h"
#include "platform/ui/Menu_Calendar.h"
#include "setup/CardNumber.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QStyle>

namespace {

// Maintains credit card records on the full record form and adds account names, two lookups and a
// date picker. beforeOpen reads the chart of accounts into accountCache_, from which Get_NameGL
// answers every textChanged of the account box. The lookups are functions installed from outside
// and shared by all windows of the class; updateLookupButtons enables their buttons according to
// whether a function is there. Before an update is carried out, willChangeRecord replaces the card
// number in the recordset with its masked form.
const QString kCardNo = QStringLiteral("LIST CC Card No");

// A static inside a function is built on first use, so a lookup can be installed before any window
// exists, whatever the order of static initialisation.
frm_LIST_Credit_Cards::Lookup& accountLookup()
{
    static frm_LIST_Credit_Cards::Lookup l;
    return l;
}

frm_LIST_Credit_Cards::Lookup& cardLookup()
{
    static frm_LIST_Credit_Cards::Lookup l;
    return l;
}

RecordForm::Config creditCardsConfig()
{
    RecordForm::Config c;
    c.formName = QStringLiteral("frm_LIST_Credit_Cards");
    c.caption = QStringLiteral("Maintain Company Credit Cards");
    c.variant = RecordForm::Variant::Full;
    // The five columns of the window, and the card's key to write it back by.
    c.source = QStringLiteral("SELECT [LIST CC Name], [LIST CC Cardholder], [LIST CC Card No], [LIST CC Exp Date], "
                              "[LIST Account Number], [LIST CC ID] FROM [LIST Credit Cards] ORDER BY [LIST CC ID]");
    c.updateTable = QStringLiteral("LIST Credit Cards");
    // The first value of each entry is the index used by txtFields and placeBeside, not its
    // position: the card type is listed first but is box 4, and the account is listed last but is
    // box 0. The key column has no box.
    c.boxes = {{4, QStringLiteral("LIST CC Name"), QStringLiteral("Credit Card Type")},
               {1, QStringLiteral("LIST CC Cardholder"), QStringLiteral("Name on Credit Card")},
               {2, kCardNo, QStringLiteral("Credit Card Number")},
               {3, QStringLiteral("LIST CC Exp Date"), QStringLiteral("Expiration Date"), DisplayFormat::shortDate()},
               {0, QStringLiteral("LIST Account Number"), QStringLiteral("GL Account Number")}};
    c.maxLengthFromColumns = true;
    c.displayName = QStringLiteral("Credit Card");
    c.checklistColumn = QStringLiteral("Credit Cards Used");
    c.focusKeyOnAdd = false;
    c.deleteQuestion = {QStringLiteral("Are you sure that you want delete current record ?"), QString()};
    return c;
}

} // namespace

frm_LIST_Credit_Cards::frm_LIST_Credit_Cards(QWidget* parent) : RecordForm(creditCardsConfig(), parent)
{
    auto pictureButton = [this](const QString& name, QStyle::StandardPixmap icon) {
        auto* b = new QPushButton(this);
        b->setObjectName(name);
        b->setIcon(style()->standardIcon(icon));
        // Keeps Enter from pressing a picture button when the window is a dialog.
        b->setAutoDefault(false);
        b->setFixedWidth(28);
        return b;
    };
    btCCardType = pictureButton(QStringLiteral("btCCardType"), QStyle::SP_FileDialogContentsView);
    cmdDate = pictureButton(QStringLiteral("cmdDate"), QStyle::SP_FileDialogInfoView);
    btCCardAcc = pictureButton(QStringLiteral("btCCardAcc"), QStyle::SP_FileDialogContentsView);
    btCCardAcc->setToolTip(QStringLiteral("Find and open account lookup form"));
    placeBeside(4, btCCardType);
    placeBeside(3, cmdDate);
    placeBeside(0, btCCardAcc);
    // Created before the textChanged connection below, whose handler writes into this label
    // without testing it.
    accountName_ = new QLabel(this);
    accountName_->setObjectName(QStringLiteral("lblLabels(27)"));
    placeUnder(0, accountName_);
    connect(btCCardAcc, &QPushButton::clicked, this, [this] { btCCardAcc_Click(); });
    connect(btCCardType, &QPushButton::clicked, this, [this] { btCCardType_Click(); });
    connect(cmdDate, &QPushButton::clicked, this, [this] { cmdDate_Click(); });

    // The account's name follows every change of the account box: typing, a move, a lookup.
    connect(static_cast<QLineEdit*>(txtFields(0)), &QLineEdit::textChanged, this,
            [this](const QString& text) { accountName_->setText(Get_NameGL(text)); });
    KeyFilters::install(txtFields(2), QStringLiteral("0123456789.-() /"));
    updateLookupButtons();
}

// Windows already open are not told of the change; their buttons follow at the next
// updateLookupButtons, after an add toggle or a save. Installing an empty function turns the
// lookup off.
void frm_LIST_Credit_Cards::setAccountLookup(Lookup lookup)
{
    accountLookup() = std::move(lookup);
}

void frm_LIST_Credit_Cards::setCardLookup(Lookup lookup)
{
    cardLookup() = std::move(lookup);
}

void frm_LIST_Credit_Cards::beforeOpen()
{
    // The chart is read once per load, so typing in the account box costs no query.
    accountCache_.clear();
    QSqlQuery q = connection().query(QStringLiteral("SELECT [GL COA Account No], [GL COA Account Name] FROM [GL Chart Of Accounts]"));
    int count = 0;
    while (q.next()) {
        const QString number = q.value(0).toString();
        // The first row wins if a number occurs twice. The count below still includes the second,
        // which does no harm because it is only compared with 0.
        if (!accountCache_.contains(number))
            accountCache_.insert(number, q.value(1).toString());
        ++count;
    }
    accountCount_ = count;
}

QString frm_LIST_Credit_Cards::Get_NameGL(const QString& accountNumber) const
{
    // The count is also 0 before the first load and after unloading, so the result is then empty
    // rather than the single blank of an unknown number.
    if (accountCount_ == 0)
        return {};
    // The match is on the whole key: while 1000 is being typed, 1, 10 and 100 give the blank
    // unless they are accounts themselves.
    const auto it = accountCache_.constFind(accountNumber);
    return it == accountCache_.cend() ? QStringLiteral(" ") : *it;
}

void frm_LIST_Credit_Cards::updateLookupButtons()
{
    btCCardAcc->setEnabled(bool(accountLookup()));
    // The card lookup moves the recordset to another row, so it is barred during an add; the
    // account lookup only fills a box and stays available.
    btCCardType->setEnabled(bool(cardLookup()) && !isAdding());
}

void frm_LIST_Credit_Cards::afterAddToggle()
{
    updateLookupButtons();
}

// A save may have changed isAdding(), on which the card button depends.
void frm_LIST_Credit_Cards::afterSave()
{
    updateLookupButtons();
}

void frm_LIST_Credit_Cards::willChangeRecord(Recordset::Change change, bool*)
{
    // Whatever was typed, only the last four digits of the number reach the database.
    Recordset* rs = adoPrimaryRS();
    // Masking is tied to updates, so moves and other changes pass untouched, and without a current
    // row there is no number to read. The cancel argument is left alone: this step never stops a
    // save.
    if (change != Recordset::Change::Update || !rs || !rs->hasCurrent())
        return;
    const QString number = rs->text(kCardNo);
    const QString kept = CardNumber::masked(number);
    // A number that masking leaves as it is does not get set again.
    if (kept != number)
        rs->setValue(kCardNo, kept);
}

void frm_LIST_Credit_Cards::unloading()
{
    // Cache and count are reset together, since Get_NameGL takes a count of 0 to mean that there
    // is nothing to search.
    accountCache_.clear();
    accountCount_ = 0;
}

void frm_LIST_Credit_Cards::btCCardAcc_Click()
{
    // An empty function tests false, so without an installed lookup the call is skipped. Focus
    // goes on to the card type box in either case.
    if (const Lookup& lookup = accountLookup())
        lookup(*this);
    if (QWidget* w = txtFields(4))
        w->setFocus();
}

void frm_LIST_Credit_Cards::btCCardType_Click()
{
    if (const Lookup& lookup = cardLookup())
        lookup(*this);
}

void frm_LIST_Credit_Cards::cmdDate_Click()
{
    // The calendar writes the picked day as "MM/dd/yyyy" into txtFields(3) (its caller code 1649).
    Menu_Calendar::PickFor(1649);
    // The date box gets the focus once PickFor returns, whether or not a day was picked.
    if (QWidget* w = txtFields(3))
        w->setFocus();
}
