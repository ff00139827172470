// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "sales/CustomerDocumentForm.h"
#include "sales/engine/SalesOrders.h"

class QRadioButton;

// What the quote and order windows over [AR Order] share on top of the document template: the customer
// header and its code lists, the line grid with its quantity rules, the tax percent and the totals. The
// quote and order windows are configurations of it; their own buttons (Create Order, Create Invoice and
// the order's two modes) are their handlers.
class OrderDocumentForm : public CustomerDocumentForm {
    Q_OBJECT
public:
    using OrderKind = Sales_Module::OrderKind;

    explicit OrderDocumentForm(OrderKind kind, QWidget* parent = nullptr);

    OrderKind kind() const { return kind_; }

    // The header handlers.
    void cbPurchase_Click(int index) override;
    void CalcSalesTaxPercent();
    void CalcTotals();

    // The grid.
    void fillProductLine(int row, const SalesLookups::Product& p) override;
    void CalcLineTotal(int row);
    void QtyEdited(int row, int column);

    // Grid column numbers of this kind.
    int qtyColumn() const { return 2; }
    int qtyToInvoiceColumn() const { return kind_ == OrderKind::Quote ? 11 : 3; }
    int priceColumn() const { return kind_ == OrderKind::Quote ? 4 : 5; }
    int totalColumn() const { return kind_ == OrderKind::Quote ? 5 : 8; }

    // Whether the required boxes are being checked for Create Invoice, which needs the purchase order too.
    bool creatingInvoice() const { return creatingInvoice_; }

protected:
    // Adds a button to the button bar.
    QPushButton* addBarButton(const QString& name, const QString& caption);
    void refreshTaxPercent() override { CalcSalesTaxPercent(); }
    void buildKind() override;
    void afterUpdate() override;
    void computeTotals() override { CalcTotals(); }
    void computeLineTotal(int row) override { CalcLineTotal(row); }
    void lineCellTyped(int row, int column) override { QtyEdited(row, column); }
    // The purchase order only for Create Invoice; the payment's method and bank account only while money
    // is paid with the order.
    bool requiredNow(const QString& control) override;
    // By customer, by order document number, by purchase order.
    std::optional<QVariant> chooseDocument(const QString& finderButton) override;
    void printShown() override;
    void writeNewDefaults() override;
    void addingShown(bool adding) override;

    bool creatingInvoice_ = false;

private:
    static DocumentConfig makeConfig(OrderKind kind);

    OrderKind kind_;
};
