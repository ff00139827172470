// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "lookups/PickList.h"

class Recordset;

// The ledger-account pick list of the document line grids and the item, credit-card, bank, payroll and
// journal-entry windows: three columns of the opener's list. The opener's caller code names the control
// (or grid column) that receives the chosen account (CoaCodes).
class frm_LookupCOA : public PickList {
    Q_OBJECT
public:
    explicit frm_LookupCOA(QWidget* parent = nullptr);

    // Stores the caption, the column captions, the caller code, the three columns shown (the first is
    // searched), the table the finds read and the list statement (used as given, with its ordering).
    void OpenFind(const QString& NameForm, const QString& Col0, const QString& Col1, const QString& Col2, int NCase, const QString& fld1,
                  const QString& fld2, const QString& fld3, const QString& tbl, const QString& str);
    int NCase() const { return nCase_; }

    // The list every opener passes, and the journal entry's (every column of the chart).
    void openStandard(int NCase);

    // The whole caller sequence for an opener: the list, the modal show, and the hand-back into the
    // opener's controls by the code's table entry. True when something was written.
    static bool lookup(QWidget* opener, int code);

private:
    int nCase_ = 0;
};
