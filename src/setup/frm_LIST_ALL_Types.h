// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "common/RecordForm.h"

#include <QList>

class QGroupBox;
class QRadioButton;

// One window over five code lists (customer types, item categories, payment methods, shipping methods,
// vendor types), one at a time: an option button per list, the list in use in one bound box as in the
// simple record form. Closing it records the shipping-method and item-category checklist flags.
class frm_LIST_ALL_Types : public RecordForm {
    Q_OBJECT
public:
    explicit frm_LIST_ALL_Types(QWidget* parent = nullptr);

    // Opens the list whose own maintenance window has this name ("frm_LIST_Vendor_Types", exact);
    // any other name does nothing. Loads and shows the window with the first list.
    void ListType(const QString& formName);

    QRadioButton* optType(int index) const;
    bool isListOpen() const { return isListOpen_; }

    void optType_Click(int index);
    void optType_GotFocus(int index);

protected:
    void openSource() override {}
    void unloading() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OpenList(int index);

    QGroupBox* frSelection = nullptr;
    QList<QRadioButton*> options_;
    bool isListOpen_ = false;
};
