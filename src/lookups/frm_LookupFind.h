// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "lookups/PickList.h"

// The document finder of the document windows: the documents of one type, listed and searched by the
// column the opener names (the shown number, the purchase order number, ...), with the party beside it.
// The choice is handed back as the chosen document's key; the opener moves to it.
class frm_LookupFind : public PickList {
    Q_OBJECT
public:
    explicit frm_LookupFind(QWidget* parent = nullptr);

    // Caption, caption of the searched column, the key column, the table, the searched column, the type
    // column and the type listed. Names come from the openers' own fixed lists.
    void OpenFind(const QString& NameForm, const QString& NameCol0, const QString& FldKey, const QString& tbl, const QString& fld,
                  const QString& fldDocType, const QString& DocType);
    QString keyField() const { return key_; }

    // The whole opener sequence: the list shown modally, the chosen document's key or nothing.
    static std::optional<QVariant> choose(const QString& NameForm, const QString& NameCol0, const QString& FldKey, const QString& tbl,
                                          const QString& fld, const QString& fldDocType, const QString& DocType);

private:
    QString key_;
};
