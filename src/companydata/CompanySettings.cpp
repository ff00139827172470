// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "companydata/CompanySettings.h"

#include "platform/db/Database.h"
#include "platform/db/DbError.h"

#include <QSqlField>
#include <QSqlRecord>
#include <algorithm>
#include <cmath>

namespace {
// Puts the shared prefix of the company columns in front: "ID" becomes "SYS COM ID". The argument
// must be Latin-1.
QString com(const char* name)
{
    return QStringLiteral("SYS COM ") + QLatin1String(name);
}
} // namespace

const QString& CompanySettings::Table()
{
    static const QString t = QStringLiteral("SYS Company");
    return t;
}

using C = CompanySettings::Col;

// These constants are built while the program starts, in the order written here. Another file's
// static initialiser may run before them, so use the names from within functions, as the lists
// below do.
const QString C::ID = com("ID");
const QString C::CompanyName = com("Company Name");
const QString C::Address1 = com("Address 1");
const QString C::Address2 = com("Address 2");
const QString C::City = com("City");
const QString C::State = com("State");
const QString C::Postal = com("Postal");
const QString C::Country = com("Country");
const QString C::Phone = com("Phone");
const QString C::Fax = com("Fax");
const QString C::FontName = com("Font Name");
const QString C::Notes = com("Notes");
const QString C::DepartmentYN = com("Department YN");
const QString C::UseDepartmentsYN = com("Use Departments YN");
const QString C::UsePasswordsYN = com("Use Passwords YN");
const QString C::ShowTipsYN = com("Show Tips YN");

const QString C::PurchaseNumber = com("Purchase Number");
const QString C::PurchaseAPAcct = com("Purchase AP Acct");
const QString C::PurchaseInventoryAcct = com("Purchase Inventory Acct");
const QString C::PurchaseCashAcct = com("Purchase Cash Acct");
const QString C::PurchasePrePaidAcct = com("Purchase PrePaid Acct");
const QString C::PurchaseFreightAcct = com("Purchase Freight Acct");
const QString C::PurchaseDiscountAcct = com("Purchase Discount Acct");
const QString C::PurchaseMiscAcct = com("Purchase Misc Acct");
const QString C::PurchaseWriteOffAcct = com("Purchase Write Off Acct");
const QString C::PurchasePaymentTerms = com("Purchase Payment Terms");
const QString C::PurchasePaymentMethods = com("Purchase Payment Methods");
const QString C::PurchaseShippingMethod = com("Purchase Shipping Method");
const QString C::PurchasePeriod1 = com("Purchase Period 1");
const QString C::PurchasePeriod2 = com("Purchase Period 2");
const QString C::PurchasePeriod3 = com("Purchase Period 3");
const QString C::PurchaseAgeInvoicesBy = com("Purchase Age Invoices By");

const QString C::SalesNumber = com("Sales Number");
const QString C::SalesARAcct = com("Sales AR Acct");
const QString C::SalesCashAcct = com("Sales Cash Acct");
const QString C::SalesCOGSAcct = com("Sales COGS Acct");
const QString C::SalesDiscountAcct = com("Sales Discount Acct");
const QString C::SalesFreightAcct = com("Sales Freight Acct");
const QString C::SalesInventoryAcct = com("Sales Inventory Acct");
const QString C::SalesMiscAcct = com("Sales Misc Acct");
const QString C::SalesSalesAcct = com("Sales Sales Acct");
const QString C::SalesReturnAcct = com("Sales Return Acct");
const QString C::SalesWriteOffAcct = com("Sales Write Off Acct");
const QString C::SalesPaymentTerms = com("Sales Payment Terms");
const QString C::SalesShippingMethod = com("Sales Shipping Method");
const QString C::SalesAcctDefault = com("Sales Acct Default");
const QString C::SalesSalesTax = com("Sales Sales Tax");
const QString C::SalesPeriod1 = com("Sales Period 1");
const QString C::SalesPeriod2 = com("Sales Period 2");
const QString C::SalesPeriod3 = com("Sales Period 3");
const QString C::SalesAgeInvoicesBy = com("Sales Age Invoices By");

