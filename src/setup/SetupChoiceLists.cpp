// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "setup/SetupChoiceLists.h"

#include "common/Primary_FunctionForms.h"
#include "common/SetupControls.h"
#include "platform/db/DbError.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

SetupChoiceLists::SetupChoiceLists(const std::vector<List>& lists, std::function<void(const QString&)> showError)
    : showError_(std::move(showError))
{
    // Only the definitions are stored here; the combo and label stay null until build, which must
    // therefore come before the lists are loaded or checked.
    for (const List& l : lists)
        rows_.push_back({l});
}

QGridLayout* SetupChoiceLists::build(QWidget* form, const std::function<void(int)>& onRefresh)
{
    auto* grid = new QGridLayout;
    int row = 0;
    for (Row& r : rows_) {
        r.label = SetupControls::label(form, QStringLiteral("lblLabels(%1)").arg(r.def.label), QString::fromLatin1(r.def.caption));
        r.combo = SetupControls::choiceList(form, QStringLiteral("cbfields(%1)").arg(r.def.index));
        QPushButton* refresh = SetupControls::pictureButton(form, QStringLiteral("btcbRefresh(%1)").arg(r.def.index));
        grid->addWidget(r.label, row, 0);
        grid->addWidget(r.combo, row, 1);
        grid->addWidget(refresh, row, 2);
        const int i = r.def.index;
        // The lambda holds its own copy of onRefresh, as the reference ends with build. With form
        // as context, the connection ends when the form is destroyed.
        QObject::connect(refresh, &QPushButton::clicked, form, [onRefresh, i] { onRefresh(i); });
        ++row;
    }
    return grid;
}

QComboBox* SetupChoiceLists::combo(int index) const
{
    for (const Row& r : rows_)
        if (r.def.index == index)
            return r.combo;
    // An unknown index gives null, which refresh relies on to do nothing.
    return nullptr;
}

void SetupChoiceLists::load(int index)
{
    // 0 means all lists, so a list numbered 0 could not be loaded alone.
    if (index < 0)
        index = 0;
    // The try surrounds the whole loop: the first list that fails is reported, and those after it
    // are not filled.
    try {
        for (const Row& r : rows_)
            if (index == 0 || index == r.def.index)
                Primary_Function::FillComboFromSql(r.combo, r.label, QString::fromLatin1(r.def.sql));
    } catch (const DbError& e) {
        showError_(e.text());
    }
}

void SetupChoiceLists::chooseFirstWhereNone()
{
    for (const Row& r : rows_)
        Primary_Function::ValidateComboText(r.combo);
}

void SetupChoiceLists::refresh(int index)
{
    QComboBox* c = combo(index);
    if (!c)
        return;
    // Reading the list again changes nothing the row holds: the list shows what it showed.
    const QString kept = c->currentText();
    // Must come before load: it silences the combo while its values are replaced and its text put
    // back, so nothing listening takes that for a choice. Signals return to their former state
    // when the function ends.
    const QSignalBlocker quiet(c);
    load(index);
    // Restores the text even if the values just read no longer contain it.
    c->setEditText(kept);
}

// The tests run from left to right and stop at the first that fails. ValidateComboText stands last
// because it can replace the text with the first value, which must not happen to a list that was
// not left or is empty.
void SetupChoiceLists::focusLeft(QObject* watched) const
{
    for (const Row& r : rows_)
        // A list left empty (or with nothing to choose from) is no wrong choice.
        if (watched == r.combo && r.combo->count() > 0 && !r.combo->currentText().isEmpty() && Primary_Function::ComboLeft(r.combo)
            && Primary_Function::ValidateComboText(r.combo))
            Primary_Function::NoSuchSelection(r.combo);
}
