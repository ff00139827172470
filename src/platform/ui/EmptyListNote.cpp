// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/EmptyListNote.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QLineEdit>

namespace EmptyListNote {

namespace {

// Lives as a child of its box; follows the box's list as it is filled and emptied.
class Note : public QObject {
public:
    Note(QComboBox* combo, const QString& note, const QString& why)
        : QObject(combo), combo_(combo), toolTip_(combo->toolTip()), placeholder_(note), why_(why)
    {
        setObjectName(QStringLiteral("emptyListNote"));
        QAbstractItemModel* model = combo->model();
        for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
            connect(model, signal, this, &Note::update);
        connect(model, &QAbstractItemModel::modelReset, this, &Note::update);
        update();
    }

private:
    void update()
    {
        // A tip the window set on the box since is the one to give back once the list has entries.
        if (combo_->toolTip() != why_)
            toolTip_ = combo_->toolTip();
        const bool empty = combo_->count() == 0;
        const QString text = empty ? placeholder_ : QString();
        if (QLineEdit* edit = combo_->lineEdit())
            edit->setPlaceholderText(text);
        else
            combo_->setPlaceholderText(text);
        combo_->setToolTip(empty ? why_ : toolTip_);
    }

    QComboBox* combo_;
    QString toolTip_;
    QString placeholder_;
    QString why_;
};

} // namespace

void watch(QComboBox* combo, const QString& note, const QString& toolTip)
{
    if (!combo || combo->findChild<Note*>(QStringLiteral("emptyListNote"), Qt::FindDirectChildrenOnly))
        return;
    new Note(combo, note, toolTip);
}

} // namespace EmptyListNote
