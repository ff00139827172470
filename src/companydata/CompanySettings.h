// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/db/Money.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <map>
#include <optional>

class Database;

// The company settings record: the one row of [SYS Company]. This is the one place that knows its column
// names; windows bind to them through these constants and routines read the values through the typed
// accessors. Nothing is kept between calls: read() takes a fresh copy of the row each time, so a setting
// saved by a window is seen by the next read.
class CompanySettings {
public:
    static const QString& Table(); // "SYS Company"

    // Column names, without brackets.
    struct Col {
        // Identity
        static const QString ID, CompanyName, Address1, Address2, City, State, Postal, Country, Phone, Fax, FontName, Notes, DepartmentYN,
            UseDepartmentsYN, UsePasswordsYN, ShowTipsYN;
        // Purchasing accounts, lists and payables aging
        static const QString PurchaseNumber, PurchaseAPAcct, PurchaseInventoryAcct, PurchaseCashAcct, PurchasePrePaidAcct,
            PurchaseFreightAcct, PurchaseDiscountAcct, PurchaseMiscAcct, PurchaseWriteOffAcct, PurchasePaymentTerms, PurchasePaymentMethods,
            PurchaseShippingMethod, PurchasePeriod1, PurchasePeriod2, PurchasePeriod3, PurchaseAgeInvoicesBy;
        // Sales accounts, lists, account default and receivables aging
        static const QString SalesNumber, SalesARAcct, SalesCashAcct, SalesCOGSAcct, SalesDiscountAcct, SalesFreightAcct,
            SalesInventoryAcct, SalesMiscAcct, SalesSalesAcct, SalesReturnAcct, SalesWriteOffAcct, SalesPaymentTerms, SalesShippingMethod,
            SalesAcctDefault, SalesSalesTax, SalesPeriod1, SalesPeriod2, SalesPeriod3, SalesAgeInvoicesBy;
        // Finance charges
        static const QString FinanceChargesYN, InterestYN, MonthlyCharge, MinimumBalance, MinimumFinanceCharge, FinanceChargeAcct;
        // Inventory
        static const QString InventoryAdjustmentNumber, InventoryProductionNumber, InventoryCostDigits, InventoryQtyDigits,
            ItemsPerTransaction, InventoryCostMethodLastYN;
        // Ledger settings and periods (edited by the ledger windows)
        static const QString PostToGL, GLPostByDate, FiscalYear, FiscalStartDate, FiscalEndDate, FiscalDistType, GLNumber, LedgerColor,
            POForm;
        // Bank settings (edited by the bank setup window)
        static const QString BankInterestEarnedAcct, BankServiceChargesAcct, BankOtherChargesAcct, BankMiscDepositAcct,
            BankMiscWithdrawlAcct, AnnualCharge;
        // "SYS COM P<n> Date" and "SYS COM P<n> Closed", n = 1 to 13.
        static QString PeriodDate(int n);
        static QString PeriodClosed(int n);
    };

    // Every column of the row, in stored order.
    static const QStringList& Columns();
    // The columns each setup window binds.
    static const QStringList& IdentityColumns();   // the 16 of the company window, in its order
    static const QStringList& PurchasingColumns(); // purchasing accounts, lists and aging
    static const QStringList& InventoryColumns();

    // Age codes and where sales posting takes the sales account.
    enum class AgeBy { Unset = 0, InvoiceDate = 1, DueDate = 2 };
    enum class SalesAccountFrom { Unset = 0, Customer = 1, Item = 2 };

    // The row (the lowest company ID); nothing when the table is empty. Throws DbError.
    static std::optional<CompanySettings> read(Database& db);
    // The row, or an empty record (every accessor answers its empty value) when there is none.
    static CompanySettings readOrEmpty(Database& db);
    // Writes one column of the row, adding the row when the table has none. `column` must be one of
    // Columns() (anything else throws DbError InvalidName); the value is bound.
    static void write(Database& db, const QString& column, const QVariant& value);

