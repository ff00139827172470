// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "lookups/frm_Lookup_Check.h"

#include "lookups/HandBack.h"
#include "platform/db/CompanyDb.h"
#include "platform/db/DbError.h"
#include "platform/db/Money.h"
#include "platform/ui/Forms.h"
#include "platform/ui/RecordsetModel.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSqlRecord>
#include <QTableView>

namespace {

const QString kReceipts = QStringLiteral("frm_AR_Cash_Receipts");
const QString kPayments = QStringLiteral("frm_AP_Cash_Payments");
const QString kVoids = QStringLiteral("frm_Pay_Voids");
// The grid and the opener's amount box both take this text, so a voided check reads the same in
// the list and on the form.
const QString kVoidShown = QStringLiteral("VOID");
// Must stay the place of "Amount" in the column list that OpenForm builds, counted from 0; the
// constructor's shown-text rule tests against it.
constexpr int kAmountColumn = 2;

// The opener's filter values sit in a work table of this connection, so that the list's fixed condition
// names them without a typed value ever becoming part of a statement.
const QString kFilterTable = QStringLiteral("tmpCheckLookupFilter");

// A missing box and an empty box both give an empty string, so callers cannot tell them apart.
QString boxText(QWidget* opener, int index)
{
    if (auto* box = opener->findChild<QLineEdit*>(QStringLiteral("txtFields(%1)").arg(index)))
        return box->text();
    return {};
}

// The payroll voids take the check's number, date and amount, and the employee when none was chosen.
HandBackRoute voidsRoute()
{
    // The route carries just the check number; lookup() writes the date, the amount and the
    // employee itself once the route has been applied.
    HandBackRoute r{0, kVoids, {HandBackTarget::text(QStringLiteral("txtFields(2)"), 0)}, {}, {}, {}};
    return r;
}

} // namespace

// The shown-text rule is installed once and reads name_ whenever a cell is drawn, so it follows
// whichever caller OpenForm was last given.
frm_Lookup_Check::frm_Lookup_Check(QWidget* parent) : PickList(parent)
{
    setObjectName(QStringLiteral("frm_Lookup_Check"));
    // A voided or spoiled check paid nothing: its stored amount would read as money that went out.
    if (auto* grid = findChild<QTableView*>())
        if (auto* model = qobject_cast<RecordsetModel*>(grid->model()))
            model->setShownText([this, model](int row, int column) -> std::optional<QString> {
                Recordset* rs = model->recordset();
                // Returning nullopt leaves the cell to its normal format. Receipts are left out
                // because the void field looked up below belongs to the payments table.
                if (column != kAmountColumn || name_ == kReceipts || !rs)
                    return std::nullopt;
                const int voidField = rs->fieldIndex(QStringLiteral("AP PAY Void"));
                // A negative index means the recordset has no such field; the stored amount is
                // then shown as it is.
                if (voidField < 0 || !rs->valueAt(row, voidField).toBool())
                    return std::nullopt;
                return kVoidShown;
            });
    // An empty name gives the list its payment columns and returns before the filter table is
    // made, so constructing the dialog writes no filter values.
    OpenForm(QString());
    resize(760, 420);
}

// Builds the whole list setup from the caller's name, then stores the filter values in the
// connection's work table. Any name other than the receipts and voids forms is treated as vendor
// payments.
void frm_Lookup_Check::OpenForm(const QString& Name, const QString& key, const QString& employee)
{
    name_ = Name;
    const bool receipts = name_ == kReceipts;
    // Both tables name their fields alike after this prefix, so "Check No" becomes "AR PAY Check
    // No" or "AP PAY Check No".
    const QString p = receipts ? QStringLiteral("AR PAY ") : QStringLiteral("AP PAY ");
    PickListConfig c;
    c.caption = QStringLiteral("Check Lookup");
    // The finder views show the posted and NSF (or void) flags as "Yes" or "No".
    c.table = receipts ? QStringLiteral("qryLookupCheckAR") : QStringLiteral("AP Payment Header");
    c.sortChoices = {QStringLiteral("Check No"), QStringLiteral("Transaction Date")};
    c.columnPrefix = p;
    // What the key means depends on the caller: a customer for receipts, a bank account for
    // payroll voids, a vendor otherwise.
    const QString keyColumn = receipts          ? QStringLiteral("AR PAY Customer No")
                              : name_ == kVoids ? QStringLiteral("AP PAY Bank Account")
                                                : QStringLiteral("AP PAY Vendor No");
    // Lowering both sides makes the match ignore letter case. The subselect has no condition of
    // its own, so the work table must hold exactly the one row inserted below.
    c.filter = QStringLiteral("LOWER([%1]) = LOWER((SELECT [Key] FROM [%2]))").arg(keyColumn, kFilterTable);
    if (name_ == kVoids) {
        c.filter += QStringLiteral(" AND [AP PAY TYPE] = 'Payroll'");
        // Without an employee the list shows the payroll checks of every employee on that bank
        // account.
        if (!employee.isEmpty())
            c.filter += QStringLiteral(" AND LOWER([AP PAY Vendor No]) = LOWER((SELECT [Employee] FROM [%1]))").arg(kFilterTable);
    }
    // The order matters outside this list: kAmountColumn expects the amount at 2, and lookup()
    // reads the employee as text(3).
    c.columns = {pickColumn(QStringLiteral("Check No"), p + QStringLiteral("Check No")),
                 pickColumn(QStringLiteral("Check Date"), p + QStringLiteral("Transaction Date"), DisplayFormat::shortDate()),
                 pickColumn(QStringLiteral("Amount"), p + QStringLiteral("Amount"), DisplayFormat::currency()),
                 pickColumn(QStringLiteral("Employee"), p + (receipts ? QStringLiteral("Customer No") : QStringLiteral("Vendor No"))),
                 pickColumn(QStringLiteral("Posted YN"), p + (receipts ? QStringLiteral("Posted Shown") : QStringLiteral("Posted YN"))),
                 pickColumn(receipts ? QStringLiteral("NSF") : QStringLiteral("Voided"),
                            p + (receipts ? QStringLiteral("NSF Shown") : QStringLiteral("Void")))};
    c.thing = QString();
    c.severalIcon = Messages::Icon::Warning;
    setConfig(c);
    if (Name.isEmpty())
        return;
    try {
        Database& db = CompanyDb::db();
        db.createTempTable(kFilterTable, QStringLiteral("[Key] VARCHAR(50), [Employee] VARCHAR(50)"));
        // Both values are bound as parameters. If this fails, the error is shown and the method
        // still returns normally.
        db.exec(QStringLiteral("INSERT INTO [%1] ([Key], [Employee]) VALUES (?, ?)").arg(kFilterTable), {key, employee});
    } catch (const DbError& e) {
        Messages::show(e.text());
    }
}