const QString C::FinanceChargesYN = com("Finance Charges YN");
const QString C::InterestYN = com("Interest YN");
const QString C::MonthlyCharge = com("Monthly Charge");
const QString C::MinimumBalance = com("Minimum Balance");
const QString C::MinimumFinanceCharge = com("Minimum Finance Charge");
const QString C::FinanceChargeAcct = com("Finance Charge Acct");

const QString C::InventoryAdjustmentNumber = com("Inventory Adjustment Number");
const QString C::InventoryProductionNumber = com("Inventory Production Number");
const QString C::InventoryCostDigits = com("Inventory Cost Digits");
const QString C::InventoryQtyDigits = com("Inventory Qty Digits");
const QString C::ItemsPerTransaction = com("Items per Transaction");
const QString C::InventoryCostMethodLastYN = com("Inventory Cost Method Last YN");

const QString C::PostToGL = com("Post to GL");
const QString C::GLPostByDate = com("GL Post By Date");
const QString C::FiscalYear = com("Fiscal Year");
const QString C::FiscalStartDate = com("Fiscal Start Date");
const QString C::FiscalEndDate = com("Fiscal End Date");
const QString C::FiscalDistType = com("Fiscal Dist Type");
const QString C::GLNumber = com("GL Number");
const QString C::LedgerColor = com("Ledger Color");
const QString C::POForm = com("PO Form");

const QString C::BankInterestEarnedAcct = com("Bank Interest Earned Acct");
const QString C::BankServiceChargesAcct = com("Bank Service Charges Acct");
const QString C::BankOtherChargesAcct = com("Bank Other Charges Acct");
const QString C::BankMiscDepositAcct = com("Bank Misc Deposit Acct");
const QString C::BankMiscWithdrawlAcct = com("Bank Misc Withdrawl Acct");
const QString C::AnnualCharge = com("Annual Charge");

// n is not checked: PeriodDate(1) is "SYS COM P1 Date", while PeriodDate(14) makes a name that
// Columns() lacks and write() refuses.
QString C::PeriodDate(int n)
{
    return QStringLiteral("SYS COM P%1 Date").arg(n);
}
QString C::PeriodClosed(int n)
{
    return QStringLiteral("SYS COM P%1 Closed").arg(n);
}

// The ID leads this list and the other two window lists, and SettingsConfig() names it as the key
// field; Columns() then has to drop the repeats.
const QStringList& CompanySettings::IdentityColumns()
{
    static const QStringList c{C::ID,         C::CompanyName,      C::Address1,       C::Address2, C::City,         C::State,
                               C::Postal,     C::Country,          C::Phone,          C::Fax,      C::DepartmentYN, C::FontName,
                               C::ShowTipsYN, C::UseDepartmentsYN, C::UsePasswordsYN, C::Notes};
    return c;
}

const QStringList& CompanySettings::PurchasingColumns()
{
    static const QStringList c{C::ID,
                               C::PurchaseNumber,
                               C::PurchaseAPAcct,
                               C::PurchaseInventoryAcct,
                               C::PurchaseCashAcct,
                               C::PurchasePrePaidAcct,
                               C::PurchaseFreightAcct,
                               C::PurchaseDiscountAcct,
                               C::PurchaseMiscAcct,
                               C::PurchaseWriteOffAcct,
                               C::PurchasePaymentTerms,
                               C::PurchasePaymentMethods,
                               C::PurchaseShippingMethod,
                               C::PurchasePeriod1,
                               C::PurchasePeriod2,
                               C::PurchasePeriod3,
                               C::PurchaseAgeInvoicesBy};
    return c;
}

const QStringList& CompanySettings::InventoryColumns()
{
    static const QStringList c{C::ID,
                               C::InventoryAdjustmentNumber,
                               C::InventoryCostDigits,
                               C::InventoryProductionNumber,
                               C::InventoryQtyDigits,
                               C::ItemsPerTransaction,
                               C::InventoryCostMethodLastYN};
    return c;
}

