// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "common/DocumentForm.h"
#include "purchasing/VendorDefaults.h"

struct ProductChoice;

// The purchase document windows over [AP Purchase] and [AP Purchase Detail] on the document template:
// the vendor and remit-to blocks, the ship, terms, payment and ordered-by lists, the item line grids,
// the totals, and the kind's own buttons. The purchase order, receiving, voucher, vendor credit memo and
// RMA windows are configurations of it.
class PurchaseDocumentForm : public DocumentForm {
    Q_OBJECT
public:
    enum class Type { Order, Receiving, Voucher, CreditMemo, RMA };
    struct Kind {
        Type type = Type::Order;
        QString formName, caption, emptyName, typeValue;
    };

    explicit PurchaseDocumentForm(const Kind& kind, QWidget* parent = nullptr);

    const Kind& kind() const { return kind_; }
    bool receiving() const { return kind_.type == Type::Receiving; }

    // The header handlers.
    // The vendor pick; the vendor's defaults fill the lists left empty.
    void cmdLookupAdd_Click();
    // Leaving the Vendor ID box: a vendor ID typed there is taken as the list's choice of that vendor.
    void vendorIdLeft();
    // After a vendor was chosen: its defaults follow (all of them for the document's first vendor).
    void vendorChosen(bool firstChoice);
    void cmdAddNewVend_Click();
    void cmdbankAccount_Click();
    void cbPurchase_Click(int index);
    void LoadOrderedBy();
    void SelectComboItem();
    void showOrderedBy(const QString& shown);
    void CalcTotals();
    void txtFields_LostFocus(int index);
    // A new voucher saved under the bare pending number as its Order Document takes the number
    // "VE" + pending number + today's "MMdd" + the key the database gave it.
    void SetVENumber(const QVariant& key);
    // Required before the document posts, in the kind's order, each with its caption (a receiving's or
    // voucher's check date and number only when something is paid).
    bool CheckPostFields();
    bool ValidatePost();

    // The grid's pick lists and the line total.
    void LookupProduct(int row);
    void fillItemLine(int row, const ProductChoice& chosen);
    void LookupAccount(int row);
    // A line's account as it is being stored, typed or picked: one the chart lacks (or a heading), or none on
    // an expense line, is refused with a message and the line keeps what it had; false then.
    bool CheckLineAccount();
    void LookupProject(int row);
    void PickDateReceived(int row);
    void CalcLineTotal(int row);

    // The kind's buttons.
    void cmdConvert_Click();
    void cmdPrint();
    void cmdPost();
    // The vendor's own invoice number for a posted document of the kind (frm_ProperInvoiceNumber).
    void cmdEnterInvoice_Click();

protected:
    void buildKind() override;
    void afterFirstSave(const QVariant& key) override;
    void afterMove() override;
    void computeTotals() override { CalcTotals(); }
    void computeLineTotal(int row) override { CalcLineTotal(row); }
    void lineButton(int row, int column) override;
    void lineCellTyped(int row, int column) override;
    bool takeTypedItem(int row, const QString& typed) override;
    void postShown() override;
    void printShown() override;
    // By vendor, by order document number, by vendor invoice (an RMA's: RMA) number.
    std::optional<QVariant> chooseDocument(const QString& finderButton) override;
    QString moneyText(Money amount) const override;
    bool deleteStored(Database& db, const QVariant& key, QString* why) override;
    std::optional<QString> storeRefusal(Database& db) override;
    bool totalsBehindLines() override;
    bool requiredNow(const QString& control) override;
    void afterLockShown(bool locked) override;
    void writeNewDefaults() override;
    bool beforeFirstSave() override;
    void addingShown(bool adding) override;

private:
    static DocumentConfig makeConfig(const Kind& kind);
    static VendorDefaults::Boxes defaultBoxes(Type type);
    void setLine(int row, const QList<std::pair<int, QVariant>>& cells);

    Kind kind_;
    VendorDefaults vendorDefaults_;
    QString vendorShown_;  // the vendor the boxes were last filled with
    QString dueFromTerms_; // the due date the vendor's terms last gave
};
