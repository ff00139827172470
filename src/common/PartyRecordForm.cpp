// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/PartyRecordForm.h"

#include "common/DocumentForm.h"
#include "common/Primary_FunctionForms.h"
#include "common/SetupControls.h"
#include "companydata/ListPlaces.h"
#include "platform/db/DbError.h"
#include "platform/ui/Messages.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

// Runs the record window shared by two kinds of party: it builds the choice lists, switches the
// buttons between adding and browsing, and carries out Delete. A subclass registers its lists with
// addChoiceList, and filling and binding then walk that same collection, so a list added after
// either call is left out of it. Its Update_Click can call updatableId before storing and
// afterUpdate once stored, which ends in afterAddToggle so that the buttons match the recordset
// again. What differs between parties comes in through the Party functions, while database errors
// raised in filling, moving or deleting are caught here and shown.
PartyRecordForm::PartyRecordForm(Config config, Party party, QWidget* parent)
    : RecordForm(std::move(config), parent), party_(std::move(party))
{
    disconnect(cmdUpdate, &QPushButton::clicked, this, nullptr);
    disconnect(cmdDelete, &QPushButton::clicked, this, nullptr);
    connect(cmdUpdate, &QPushButton::clicked, this, [this] { Update_Click(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { Delete_Click(); });
}

QComboBox* PartyRecordForm::cbfields(int index) const
{
    // An index no list was added under gives a null pointer.
    return cb_.value(index);
}

void PartyRecordForm::addChoiceList(const ChoiceList& l)
{
    lists_ << l;
    listLabels_[l.index] = SetupControls::label(this, QStringLiteral("lblLabels(%1)").arg(l.labelIndex), QString::fromLatin1(l.caption));
    cb_[l.index] = SetupControls::choiceList(this, QStringLiteral("cbfields(%1)").arg(l.index));
    // The list is known by its caption, as the boxes are.
    listLabels_[l.index]->setBuddy(cb_[l.index]);
    QPushButton* r = SetupControls::pictureButton(this, QStringLiteral("btcbRefresh(%1)").arg(l.index));
    r->setToolTip(QString::fromLatin1(l.refreshTip));
    r->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    refresh_[l.index] = r;
    // The index is copied because the lambda outlives this call, while l refers to the caller's
    // object.
    const int index = l.index;
    connect(r, &QPushButton::clicked, this, [this, index] { btcbRefresh_Click(index); });
}

void PartyRecordForm::fillChoiceList(int index)
{
    for (const ChoiceList& l : std::as_const(lists_)) {
        // 0 stands for every list, so a list numbered 0 could not be refreshed alone.
        if (index != 0 && l.index != index)
            continue;
        // The try sits inside the loop so that one failing list does not keep the later ones from
        // being filled.
        try {
            Primary_Function::FillComboFromSql(cb_[l.index], listLabels_[l.index], QString::fromLatin1(l.sql));
        } catch (const DbError& e) {
            // A list whose table the company does not have yet stays empty.
            Messages::show(e.text());
        }
    }
}

QString PartyRecordForm::fillChoiceListsNoting()
{
    QStringList empty;
    QStringList places;
    for (const ChoiceList& l : std::as_const(lists_)) {
        try {
            // A true answer means the list has something to choose from; only the others go into
            // the note.
            if (Primary_Function::FillComboQuietly(cb_[l.index], QString::fromLatin1(l.sql)))
                continue;
        } catch (const DbError& e) {
            // A list whose table the company does not have yet stays empty.
            Messages::show(e.text());
            // The error has just been shown, so this list is not named again in the note as one
            // without data.
            continue;
        }
        const QString caption = QString::fromLatin1(l.caption);
        empty << caption;
        // The table is taken from the list's own SQL, so the place named follows the query. Each
        // empty list gives one line: its caption, a colon, the place and a full stop.
        places << caption + QStringLiteral(": ") + ListPlaces::madeIn(ListPlaces::of(ListPlaces::tableOf(QString::fromLatin1(l.sql))))
                      + QLatin1Char('.');
    }
    if (empty.isEmpty())
        return {};
    return DocumentForm::namingEmptyBoxes(QStringLiteral("There is no data for "), empty) + QStringLiteral(".\n")
           + places.join(QLatin1Char('\n'));
}

void PartyRecordForm::bindChoiceLists()
{
    for (const ChoiceList& l : std::as_const(lists_))
        binder().bind(cb_[l.index], QString::fromLatin1(l.field));
}

void PartyRecordForm::setPartyButtons(bool enabled)
{
    for (QPushButton* b : std::as_const(partyButtons_))
        b->setEnabled(enabled);
}

void PartyRecordForm::afterAddToggle()
{
    const bool adding = isAdding();
    binder().setReadOnly(txtFields(0), !adding);
    // A missing recordset counts as an empty one, so the buttons below go off in both cases.
    const bool any = adoPrimaryRS() && adoPrimaryRS()->recordCount() > 0;
    if (adding) {
        cmdUpdate->setEnabled(true);
        for (QPushButton* b : std::as_const(editButtons_))
            b->setEnabled(true);
        // A party still being typed has no stored record for the other windows to open on.
        setPartyButtons(false);
        setNavigationEnabled(false);
    } else {
        for (QPushButton* b : {cmdUpdate, cmdDelete, cmdRefresh})
            b->setEnabled(any);
        for (QPushButton* b : std::as_const(editButtons_))
            b->setEnabled(any);
        setPartyButtons(any);
        setNavigationEnabled(any);
    }
}

std::optional<QString> PartyRecordForm::updatableId()
{
    Recordset* rs = adoPrimaryRS();
    if (!rs || !rs->isOpen())
        return std::nullopt;
    const QString id = boxText(0);
    // Trimming serves only this test, so an ID of blanks is refused; the ID handed back keeps its
    // text as typed.
    if (id.trimmed().isEmpty()) {
        Messages::show(QStringLiteral("Cannot insert empty row / fill %1 ID!!!").arg(config().displayName),
                       QStringLiteral("Wendrel Team Information!"), Messages::Icon::Information, Messages::Buttons::Ok, this);
        return std::nullopt;
    }
    // With no records and no add begun there is no row for the boxes to be written to.
    if (rs->recordCount() == 0 && rs->editMode() != Recordset::EditMode::Add)
        return std::nullopt;
    return id;
}

void PartyRecordForm::afterUpdate(bool added, const QString& id)
{
    if (added) {
        // The view's order need not put the new party last: go to it by its ID.
        try {
            party_.moveToKey(*adoPrimaryRS(), config().keyFields.first(), id);
        } catch (const DbError& e) {
            showError(e.text());
        }
    }
    // This stands outside the try, so the buttons are brought up to date even when the move to the
    // new party failed.
    afterAddToggle();
}

// Asks first, then refuses while an edit is pending or no row is current, and only then calls
// deleteParty. Afterwards the recordset is read again and a neighbouring row made current.
void PartyRecordForm::Delete_Click()
{
    Recordset* rs = adoPrimaryRS();
    if (!rs || !rs->isOpen() || rs->recordCount() == 0)
        return;
    if (Messages::show(party_.deleteQuestion, {}, Messages::Icon::Question, Messages::Buttons::YesNo, this) != Messages::Answer::Yes)
        return;
    if (rs->editMode() != Recordset::EditMode::None) {
        Messages::show(QStringLiteral("Must update or refresh record before deleting."), QStringLiteral("Delete Error."),
                       Messages::Icon::Critical, Messages::Buttons::Ok, this);
        return;
    }
    if (!rs->hasCurrent())
        return;
    // The key comes from the current record rather than from the ID box, so what is deleted is the
    // stored party.
    const QString id = rs->text(config().keyFields.first());
    try {
        // Taken before the delete, since the requery below loses the place.
        const int position = rs->absolutePosition();
        if (const auto refusal = party_.deleteParty(connection(), id)) {
            Messages::show(*refusal, QStringLiteral("Delete Error."), Messages::Icon::Critical, Messages::Buttons::Ok, this);
            return;
        }
        rs->requery();
        // Without rows there is no position to go to, so the subclass decides what the window
        // shows.
        if (rs->recordCount() == 0) {
            afterLastDeleted();
            return;
        }
        // The row after the deleted one moves up into its position. Deleting row 3 of 5 gives
        // min(3, 4) = 3, the former row 4; deleting row 5 of 5 gives min(5, 4) = 4, the new last
        // row.
        rs->setAbsolutePosition(std::min(position, rs->recordCount()));
        // The saved bookmark is renewed so that a later return to it lands on the neighbour, not
        // on the deleted row.
        setSavedBookmark(rs->bookmark());
    } catch (const DbError& e) {
        showError(e.text());
    }
}