// Joins the window lists with the sales, ledger, period and bank columns. It is also the list of
// names write() accepts, so a new setting left out here can be read but not written through
// write().
const QStringList& CompanySettings::Columns()
{
    static const QStringList c = [] {
        QStringList l = IdentityColumns();
        // Skips the ID, already in from the identity list: 16 identity columns plus 16 of the 17
        // purchasing ones make 32.
        for (const QString& s : PurchasingColumns())
            if (!l.contains(s))
                l << s;
        l << QStringList{C::SalesNumber,         C::SalesARAcct,      C::SalesCashAcct,      C::SalesCOGSAcct,
                         C::SalesDiscountAcct,   C::SalesFreightAcct, C::SalesInventoryAcct, C::SalesMiscAcct,
                         C::SalesSalesAcct,      C::SalesReturnAcct,  C::SalesWriteOffAcct,  C::SalesPaymentTerms,
                         C::SalesShippingMethod, C::SalesAcctDefault, C::SalesSalesTax,      C::SalesPeriod1,
                         C::SalesPeriod2,        C::SalesPeriod3,     C::SalesAgeInvoicesBy, C::FinanceChargesYN,
                         C::InterestYN,          C::MonthlyCharge,    C::MinimumBalance,     C::MinimumFinanceCharge,
                         C::FinanceChargeAcct};
        for (const QString& s : InventoryColumns())
            if (!l.contains(s))
                l << s;
        l << QStringList{C::PostToGL,       C::GLPostByDate, C::FiscalYear,  C::FiscalStartDate, C::FiscalEndDate,
                         C::FiscalDistType, C::GLNumber,     C::LedgerColor, C::POForm};
        // The thirteen dates come first as a block, then the thirteen closed flags; they are not
        // paired by period, so date n and flag n lie 13 places apart.
        for (int n = 1; n <= 13; ++n)
            l << C::PeriodDate(n);
        for (int n = 1; n <= 13; ++n)
            l << C::PeriodClosed(n);
        l << QStringList{C::BankInterestEarnedAcct, C::BankServiceChargesAcct, C::BankOtherChargesAcct,
                         C::BankMiscDepositAcct,    C::BankMiscWithdrawlAcct,  C::AnnualCharge};
        // 104 names in all: those 32, then 25 sales and finance charge, 6 inventory, 9 ledger, 26
        // period and 6 bank columns.
        return l;
    }();
    return c;
}

std::optional<CompanySettings> CompanySettings::read(Database& db)
{
    // Sorting by ID makes the choice steady should the table hold several rows, and picks the row
    // that write() updates.
    const QList<QSqlRecord> rows = db.rows(QStringLiteral("SELECT * FROM [SYS Company] ORDER BY [SYS COM ID] LIMIT 1"));
    if (rows.isEmpty())
        return std::nullopt;
    CompanySettings s;
    const QSqlRecord& r = rows.first();
    // Columns are taken as the query returns them, not from Columns(). A NULL is stored too, so a
    // row of empty settings is still not isEmpty().
    for (int i = 0; i < r.count(); ++i)
        s.values_[r.fieldName(i).toLower()] = r.value(i);
    return s;
}

CompanySettings CompanySettings::readOrEmpty(Database& db)
{
    std::optional<CompanySettings> s = read(db);
    return s ? *s : CompanySettings();
}

void CompanySettings::write(Database& db, const QString& column, const QVariant& value)
{
    // The column name goes into the SQL text, where it cannot be bound, so only listed names get
    // that far. The ID is listed but refused as well: it is the key that finds the row. Letter
    // case is ignored.
    if (!Columns().contains(column, Qt::CaseInsensitive) || column.compare(C::ID, Qt::CaseInsensitive) == 0)
        throw DbError(DbError::Kind::InvalidName, QStringLiteral("\"%1\" is not a company setting.").arg(column));
    const QString quoted = QLatin1Char('[') + column + QLatin1Char(']');
    // MIN over an empty table answers one NULL rather than no row, which leads to the insert
    // below.
    const QVariant id = db.scalar(QStringLiteral("SELECT MIN([SYS COM ID]) FROM [SYS Company]"));
    // The new row gets this one value; its ID is left to the table's own definition. A record read
    // earlier keeps its old values after either branch.
    if (id.isNull())
        db.exec(QStringLiteral("INSERT INTO [SYS Company] (%1) VALUES (?)").arg(quoted), {value});
    else
        db.exec(QStringLiteral("UPDATE [SYS Company] SET %1 = ? WHERE [SYS COM ID] = ?").arg(quoted), {value, id});
}

