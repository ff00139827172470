// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "common/RecordForm.h"

#include <QHash>
#include <QList>
#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;

// What the customer and vendor record windows share: the choice lists filled from their tables, each
// with its refresh button; the buttons that open the party's other windows, off while a new party is
// typed; Update's refusal of a blank ID and its move to the party just added; and Delete's checks, its
// refusal of a party still named elsewhere and its move to a neighbour.
class PartyRecordForm : public RecordForm {
    Q_OBJECT
public:
    // One choice list: `cbfields(<index>)`, its caption `lblLabels(<labelIndex>)` and `btcbRefresh(<index>)`.
    struct ChoiceList {
        int index;
        int labelIndex;
        const char* caption;
        const char* sql;
        const char* refreshTip;
        const char* field;
    };

    // The party's own routines.
    struct Party {
        QString deleteQuestion;
        // Deletes the party unless documents or payments still name it (the test and the delete one
        // transaction); answers why it may not go, or nothing.
        std::function<std::optional<QString>(Database&, const QString& id)> deleteParty;
        // Makes the record with this key current.
        std::function<bool(Recordset&, const QString& keyField, const QVariant& key)> moveToKey;
    };

    PartyRecordForm(Config config, Party party, QWidget* parent = nullptr);

    QComboBox* cbfields(int index) const;
    virtual void btcbRefresh_Click(int index) = 0;
    // Update and Delete are the window's own.
    virtual void Update_Click() = 0;
    void Delete_Click();

protected:
    // Makes a choice list's caption, list and refresh button; the window places them.
    void addChoiceList(const ChoiceList& list);
    // Fills one list from its table (0: every list); a table the company lacks leaves it empty.
    void fillChoiceList(int index);
    // Fills every list without a message each; answers one note naming the lists that have nothing to
    // choose from and where their entries are made (empty when none).
    QString fillChoiceListsNoting();
    void bindChoiceLists();
    QLabel* listLabel(int index) const { return listLabels_.value(index); }
    QPushButton* refreshButton(int index) const { return refresh_.value(index); }

    // A button that opens another window for the party shown: on only while one is shown.
    void addPartyButton(QPushButton* b) { partyButtons_ << b; }
    // A button that is on while a party is shown or a new one typed.
    void addEditButton(QPushButton* b) { editButtons_ << b; }
    void setPartyButtons(bool enabled);
    // The ID box is typed in only while adding; the buttons follow.
    void afterAddToggle() override;

    // Update's first checks: the list open, an ID typed (else says so), something to store. The ID, or nothing.
    std::optional<QString> updatableId();
    // After a stored Update: a new party is gone to by its ID, and the buttons follow.
    void afterUpdate(bool added, const QString& id);

    // The last party went.
    virtual void afterLastDeleted() = 0;

private:
    Party party_;
    QList<ChoiceList> lists_;
    QHash<int, QComboBox*> cb_;
    QHash<int, QLabel*> listLabels_;
    QHash<int, QPushButton*> refresh_;
    QList<QPushButton*> partyButtons_;
    QList<QPushButton*> editButtons_;
};
