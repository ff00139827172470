// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "lookups/PickList.h"

class Recordset;

// One pick list for four lists, set up by the opener's form name: journal entries and bank transactions
// (the opener's recordset moves to the chosen entry), payroll items and employees (the chosen key goes
// into a box of the opener). LookupGLOpeners holds what each opener passes and receives.
class frm_LookupGL : public PickList {
    Q_OBJECT
public:
    explicit frm_LookupGL(QWidget* parent = nullptr);

    // The entry lookups: opener name, column prefix of the sort choices, table and list statement.
    void OpenLookupForm(const QString& Name, const QString& fl0, const QString& tlb, const QString& st);
    // The payroll-item lookup: its sort choices are bare column names.
    void OpenLookupForm1(const QString& Name, const QString& tlb, const QString& st);
    // The employee lookups.
    void OpenLookupForm2(const QString& Name, const QString& fl0, const QString& tlb, const QString& st);
    QString openerName() const { return name_; }

    // The whole caller sequence for an opener known to LookupGLOpeners; the entry openers pass the
    // recordset their boxes show. True when something was written or the recordset moved.
    static bool lookup(QWidget* opener, Recordset* openerRecordset = nullptr);

private:
    void configureFor(const QString& Name, const QString& fl0, const QString& tlb, const QString& st);

    QString name_;
};
