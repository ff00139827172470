// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "lookups/PickList.h"

// The sales document finder: the documents of one type of [AR Sales] or [AR Order] by their customer,
// sorted by a chosen column and searched by it. The choice is handed back as the chosen document's key;
// the opener moves to it.
class frm_AR_CustomerID : public PickList {
    Q_OBJECT
public:
    explicit frm_AR_CustomerID(QWidget* parent = nullptr);

    // Num 0: an [AR Order] list (grdDataGrid(0) columns), 1: an [AR Sales] list; the table, the column
    // prefix ("AR SALE", "AR ORDER") and the type listed. Names come from the openers' fixed lists.
    void OpenVendor(int Num, const QString& tbl, const QString& field, const QString& DocType);
    QString keyField() const { return key_; }

    static std::optional<QVariant> choose(int Num, const QString& tbl, const QString& field, const QString& DocType);

private:
    QString key_;
};
