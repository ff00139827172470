// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "lookups/PickList.h"

#include <optional>

class QLineEdit;
class QPushButton;

// "Enter the proper invoice number": the posted documents of one purchase kind by their Order Document;
// the user picks one, types the vendor's number and presses Enter, and the document is renamed through
// VendorInvoiceRename (its ledger entry, its credit or refund records and its vendor invoice number, all
// or nothing). A refusal keeps the dialog open; a rename closes it.
class frm_ProperInvoiceNumber : public PickList {
    Q_OBJECT
public:
    explicit frm_ProperInvoiceNumber(QWidget* parent = nullptr);

    // The opener's sequence: the list of the kind's posted documents shown modally over the opener; the
    // renamed document's [AP PO Document No], or nothing when none was renamed.
    static std::optional<int> OpenForm(QWidget* opener, const QString& DocType, const QString& TNumber);

    void cmdEnter_Click();

protected:
    void done(int result) override;

private:
    void configure(const QString& DocType, const QString& TNumber);

    QLineEdit* txtProperNumber = nullptr;
    QPushButton* cmdEnter = nullptr;
    QString ledgerPrefix_;
    // The number the last Enter took ("0" until then): a double-click on a row assigns it.
    QString properNumber_;
    std::optional<int> renamed_;
    std::optional<int>* sink_ = nullptr; // the opener's answer while OpenForm runs
};