const HandBackTable& frm_Lookup_Check::targets()
{
    static const HandBackTable t{
        HandBackRoute::box(0, kReceipts, QStringLiteral("txtFields(5)")),
        HandBackRoute::box(0, kPayments, QStringLiteral("txtFields(5)")),
        voidsRoute(),
    };
    return t;
}

// Takes the form name and filter boxes from the opener, runs the dialog, then lets the route table
// write the check number. Payroll voids go on to the date, amount and employee.
bool frm_Lookup_Check::lookup(QWidget* opener)
{
    const QString name = HandBack::formName(opener);
    // The dialog may be destroyed while choose() is running; the QPointer then turns null, which
    // is why it is tested before close().
    QPointer<frm_Lookup_Check> dialog = Forms::get<frm_Lookup_Check>();
    dialog->OpenForm(name, boxText(opener, 0), name == kVoids ? boxText(opener, 1) : QString());
    const std::optional<PickRow> row = dialog->choose();
    if (dialog)
        dialog->close();
    // No choice, or a route that wrote nothing, ends here with the opener's other boxes untouched.
    if (!row || !targets().apply(0, *row, opener))
        return false;
    if (name != kVoids)
        return true;
    // Payroll voids: the check's date and amount, and its employee when the opener had none.
    const QDate date = row->value(QStringLiteral("AP PAY Transaction Date")).toDate();
    if (date.isValid())
        HandBack::writeText(opener->findChild<QWidget*>(QStringLiteral("txtFields(3)")), date.toString(QStringLiteral("MM/dd/yyyy")));
    // A void check shows VOID instead of money. Otherwise the zero before the decimal point is
    // dropped: "$0.50" becomes "$.50" and "-$0.75" becomes "-$.75", while "$10.00" matches neither
    // test and stays.
    const Money amount = Money::fromStored(row->value(QStringLiteral("AP PAY Amount")));
    QString shown = amount.toCurrencyString();
    if (row->value(QStringLiteral("AP PAY Void")).toBool())
        shown = kVoidShown;
    else if (shown.startsWith(QLatin1String("$0.")))
        shown.remove(1, 1);
    else if (shown.startsWith(QLatin1String("-$0.")))
        shown.remove(2, 1);
    HandBack::writeText(opener->findChild<QWidget*>(QStringLiteral("txtFields(4)")), shown);
    // An employee already in the opener was the filter for this list, so it is kept.
    if (!boxText(opener, 1).isEmpty())
        return true;
    try {
        const QString employee = row->text(3);
        const QVariant empName = CompanyDb::db().scalar(QStringLiteral("SELECT [EMP Name] FROM [EMP Employees] WHERE [EMP ID] = ?"),
                                                        {employee});
        // The ID and the name are written together, and just when the employee has a record;
        // otherwise both stay as they were.
        if (empName.isValid()) {
            HandBack::writeText(opener->findChild<QWidget*>(QStringLiteral("txtFields(1)")), employee);
            HandBack::writeText(opener->findChild<QWidget*>(QStringLiteral("lblEmp")), empName.toString());
        }
    } catch (const DbError& e) {
        Messages::show(e.text());
    }
    // Still true after a failed employee lookup, because the check number is already in the
    // opener.
    return true;
}
