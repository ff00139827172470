// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "common/RecordForm.h"

#include <QStringList>

class QCheckBox;
class QLabel;
class QPushButton;

// The setup checklist: the 17 flags of [SYS Setup] as check boxes, each with a button that opens the
// module's window (through the module's menu item). It reads the flags again whenever it is activated
// and writes nothing.
class frm_SYS_Setup_Checklist : public RecordForm {
    Q_OBJECT
public:
    explicit frm_SYS_Setup_Checklist(QWidget* parent = nullptr);

    // The checklist's items in the order of their check boxes: column, caption, the menu items opened.
    struct Item {
        QString column;
        QString caption;
        QStringList menuItems;
    };
    static const QList<Item>& Items();

    // What a first invoice and a first pay run need beyond the flags, read from the data itself: each
    // with the question whether it is there and the menu item of the window where it is set.
    struct Need {
        QString caption;
        QString countSql; // more than 0: there
        QString menuItem;
        bool forTheYear = false; // countSql takes today's year as its one parameter
        QString missingSql = {}; // when not there: the IDs of the rows that lack it, shown after "Missing:"
    };
    static const QList<Need>& Needs();
    // Whether each need is met, as last read.
    QList<bool> needsMet() const { return met_; }
    QLabel* lblNeed(int index) const;
    QPushButton* cmdNeed(int index) const;

    QCheckBox* chkFields(int index) const;
    QPushButton* cmdCheckList(int index) const;
    void cmdCheckList_Click(int index);

public slots:
    void showStored();

protected:
    void beforeOpen() override;
    void afterLoad() override;
    bool event(QEvent* e) override;

private:
    void refreshNeeds();

    QList<QLabel*> needStates_;
    QList<QPushButton*> needButtons_;
    QList<bool> met_;
    QList<QCheckBox*> checks_;
    QList<QPushButton*> buttons_;
};