    bool isEmpty() const { return values_.empty(); }
    // The raw value of a column (case-insensitive name); invalid when absent.
    QVariant value(const QString& column) const;
    // A text column, trimmed of the single space older saves stored for an empty box.
    QString text(const QString& column) const;
    bool flag(const QString& column) const;
    int integer(const QString& column, int whenEmpty = 0) const;
    double number(const QString& column, double whenEmpty = 0.0) const;
    Money money(const QString& column) const;
    QDate date(const QString& column) const;

    // Identity
    QString companyName() const { return text(Col::CompanyName); }
    QString fax() const { return text(Col::Fax); }
    // Stored only; nothing in the program asks for a password.
    bool usePasswords() const { return flag(Col::UsePasswordsYN); }

    // Purchasing
    QString purchaseAPAcct() const { return text(Col::PurchaseAPAcct); }
    QString purchaseInventoryAcct() const { return text(Col::PurchaseInventoryAcct); }
    QString purchaseFreightAcct() const { return text(Col::PurchaseFreightAcct); }
    QString purchaseDiscountAcct() const { return text(Col::PurchaseDiscountAcct); }
    QString purchaseMiscAcct() const { return text(Col::PurchaseMiscAcct); }
    QString purchaseWriteOffAcct() const { return text(Col::PurchaseWriteOffAcct); }
    QString purchasePaymentTerms() const { return text(Col::PurchasePaymentTerms); }
    QString purchasePaymentMethod() const { return text(Col::PurchasePaymentMethods); }
    QString purchaseShippingMethod() const { return text(Col::PurchaseShippingMethod); }
    // Last day of payables aging period n (1 to 3), in days.
    int purchasePeriod(int n) const;
    AgeBy purchaseAgeBy() const;

    // Sales
    QString salesARAcct() const { return text(Col::SalesARAcct); }
    QString salesCOGSAcct() const { return text(Col::SalesCOGSAcct); }
    QString salesDiscountAcct() const { return text(Col::SalesDiscountAcct); }
    QString salesFreightAcct() const { return text(Col::SalesFreightAcct); }
    QString salesInventoryAcct() const { return text(Col::SalesInventoryAcct); }
    QString salesMiscAcct() const { return text(Col::SalesMiscAcct); }
    QString salesSalesAcct() const { return text(Col::SalesSalesAcct); }
    QString salesReturnAcct() const { return text(Col::SalesReturnAcct); }
    QString salesWriteOffAcct() const { return text(Col::SalesWriteOffAcct); }
    // The tax group of a document that carries sales tax but names no group.
    QString salesSalesTax() const { return text(Col::SalesSalesTax); }
    SalesAccountFrom salesAccountFrom() const;
    int salesPeriod(int n) const;
    // Receivables age by invoice date unless the code says due date (an empty code is invoice date).
    AgeBy salesAgeBy() const;

    // Finance charges
    bool useFinanceCharges() const { return flag(Col::FinanceChargesYN); }
    bool chargeInterest() const { return flag(Col::InterestYN); }
    double monthlyChargePercent() const { return number(Col::MonthlyCharge); }
    Money minimumBalance() const { return money(Col::MinimumBalance); }
    Money minimumFinanceCharge() const { return money(Col::MinimumFinanceCharge); }
    QString financeChargeAcct() const { return text(Col::FinanceChargeAcct); }

    // Inventory
    bool lastInFirstOut() const { return flag(Col::InventoryCostMethodLastYN); }
    // The decimals a quantity of every document of the company takes (Inventory Quantity Digits): whole
    // units when the setting is empty, at most four (what a cost of a quantity keeps).
    int quantityDecimals() const;

    // Ledger and bank
    int glPostByDate() const { return integer(Col::GLPostByDate); }
    QDate fiscalStartDate() const { return date(Col::FiscalStartDate); }

private:
    // Keyed by lower-case column name (the server folds names).
    std::map<QString, QVariant> values_;
};