QVariant CompanySettings::value(const QString& column) const
{
    // Names are lowered here as in read(), so both sides must change together. An absent column
    // gives an invalid variant, and isNull() is true for it as for a stored NULL, so text(),
    // integer() and number() treat both as empty.
    const auto it = values_.find(column.toLower());
    return it == values_.end() ? QVariant() : it->second;
}

QString CompanySettings::text(const QString& column) const
{
    const QVariant v = value(column);
    return v.isNull() ? QString() : v.toString().trimmed();
}

bool CompanySettings::flag(const QString& column) const
{
    return DbValue::toFlag(value(column));
}

int CompanySettings::quantityDecimals() const
{
    // An empty setting gives 0 and "2" gives 2; 2.5 rounds up to 3, 7 is held at 4 and -1 at 0.
    return std::clamp(int(std::lround(number(Col::InventoryQtyDigits))), 0, 4);
}

int CompanySettings::integer(const QString& column, int whenEmpty) const
{
    const QVariant v = value(column);
    bool ok = false;
    // ok stays false for a NULL, so whenEmpty covers three cases: no value, text that is no whole
    // number such as "2.5", and a number too large for int. A stored 0 is returned as 0, not as
    // whenEmpty.
    const int n = v.isNull() ? 0 : v.toString().trimmed().toInt(&ok);
    return ok ? n : whenEmpty;
}

double CompanySettings::number(const QString& column, double whenEmpty) const
{
    const QVariant v = value(column);
    bool ok = false;
    // As in integer(), unreadable text gives whenEmpty. The conversion follows the C locale: "1.5"
    // reads as 1.5, while "1,5" is unreadable whatever the user's regional settings.
    const double d = v.isNull() ? 0.0 : v.toString().trimmed().toDouble(&ok);
    return ok ? d : whenEmpty;
}

Money CompanySettings::money(const QString& column) const
{
    // BIGINT ten-thousandths, read as an integer.
    return Money::fromStored(value(column));
}

QDate CompanySettings::date(const QString& column) const
{
    return DbValue::toDate(value(column));
}

int CompanySettings::purchasePeriod(int n) const
{
    static const QStringList c{C::PurchasePeriod1, C::PurchasePeriod2, C::PurchasePeriod3};
    // Periods count from 1 and the list from 0, so period 2 reads c[1]. The range test guards the
    // index; a number outside 1 to 3 gives 0, the same answer as an empty setting.
    return n >= 1 && n <= 3 ? integer(c[n - 1]) : 0;
}

int CompanySettings::salesPeriod(int n) const
{
    static const QStringList c{C::SalesPeriod1, C::SalesPeriod2, C::SalesPeriod3};
    return n >= 1 && n <= 3 ? integer(c[n - 1]) : 0;
}

namespace {
CompanySettings::AgeBy ageOf(int code)
{
    // Cases are spelled out instead of casting, so a code such as 7 becomes Unset and no value
    // outside the enum gets out. 0, which an empty setting gives, ends there too.
    switch (code) {
    case 1: return CompanySettings::AgeBy::InvoiceDate;
    case 2: return CompanySettings::AgeBy::DueDate;
    default: return CompanySettings::AgeBy::Unset;
    }
}
} // namespace

CompanySettings::AgeBy CompanySettings::purchaseAgeBy() const
{
    // An empty or unknown code stays Unset here, so callers must handle it; salesAgeBy() instead
    // settles on a date.
    return ageOf(integer(C::PurchaseAgeInvoicesBy));
}

CompanySettings::AgeBy CompanySettings::salesAgeBy() const
{
    // ageOf() would answer Unset for an empty code; here 0, 1 and 7 all give InvoiceDate and only
    // 2 gives DueDate.
    return integer(C::SalesAgeInvoicesBy) == 2 ? AgeBy::DueDate : AgeBy::InvoiceDate;
}

CompanySettings::SalesAccountFrom CompanySettings::salesAccountFrom() const
{
    // integer() gives 0 for an empty column, so the default catches it along with codes like 3;
    // callers must be ready for Unset.
    switch (integer(C::SalesAcctDefault)) {
    case 1: return SalesAccountFrom::Customer;
    case 2: return SalesAccountFrom::Item;
    default: return SalesAccountFrom::Unset;
    }
}
