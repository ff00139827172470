// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "purchasing/PurchaseDocumentForm.h"

#include "common/NoticeBox.h"
#include "common/PostingShown.h"
#include "common/Primary_FunctionForms.h"
#include "companydata/SessionValues.h"
#include "lookups/frm_LookupBankAccount.h"
#include "lookups/frm_LookupCOA.h"
#include "lookups/frm_LookupFind.h"
#include "lookups/frm_LookupProduct.h"
#include "lookups/frm_LookupProject.h"
#include "platform/db/Clock.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/ui/DocumentLinesModel.h"
#include "platform/ui/DocumentModel.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menu_Calendar.h"
#include "platform/ui/Messages.h"
#include "posting/AccountBalances.h"
#include "posting/CheckNumbers.h"
#include "posting/LedgerMessages.h"
#include "posting/Utility_Module.h"
#include "purchasing/PurchaseBoxes.h"
#include "purchasing/PurchaseLookups.h"
#include "purchasing/engine/PurchaseNumbers.h"
#include "purchasing/engine/PurchasePostingWithCheck.h"
#include "purchasing/engine/Purchase_Entry_Module.h"
#include "purchasing/engine/Purchasing_Module.h"
#include "purchasing/engine/VendorCheck.h"
#include "purchasing/frm_AP_VendorID.h"
#include "purchasing/frm_ProperInvoiceNumber.h"
#include "reports/RunReport.h"
#include "vendors/VendorWindows.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSqlRecord>
#include <QTableView>

using K = DocumentConfig::Kind;
namespace PE = Purchase_Entry_Module;

namespace {

// The windows find their boxes by this exact text: tf(7) is "txtFields(7)". A different spelling
// would find no box.
QString tf(int i)
{
    return QStringLiteral("txtFields(%1)").arg(i);
}
// Index 0 is the vendor's ID, 1 to 7 its name and address, 8 to 14 the remit-to name and address
// in the same order, and 15 the ID of the employee who ordered.
QString ven(int i)
{
    return QStringLiteral("txtFieldsVendor(%1)").arg(i);
}
// The same index also names the list's label, lblfields(i), and its refresh button,
// cmdUpdatedua(i).
QString cb(int i)
{
    return QStringLiteral("cbPurchase(%1)").arg(i);
}

// The key of the header table. The code follows a document by this number, never by the Order
// Document, which the user can type while the document is new.
const QString kKey = QStringLiteral("AP PO Document No");
const QString kNoCheckNumber = QStringLiteral("The check number [%1] in \"%2\" is no check number: digits only, at most %3.");
// The picker shows "ID : Name" and is bound to no column; the box after it holds the ID that is
// stored. cbPurchase_Click carries a choice from the picker to the box, and SelectComboItem
// carries the stored ID back to the picker.
const QString kOrderedBy = cb(PurchaseList::OrderedBy);
const QString kOrderedById = ven(15);

// The pattern the date boxes are filled with. cmdPost reads the Date box with the same pattern, so
// the two must change together.
QString today()
{
    return Clock::today().toString(QStringLiteral("MM/dd/yyyy"));
}
// The due date a new document starts with.
QString addDue()
{
    // vendorChosen compares the due date box with this very text to tell an untouched default from
    // a date somebody typed, so the pattern has to be the one the box shows.
    return Clock::today().addDays(30).toString(QStringLiteral("MM/dd/yyyy"));
}

void showNumberTaken()
{
    Messages::show(QStringLiteral("The value is already in used!"), QStringLiteral("Error"), Messages::Icon::Critical);
}

// Adds header fields bound to the columns "AP PO <column>".
class Fields {
public:
    // Keeps a reference to the caller's list, which must therefore outlive this helper.
    explicit Fields(QList<DocumentConfig::Field>& list) : list_(list) {}

    // Appends the field and returns a reference to it, so that the caller can set its button,
    // length or read-only state. The next append may move the list's storage, so finish with one
    // reference before adding another field.
    DocumentConfig::Field& add(const QString& control, const QString& label, const QString& column, K kind, const QString& group, int row,
                               int col = 0)
    {
        DocumentConfig::Field f;
        f.control = control;
        f.label = label;
        // A control without a column stays unbound; otherwise it would be bound to a column named
        // just "AP PO ".
        f.field = column.isEmpty() ? QString() : QStringLiteral("AP PO ") + column;
        f.kind = kind;
        f.group = group;
        f.row = row;
        f.column = col;
        list_ << f;
        return list_.last();
    }
    // txtFields(index) or cbPurchase(index) with its label lblfields(index).
    DocumentConfig::Field& indexed(const QString& control, int index, const QString& label, const QString& column, K kind,
                                   const QString& group, int row, int col = 0)
    {
        DocumentConfig::Field& f = add(control, label, column, kind, group, row, col);
        f.labelName = QStringLiteral("lblfields(%1)").arg(index);
        return f;
    }
    // The usual case: index 24 gives the box txtFields(24) with the label lblfields(24).
    DocumentConfig::Field& box(int index, const QString& label, const QString& column, K kind, const QString& group, int row, int col = 0)
    {
        return indexed(tf(index), index, label, column, kind, group, row, col);
    }
    // The refresh button takes its name from the list's index, and afterLockShown finds it again
    // by that name to switch it off on a posted document.
    DocumentConfig::Field& list(int index, const QString& label, const QString& column, const QString& sql, const QString& group, int row)
    {
        DocumentConfig::Field& f = indexed(cb(index), index, label, column, K::Combo, group, row);
        f.listSql = sql;
        f.refreshButton = QStringLiteral("cmdUpdatedua(%1)").arg(index);
        return f;
    }

private:
    QList<DocumentConfig::Field>& list_;
};

// Runs its action when the box it watches loses the focus, however the focus left.
class LeaveFilter : public QObject {
public:
    // The watched box becomes the filter's parent, so Qt deletes the filter with it and the action
    // is not called for a box that is gone.
    LeaveFilter(QObject* box, std::function<void()> left) : QObject(box), left_(std::move(left)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::FocusOut) {
            // A message box or a list's popup taking the focus for a moment is no leaving.
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                left_();
        }
        // False passes the event on: the box still has to handle its own loss of focus, for its
        // cursor and its editing signals.
        return false;
    }

private:
    std::function<void()> left_;
};

// Puts the detail table's prefix before the column, so that "Qty" is bound to "AP POD Qty".
// Whether the cell can be typed in, has a button or takes only numbers is set by the caller on the
// returned column.
DocumentConfig::LineColumn lineColumn(const QString& caption, const QString& column, const DisplayFormat& format = {},
                                      Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    DocumentConfig::LineColumn l;
    l.column.caption = caption;
    l.column.field = QStringLiteral("AP POD ") + column;
    l.column.format = format;
    l.column.alignment = align;
    return l;
}

// The box layout, anywhere in the window `top`, that holds `w` itself.
QBoxLayout* layoutHolding(QWidget* top, QWidget* w)
{
    // indexOf looks at a layout's direct items only, so for nested layouts this finds the one that
    // really holds the widget and not one around it. Null means that no box layout holds it, and
    // the callers then skip placing their button.
    for (QBoxLayout* box : top->findChildren<QBoxLayout*>())
        if (box->indexOf(w) >= 0)
            return box;
    return nullptr;
}

// What sets the five purchase windows apart.
struct Traits {
    bool itemLines = true;              // item lines (order, receiving, RMA); else expense lines (voucher, credit memo)
    bool receivedLines = false;         // the eleven-column lines with dates received (receiving, RMA)
    bool pays = false;                  // a payment (or refund) with the document: amount paid, check, bank, balance due
    bool lists = true;                  // ship via, payment terms and the employee picker
    bool posts = false;                 // a Post button, the posted lock and the invoice number replacement
    bool numberTypedWhileAdding = true; // the Order Document may be typed while the document is new
    int dueBox = PurchaseBox::DueDate;
    // Calendar caller codes of the Date, Req. Date, Due Date and Check Date buttons (0: no button).
    int dateCode = 0, requestedCode = 0, dueCode = 0, checkCode = 0;
    int bankCode = 0;    // the bank account pick list's code
    int accountCode = 0; // the line account pick list's code
    QString employeeCaption = QStringLiteral("Ordered By");
    QString invoiceCaption = QStringLiteral("Vendor Invoice #");
    QString checkCaption = QStringLiteral("Check Number");
    QString miscCaption = QStringLiteral("Misc. Charges: ");
    QString ledgerPrefix; // the ledger entry's number before the Order Document
    Purchasing_Module::Kind postingKind = Purchasing_Module::Kind::Receiving;
};

using Type = PurchaseDocumentForm::Type;

// Starts from the defaults, and each case names only what differs. The order changes a single
// code, so it has item lines and lists but neither payment nor Post button. The result depends on
// the type alone, which is why the methods below can ask for it again whenever they need it.
Traits traitsOf(Type type)
{
    Traits t;
    switch (type) {
    case Type::Order: t.accountCode = 23; break;
    case Type::Receiving:
        t.receivedLines = t.pays = t.posts = true;
        t.numberTypedWhileAdding = false;
        t.dateCode = 1639, t.requestedCode = 1637, t.dueCode = 1638, t.checkCode = 1636;
        t.bankCode = 8;
        t.accountCode = 4;
        t.ledgerPrefix = QStringLiteral("REC ");
        break;
    case Type::Voucher:
        t.itemLines = false;
        t.pays = t.posts = true;
        t.dateCode = 1643, t.requestedCode = 1641, t.dueCode = 1642, t.checkCode = 1640;
        t.bankCode = 9;
        t.accountCode = 12;
        t.ledgerPrefix = QStringLiteral("VOU ");
        t.postingKind = Purchasing_Module::Kind::Voucher;
        break;
    case Type::CreditMemo:
        t.itemLines = t.lists = false;
        t.posts = true;
        t.dueBox = CreditMemoBox::DueDate;
        t.dateCode = 1644;
        t.accountCode = 11;
        t.ledgerPrefix = QStringLiteral("POCM ");
        t.postingKind = Purchasing_Module::Kind::CreditMemo;
        break;
    case Type::RMA:
        t.receivedLines = t.pays = t.posts = true;
        t.dateCode = 1648, t.requestedCode = 1646, t.dueCode = 1647, t.checkCode = 1645;
        t.bankCode = 11;
        t.accountCode = 24;
        t.employeeCaption = QStringLiteral("Returned By");
        t.invoiceCaption = QStringLiteral("RMA #");
        t.checkCaption = QStringLiteral("Refund Check No");
        t.miscCaption = QStringLiteral("Restocking: ");
        t.ledgerPrefix = QStringLiteral("RMA ");
        t.postingKind = Purchasing_Module::Kind::RMA;
        break;
    }
    return t;
}

// Grid columns of the line layouts.
struct Columns {
    // -1 stands for a column the layout lacks. It equals no real column number, so a test such as
    // column == cols.date fails by itself there. The numbers must follow the order of lineColumns
    // in makeConfig.
    int qty = -1, received = -1, cost = -1, total, date = -1, account, project;
};
Columns columnsOf(const Traits& t)
{
    // Expense lines run account 0, description 1, amount 2, project 3. The amount is put under
    // total, so that code working on totals needs no second name for it.
    if (!t.itemLines)
        return Columns{-1, -1, -1, 2, -1, 0, 3};
    // The received quantity stands at 3, beside the ordered one, on a receiving or return, but at
    // 8, the last place, on an order. That moves the cost from 4 to 5 and the total from 5 to 8
    // between the two layouts.
    return t.receivedLines ? Columns{2, 3, 5, 8, 6, 9, 10} : Columns{2, 8, 4, 5, -1, 6, 7};
}

// The tool tips of the header buttons; each window words some of them its own way.
QList<std::pair<const char*, const char*>> toolTipsOf(Type type)
{
    // A name may be listed here even if the window has no such button: buildKind looks each one up
    // and passes over those it does not find.
    QList<std::pair<const char*, const char*>> tips = {{"cmdLookupAdd", "Find and add Vendor"},
                                                       {"cmdUpdatedua(2)", "Update the Ship Via"},
                                                       {"cmdUpdatedua(5)", "Update the Payment Terms"}};
    switch (type) {
    case Type::Order:
    case Type::Receiving:
        tips << std::pair{"cmdLookupOrder", "Find order document"} << std::pair{"cmdLookupCust", "Find and open Vendor"}
             << std::pair{"cmdLookuVendorInvoice", "find vendor invoice"} << std::pair{"cmdLookupVend", "Find and Open Vendor"}
             << std::pair{"cmdUpdatedua(244)", "Update the Ordered By"} << std::pair{"cmdUpdatedua(3)", "Update the Payment Method"};
        break;
    case Type::Voucher:
        tips << std::pair{"cmdLookupVend", "Find and open Vendor"} << std::pair{"cmdLookupOrder", "Find and open order document"}
             << std::pair{"cmdLookupVendorInvoice", "Find and open vendor invoice"}
             << std::pair{"cmdUpdatedua(3)", "Update the Payment Methods"} << std::pair{"cmdUpdatedua(244)", "Update  Ordered By"};
        break;
    case Type::CreditMemo:
        tips << std::pair{"cmdLookupVend", "Find and open Vendor"} << std::pair{"cmdLookupOrderDocument", "Find and open Order document"}
             << std::pair{"cmdLookupVendorInvoice", "Find and open Vendor invoice"};
        break;
    case Type::RMA:
        tips << std::pair{"cmdLookupVend", "Find and open Vendor"} << std::pair{"cmdLookupOrder", "Find and open Order Document"}
             << std::pair{"cmdLookupRMA", "Find and open RMA #"} << std::pair{"cmdUpdatedua(3)", "Update the Payment Method"}
             << std::pair{"cmdUpdatedua(244)", "Update the Returned By"};
        break;
    }
    return tips;
}

// The finders by number: the Order Document's and the vendor invoice's (an RMA's: the RMA number).
QString orderFinderOf(PurchaseDocumentForm::Type type)
{
    using Type = PurchaseDocumentForm::Type;
    // makeConfig names the button with this function and chooseDocument recognises a press by it.
    // Keep both on this one source, or a press would lead to no finder.
    return type == Type::Order || type == Type::Voucher || type == Type::RMA ? QStringLiteral("cmdLookupOrder")
                                                                             : QStringLiteral("cmdLookupOrderDocument");
}

// The order falls to the last name as well, although makeConfig puts no invoice finder on it.
QString invoiceFinderOf(PurchaseDocumentForm::Type type)
{
    using Type = PurchaseDocumentForm::Type;
    return type == Type::Receiving ? QStringLiteral("cmdLookuVendorInvoice")
           : type == Type::RMA     ? QStringLiteral("cmdLookupRMA")
                                   : QStringLiteral("cmdLookupVendorInvoice");
}

} // namespace

// Describes the whole window for DocumentForm: tables, boxes, required data, line columns and
// buttons, each chosen by the kind's Traits. It runs before the base class is constructed, so it
// may rely on nothing but its argument. Rows are counted as boxes are added, so a box that one
// kind leaves out makes no gap.
DocumentConfig PurchaseDocumentForm::makeConfig(const Kind& kind)
{
    const Traits tr = traitsOf(kind.type);
    const bool order = kind.type == Type::Order;
    DocumentConfig c;
    c.formName = kind.formName;
    c.caption = kind.caption;
    c.emptyName = kind.emptyName;
    // The posted column is left empty for the order, the one kind that this window cannot post.
    c.tables = {QStringLiteral("AP Purchase"),
                kKey,
                QStringLiteral("AP Purchase Detail"),
                QStringLiteral("AP POD Document No"),
                tr.posts ? QStringLiteral("AP PO Posted YN") : QString(),
                QStringLiteral("projARSales6"),
                true};
    c.extNumberField = QStringLiteral("AP PO Ext Document No");
    c.renumberedNotice = QStringLiteral("The number %1 was taken by another document meanwhile. This document is saved as %2.");
    // A new document's Vendor Invoice # starts as its number, and follows it when the save renumbers.
    c.numberCopies = {QStringLiteral("AP PO Vendor Invoice No")};
    c.showsWaiting = tr.posts;
    c.typeField = QStringLiteral("AP PO Document Type");
    c.typeValue = kind.typeValue;
    c.linesOrderBy = QStringLiteral("[AP POD ID]");
    c.lockedMessage = kind.type == Type::Receiving ? QStringLiteral("This receiving is posted and cannot be changed.")
                                                   : QStringLiteral("This document has been posted and can no longer change.");

    const QString gv = QStringLiteral("frFirst"), gl = QStringLiteral("frSecond"), gdates = QStringLiteral("Frame1"),
                  gd = QStringLiteral("PcData"), gt = QStringLiteral("frTotal");
    c.groups = {
        {gv, QStringLiteral("Vendor"), 0, 0, 1, 2, false},
        {gdates, QString(), 0, 2, 1, 1, false},
        {gl, QString(), 1, 0, 1, 1, false},
        {gd, QString(), 1, 1, 1, 1, false},
        {gt, QString(), 1, 2, 1, 1, true},
    };

    Fields f(c.fields);
    // The vendor and, beside it, where the payment goes: four lines each, in the same order.
    // A vendor is chosen from the list, or by its ID typed here.
    DocumentConfig::Field& id = f.add(ven(0), QStringLiteral("Vendor ID: "), QStringLiteral("Vendor ID"), K::Text, gv, 0);
    id.button = QStringLiteral("cmdLookupAdd");
    const QStringList vendorColumns = {QStringLiteral("Vendor Name"), QStringLiteral("Address 1"), QStringLiteral("Address 2"),
                                       QStringLiteral("City"),        QStringLiteral("State"),     QStringLiteral("Postal"),
                                       QStringLiteral("Country")};
    const QStringList remitColumns = {QStringLiteral("Remit Name"),   QStringLiteral("Remit Address 1"), QStringLiteral("Remit Address 2"),
                                      QStringLiteral("Remit City"),   QStringLiteral("Remit State"),     QStringLiteral("Remit Postal"),
                                      QStringLiteral("Remit Country")};
    // The city's label speaks for state and postal code too, so those two are empty. The first
    // entry is empty because the loop gives the two name boxes labels of their own.
    const QStringList labels = {
        QString(), QStringLiteral("Address 1: "), QStringLiteral("Address 2: "), QStringLiteral("City,State,Zip: "), QString(),
        QString(), QStringLiteral("Country: ")};
    // One index picks the column from both lists and the label, so the three must stay in the same
    // order. For i = 3, box 4 gets the vendor's city and box 11 the remit-to city, both in row 4.
    for (int i = 0; i < 7; ++i) {
        f.add(ven(i + 1), i == 0 ? QStringLiteral("Vendor Name: ") : labels[i], vendorColumns[i], K::Text, gv, i + 1);
        f.add(ven(i + 8), i == 0 ? QStringLiteral("Remitt To: ") : labels[i], remitColumns[i], K::Text, gv, i + 1, 1);
    }

    using DR = DocumentConfig::DateRole;
    // Ends as the first free row under the dates: 3 on the order, 2 on the credit memo and 4 on
    // the others. The document's number, type and description are placed from there on.
    int dateRow = 0;
    // The order has to be tested for first: its calendar codes in Traits are all 0, so the test of
    // requestedCode would take it for the credit memo.
    if (order) {
        f.box(PurchaseBox::Date, QStringLiteral("Date: "), QStringLiteral("Date"), K::Date, gdates, dateRow++).button = QStringLiteral(
            "cmdDate(0)");
        f.box(PurchaseBox::RequestedDate, QStringLiteral("Ship Date: "), QStringLiteral("Date Requested"), K::Date, gdates, dateRow++)
            .button = QStringLiteral("cmdDate(1)");
        f.box(PurchaseBox::DueDate, QStringLiteral("Due Date: "), QStringLiteral("Due Date"), K::Date, gdates, dateRow++)
            .button = QStringLiteral("cmdDate(2)");
        c.dateButtons = {{QStringLiteral("cmdDate(0)"), 1007, DR::DocumentDate, tf(PurchaseBox::Date), false},
                         {QStringLiteral("cmdDate(1)"), 1011, DR::Other, tf(PurchaseBox::RequestedDate), false},
                         {QStringLiteral("cmdDate(2)"), 1012, DR::DueDate, tf(PurchaseBox::DueDate), false}};
    } else if (tr.requestedCode == 0) {
        // The credit memo: its date has a calendar, its due date is typed.
        f.box(PurchaseBox::Date, QStringLiteral("Date: "), QStringLiteral("Date"), K::Date, gdates, dateRow++).button = QStringLiteral(
            "cmdDate(5)");
        f.box(tr.dueBox, QStringLiteral("Due Date: "), QStringLiteral("Due Date"), K::Date, gdates, dateRow++);
        c.dateButtons = {{QStringLiteral("cmdDate(5)"), tr.dateCode, DR::DocumentDate, tf(PurchaseBox::Date), false}};
    } else {
        f.box(PurchaseBox::Date, QStringLiteral("Date: "), QStringLiteral("Date"), K::Date, gdates, dateRow++).button = QStringLiteral(
            "cmdDate(5)");
        f.box(PurchaseBox::RequestedDate, QStringLiteral("Req. Date: "), QStringLiteral("Date Requested"), K::Date, gdates, dateRow++)
            .button = QStringLiteral("cmdDate(1)");
        f.box(PurchaseBox::DueDate, QStringLiteral("Due Date: "), QStringLiteral("Due Date"), K::Date, gdates, dateRow++)
            .button = QStringLiteral("cmdDate(2)");
        DocumentConfig::Field& checkDate = f.box(PurchaseBox::CheckDate, QStringLiteral("Check Date: "), QStringLiteral("Check Date"),
                                                 K::Date, gdates, dateRow++);
        checkDate.button = QStringLiteral("cmdDate(0)");
        // The voucher's and return's check date is shown without leading zeros.
        if (kind.type != Type::Receiving)
            checkDate.datePattern = QStringLiteral("M/d/yyyy");
        c.dateButtons = {{QStringLiteral("cmdDate(5)"), tr.dateCode, DR::DocumentDate, tf(PurchaseBox::Date), false},
                         {QStringLiteral("cmdDate(1)"), tr.requestedCode, DR::Other, tf(PurchaseBox::RequestedDate), false},
                         {QStringLiteral("cmdDate(2)"), tr.dueCode, DR::DueDate, tf(PurchaseBox::DueDate), false,
                          QStringLiteral("This date will created automaticly base on payment terms and Order Date, is it acceptable?"),
                          true},
                         {QStringLiteral("cmdDate(0)"), tr.checkCode, DR::Other, tf(PurchaseBox::CheckDate), false}};
    }
    if (tr.lists)
        c.termsCombo = cb(PurchaseList::PaymentTerms);

    int row = 0;
    if (tr.lists) {
        f.list(PurchaseList::ShipVia, QStringLiteral("Ship Via"), QStringLiteral("Ship Method"),
               QStringLiteral("SELECT [LIST SHIP Method] FROM [LIST Shipping Methods]"), gl, row++);
        f.list(PurchaseList::PaymentTerms, QStringLiteral("Payment Terms"), QStringLiteral("Payment Terms"),
               QStringLiteral("SELECT [LIST PAY Description] FROM [LIST Payment Terms]"), gl, row++);
        if (tr.pays)
            f.list(PurchaseList::PaymentMethod, QStringLiteral("Payment Method"), QStringLiteral("Payment Method"),
                   QStringLiteral("SELECT [LIST PAY Method] FROM [LIST Payment Methods]"), gl, row++);
        DocumentConfig::Field& orderedBy = f.indexed(kOrderedBy, PurchaseList::OrderedBy, tr.employeeCaption, QString(), K::Combo, gl,
                                                     row++);
        orderedBy.refreshButton = QStringLiteral("cmdUpdatedua(%1)").arg(PurchaseList::OrderedBy);
        orderedBy.listTable = QStringLiteral("EMP Employees");
        // Read-only because its content comes from the picker above it: typed by hand, the ID and
        // the name shown could part.
        f.add(kOrderedById, QString(), QStringLiteral("Ordered by"), K::Text, gl, row++).readOnly = true;
    }
    f.add(QStringLiteral("chkrecurr"), QStringLiteral("Recurring Entry"), QStringLiteral("Recurring YN"), K::Check, gl, row++);

    const bool rma = kind.type == Type::RMA;
    const QString orderFinder = orderFinderOf(kind.type), invoiceFinder = invoiceFinderOf(kind.type);
    row = 0;
    DocumentConfig::Field& number = f.box(PurchaseBox::OrderDocument, QStringLiteral("Order Document "), QStringLiteral("Ext Document No"),
                                          K::Text, gd, row++);
    number.button = orderFinder;
    number.buttonCaption = QStringLiteral("Find");
    number.readOnly = !tr.numberTypedWhileAdding; // a receiving keeps the number it was given
    // No more than the posting can carry behind its prefixes; a receiving's number is its order's with
    // "-1", "-2" ... after it, so an order leaves room for nine (a conversion past them is refused).
    const Purchasing_Module::NumberLengths room = Purchasing_Module::LongestNumbers(tr.postingKind);
    // With room for 20 characters an order may have 18, so that "-9" behind it still fits.
    number.maxLength = order ? room.number - 2 : room.number;
    DocumentConfig::Field& invoice = f.box(PurchaseBox::VendorInvoice, tr.invoiceCaption, QStringLiteral("Vendor Invoice No"), K::Text, gd,
                                           row++);
    // An order has no posting to carry the number, so this limit is left off there.
    if (tr.posts)
        invoice.maxLength = room.vendorInvoice;
    if (!order) {
        invoice.button = invoiceFinder;
        invoice.buttonCaption = QStringLiteral("Find");
    }
    if (tr.pays) {
        f.box(PurchaseBox::AmountPaid, QStringLiteral("Amount Paid"), QStringLiteral("Amount Paid"), K::Money, gd, row++);
        f.box(PurchaseBox::CheckNumber, tr.checkCaption, QStringLiteral("Check Number"), K::Text, gd, row++);
        DocumentConfig::Field& bank = f.box(PurchaseBox::BankAccount, QStringLiteral("Bank Account"), QStringLiteral("Check Acct ID"),
                                            K::Text, gd, row++);
        // The account is taken from the pick list behind the button, not typed.
        bank.readOnly = true;
        bank.button = QStringLiteral("cmdbankAccount");
        f.box(PurchaseBox::BalanceDue, QStringLiteral("Balance Due"), QStringLiteral("Balance Due"), K::Money, gd, row++).readOnly = true;
        // The row is not counted on: the posted flag shares it, in column 1 beside this box.
        // Without payment boxes the flag takes column 0 of that row.
        f.add(QStringLiteral("ChkCompCheck"), QStringLiteral("Computer Check"), QStringLiteral("Computer Check"), K::Check, gd, row);
    }
    // The posted flag beside the computer check, so that the lines keep their room.
    if (tr.posts)
        f.add(QStringLiteral("chkPost"), QStringLiteral("Posted"), QStringLiteral("Posted YN"), K::Check, gd, row, tr.pays ? 1 : 0)
            .readOnly = true;

    // The document's own number, kind and description under its dates, and the totals beside the
    // payment, so that the lines keep most of the window.
    f.box(PurchaseBox::DocumentNumber, QStringLiteral("Document #:"), QStringLiteral("Document No"), K::Number, gdates, dateRow)
        .readOnly = true;
    f.box(PurchaseBox::DocumentType, QStringLiteral("Document Type:"), QStringLiteral("Document Type"), K::Text, gdates, dateRow + 1)
        .readOnly = true;
    f.add(order ? tf(PurchaseBox::Description) : QStringLiteral("txtNotes"), QStringLiteral("Description"), QStringLiteral("Description"),
          K::Text, gdates, dateRow + 2);

    // Read-only, as are the discount, the charges and the total: CalcTotals works them out from
    // the lines, the two percents and the shipping, which are what the user can change.
    f.box(PurchaseBox::Subtotal, QStringLiteral("Sub Total: "), QStringLiteral("Subtotal"), K::Money, gt, 0).readOnly = true;
    f.box(PurchaseBox::Discount, QStringLiteral("Discount: "), QStringLiteral("Discount Amt"), K::Money, gt, 1).readOnly = true;
    // A percent is kept to the hundredth the box shows; shipping is a charge, never a credit.
    f.add(tf(PurchaseBox::DiscountPercent), QStringLiteral("%"), QStringLiteral("Discount Percent"), K::Percent, gt, 1, 1).decimals = 2;
    f.box(PurchaseBox::MiscCharges, tr.miscCaption, QStringLiteral("Misc Charges"), K::Money, gt, 2).readOnly = true;
    f.add(tf(PurchaseBox::MiscPercent), QStringLiteral("%"), QStringLiteral("Misc Percent"), K::Percent, gt, 2, 1).decimals = 2;
    f.box(PurchaseBox::Shipping, kind.type == Type::Receiving ? QStringLiteral("Shipping:") : QStringLiteral("Shipping: "),
          QStringLiteral("Shipping"), K::Money, gt, 3)
        .nonNegative = true;
    f.box(PurchaseBox::Total, QStringLiteral("Total: "), QStringLiteral("Total Amount"), K::Money, gt, 4).readOnly = true;

    // Required before a new document is stored, in this order.
    const QString empty = QStringLiteral("There is an empty data in ");
    using Req = DocumentConfig::Required;
    c.required = {{ven(0), QStringLiteral("There is an empty data either in Vendor ID")},
                  {tf(PurchaseBox::VendorInvoice), empty + tr.invoiceCaption}};
    // Order and receiving take the first branch, the credit memo, which has no lists, the second,
    // and voucher and RMA the last. The entries are appended in the order in which they are to be
    // asked for.
    if (order || kind.type == Type::Receiving) {
        c.required << Req{cb(PurchaseList::ShipVia), empty + QStringLiteral("Ship Via")}
                   << Req{kOrderedBy, empty + QStringLiteral("Ordered By")}
                   << Req{cb(PurchaseList::PaymentTerms), empty + QStringLiteral("Payment Terms")};
        if (tr.pays)
            c.required << Req{cb(PurchaseList::PaymentMethod), empty + QStringLiteral("Payment Method")};
        c.required << Req{tf(PurchaseBox::Date), empty + QStringLiteral("Date: ")}
                   << Req{tf(PurchaseBox::DueDate), empty + QStringLiteral("Due Date: ")}
                   << Req{tf(PurchaseBox::RequestedDate), empty + (order ? QStringLiteral("Ship Date: ") : QStringLiteral("Req. Date: "))};
    } else if (!tr.lists) {
        c.required << Req{tf(PurchaseBox::Date), empty + QStringLiteral("Date: ")}
                   << Req{tf(tr.dueBox), empty + QStringLiteral("Due Date: ")};
    } else {
        // A vendor's bill (freight, a service) has nobody who ordered it: only a return names who sent it back.
        c.required << Req{cb(PurchaseList::ShipVia), empty + QStringLiteral("Ship Via")};
        if (rma)
            c.required << Req{kOrderedBy, empty + tr.employeeCaption};
        c.required << Req{cb(PurchaseList::PaymentTerms), empty + QStringLiteral("Payment Terms")}
                   << Req{cb(PurchaseList::PaymentMethod), empty + QStringLiteral("Payment Method")}
                   << Req{tf(PurchaseBox::Date), empty + QStringLiteral("Date: ")}
                   << Req{tf(PurchaseBox::DueDate), empty + QStringLiteral("Due Date: ")};
        if (rma)
            c.required << Req{tf(PurchaseBox::RequestedDate), empty + QStringLiteral("Req. Date: ")};
        // Listed without a condition here; requiredNow lifts the demand while the amount paid is
        // zero.
        c.required << Req{tf(PurchaseBox::BankAccount), empty + QStringLiteral("Bank Account")};
    }
    c.zeroOnFirstSave = {tf(PurchaseBox::Subtotal), tf(PurchaseBox::Discount), tf(PurchaseBox::MiscCharges), tf(PurchaseBox::Shipping),
                         tf(PurchaseBox::Total)};

    // The lines.
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter, centre = Qt::AlignCenter;
    auto account = lineColumn(tr.itemLines ? QStringLiteral("GL Account") : QStringLiteral("Debit Account No"),
                              QStringLiteral("Posting Account"));
    account.column.hasButton = true;
    // An expense line's account is typed or picked; a typed one is checked against the chart.
    account.typed = !tr.itemLines;
    auto project = lineColumn(tr.itemLines ? QStringLiteral("Project") : QStringLiteral("Project ID"), QStringLiteral("Project ID"));
    project.typed = true;
    project.column.hasButton = true;
    if (!tr.itemLines) {
        // An expense line says what it was for: nothing fills it but the user.
        auto description = lineColumn(QStringLiteral("Description"), QStringLiteral("Description"));
        description.typed = true;
        auto amount = lineColumn(QStringLiteral("Amount"), QStringLiteral("Item Total"), DisplayFormat::currency(), right);
        // Only the amount is cleaned up: an emptied project stays empty.
        amount.typed = amount.numericGuard = true;
        // columnsOf counts on this order: account 0, amount 2, project 3.
        c.lineColumns = {account, description, amount, project};
        if (kind.type == Type::CreditMemo) {
            c.keyFirstMessage = QStringLiteral("You must select Item ID first before continue");
            c.keyFirstTitle = QStringLiteral("Error Selection");
        }
    } else {
        auto item = lineColumn(QStringLiteral("Item ID"), QStringLiteral("Item ID"));
        item.column.hasButton = true;
        item.typed = true; // an ID typed is taken as the list's choice (takeTypedItem)
        // lineButton, takeTypedItem and fillItemLine also take the item to be column 0, so moving
        // it means changing them as well.
        c.itemIdColumn = 0;
        auto description = lineColumn(QStringLiteral("Item Desc."), QStringLiteral("Description"));
        auto units = lineColumn(QStringLiteral("Units"), QStringLiteral("Units"), {}, centre);
        auto cost = lineColumn(QStringLiteral("Unit Cost"), QStringLiteral("Unit Cost"), DisplayFormat::currency(), right);
        cost.typed = cost.numericGuard = true;
        auto total = lineColumn(QStringLiteral("Total"), QStringLiteral("Item Total"), DisplayFormat::currency(), right);
        if (tr.receivedLines) {
            auto ordered = lineColumn(QStringLiteral("Order Qty"), QStringLiteral("Qty"), DisplayFormat::number(0), centre);
            ordered.typed = ordered.numericGuard = ordered.quantity = true;
            auto received = lineColumn(QStringLiteral("Rec. Qty"), QStringLiteral("Total Qty Received"), DisplayFormat::number(0), centre);
            received.typed = received.numericGuard = received.quantity = true;
            auto date = lineColumn(QStringLiteral("Date Rec."), QStringLiteral("Date Received"), DisplayFormat::shortDate(), centre);
            date.typed = true;
            date.column.hasButton = true;
            auto vendorItem = lineColumn(QStringLiteral("Vendor Item Id"), QStringLiteral("Vendor Item ID"));
            total.numericGuard = kind.type == Type::Receiving;
            account.typed = true;
            // columnsOf repeats these places, and fillItemLine uses 4 for the units and 7 for the
            // vendor's item ID directly. A column put in between has to be followed in both.
            c.lineColumns = {item, description, ordered, received, units, cost, date, vendorItem, total, account, project};
            if (kind.type == Type::Receiving) {
                c.keyFirstMessage = QStringLiteral("You must select Item ID first before continue");
                c.keyFirstTitle = QStringLiteral("Error Selection");
            }
        } else {
            auto qty = lineColumn(QStringLiteral("Qty"), QStringLiteral("Qty"), DisplayFormat::number(2), right);
            qty.typed = qty.numericGuard = qty.quantity = true;
            auto received = lineColumn(QStringLiteral("Qty Received"), QStringLiteral("Total Qty Received"), DisplayFormat::number(2),
                                       right);
            // Not typed: lineCellTyped keeps it equal to the ordered quantity.
            received.quantity = true;
            // The received quantity goes last, at 8, so that hiding it in afterMove shifts no
            // other column.
            c.lineColumns = {item, description, qty, units, cost, total, account, project, received};
        }
    }
    c.linesDeletable = true;

    if (order) {
        c.finders = {{QStringLiteral("cmdLookupCust"), QStringLiteral("Find"), gv}, {orderFinder, QStringLiteral("Find"), gd}};
    } else {
        c.finders = {{QStringLiteral("cmdLookupVend"), QStringLiteral("Find"), gv},
                     {orderFinder, QStringLiteral("Find"), gd},
                     {invoiceFinder, QStringLiteral("Find"), gd}};
    }

    if (tr.posts) {
        c.postButton = QStringLiteral("cmdPost");
        c.postCaption = QStringLiteral("&Post");
    } else {
        c.printButton = QStringLiteral("cmdPrint");
    }

    // A return's totals follow its lines and total boxes; its Calculation button has nothing to add.
    c.calculationSums = kind.type != Type::RMA;
    return c;
}

// Names the boxes a vendor's defaults may fill: terms, ship via, payment method. An empty name
// stands for a box the window does not have, and the credit memo, having no lists, gets none.
VendorDefaults::Boxes PurchaseDocumentForm::defaultBoxes(Type type)
{
    const Traits tr = traitsOf(type);
    if (!tr.lists)
        return {};
    return {cb(PurchaseList::PaymentTerms), cb(PurchaseList::ShipVia), tr.pays ? cb(PurchaseList::PaymentMethod) : QString()};
}

PurchaseDocumentForm::PurchaseDocumentForm(const Kind& kind, QWidget* parent)
    : DocumentForm(makeConfig(kind), parent), kind_(kind), vendorDefaults_(defaultBoxes(kind.type))
{
    // Called from this body, when kind_ and vendorDefaults_ are set. The kind's steps below read
    // both, and a virtual call made while the base class is still being built would not reach
    // them.
    load();
}

// ---------------------------------------------------------------- the kind's steps

void PurchaseDocumentForm::afterMove()
{
    // The vendor as the document has it. vendorIdLeft compares the box with this to see whether
    // another ID was typed, and puts it back when the typed one is refused.
    vendorShown_ = text(ven(0));
    const Traits tr = traitsOf(kind_.type);
    // The ordered-by list shows the document's employee.
    if (tr.lists)
        SelectComboItem();
    // Column 8 is the order's received quantity: kept in step with the ordered one, but not shown.
    if (kind_.type == Type::Order)
        grid()->setColumnHidden(8, true);
    // A stored document keeps its number; where it can be typed at all, that is only while the
    // document is new.
    if (tr.numberTypedWhileAdding)
        box(tf(PurchaseBox::OrderDocument))->setReadOnly(!addingFlag());
}

// Runs the finder behind the pressed button and returns what it chose. Buttons are told apart by
// the names makeConfig gave them, and a name that matches none gives no choice. Each search is
// handed this window's document type, so that it offers no other kind.
std::optional<QVariant> PurchaseDocumentForm::chooseDocument(const QString& finderButton)
{
    const Type t = kind_.type;
    const QString type = kind_.typeValue;
    // Both number searches look through the same table and return its key; only the column
    // searched and the captions differ.
    auto byNumber = [&](const QString& caption, const QString& first, const QString& column) {
        return frm_LookupFind::choose(caption, first, kKey, QStringLiteral("AP Purchase"), column, QStringLiteral("AP PO Document Type"),
                                      type);
    };
    if (finderButton == QStringLiteral("cmdLookupCust") || finderButton == QStringLiteral("cmdLookupVend"))
        return frm_AP_VendorID::choose(type);
    if (finderButton == orderFinderOf(t))
        return byNumber(t == Type::Order || t == Type::Voucher ? QStringLiteral("Find Purchase Order")
                                                               : QStringLiteral("Find Order Document"),
                        QStringLiteral("Order Document"), QStringLiteral("AP PO Ext Document No"));
    if (finderButton == invoiceFinderOf(t)) {
        const bool rma = t == Type::RMA;
        return byNumber(rma ? QStringLiteral("Find RMA") : QStringLiteral("Find Vendor Invoice #"),
                        rma ? QStringLiteral("RMA #") : QStringLiteral("Vendor Invoice"), QStringLiteral("AP PO Vendor Invoice No"));
    }
    return std::nullopt;
}

QString PurchaseDocumentForm::moneyText(Money amount) const
{
    return Utility_Module::DocumentMoney(amount);
}

std::optional<QString> PurchaseDocumentForm::storeRefusal(Database& db)
{
    return partyGone(db, QStringLiteral("AP PO Vendor ID"), VendorWindows::vendorNotListed);
}

// Compares the stored subtotal with the sum of the lines, rounded to the cent: lines adding up to
// 100.005 are compared as 100.01. A document without lines is never behind, in step with
// CalcTotals, which leaves such totals alone.
bool PurchaseDocumentForm::totalsBehindLines()
{
    Recordset* h = adoPrimaryRS();
    // A new document has no stored totals to compare yet, and without a key there are no lines to
    // sum.
    if (!h || !h->hasCurrent() || h->editMode() == Recordset::EditMode::Add || currentKey().isNull())
        return false;
    try {
        const PE::LineSums sums = PE::SumLines(database(), currentKey());
        return sums.lines > 0 && sums.subtotal.roundedHalfUp(2) != h->money(QStringLiteral("AP PO Subtotal"));
    } catch (const DbError&) {
        return false; // the totals are shown as stored; the next save says what the database says
    }
}

bool PurchaseDocumentForm::deleteStored(Database& db, const QVariant& key, QString* why)
{
    // A deleted order no longer awaits its goods: what it still awaited comes off the items' quantity on order.
    if (kind_.type != Type::Order)
        return DocumentForm::deleteStored(db, key, why);
    Purchase_Entry_Module::DeleteOrder(db, key.toInt());
    return true;
}

bool PurchaseDocumentForm::requiredNow(const QString& control)
{
    // The bank account is needed only by a document that pays (or is refunded) money.
    return control != tf(PurchaseBox::BankAccount) || money(tf(PurchaseBox::AmountPaid)) > Money();
}

void PurchaseDocumentForm::afterLockShown(bool locked)
{
    // A posted receiving or voucher keeps its lists as they were posted: no reloading them either.
    if (kind_.type != Type::Receiving && kind_.type != Type::Voucher)
        return;
    // Runs for an unposted document too, which switches the buttons on again after a posted one
    // was shown.
    for (int index : {PurchaseList::ShipVia, PurchaseList::PaymentMethod, PurchaseList::PaymentTerms, PurchaseList::OrderedBy})
        if (QPushButton* b = button(QStringLiteral("cmdUpdatedua(%1)").arg(index)))
            b->setEnabled(!locked);
}

void PurchaseDocumentForm::writeNewDefaults()
{
    const Traits tr = traitsOf(kind_.type);
    // Copies the Order Document, so the new number must already be in its box when this runs.
    setText(tf(PurchaseBox::VendorInvoice), text(tf(PurchaseBox::OrderDocument)));
    setText(tf(PurchaseBox::Date), today());
    // Through dueBox, because the credit memo keeps its due date in another box than the rest.
    setText(tf(tr.dueBox), addDue());
    if (tr.lists)
        showOrderedBy(QString());
}

void PurchaseDocumentForm::addingShown(bool adding)
{
    // Looked up by name and tested for null, so one loop serves windows with different sets of
    // buttons.
    for (const char* name : {"cmdLookupAdd", "cmdAddNewVend"})
        if (QPushButton* b = button(QString::fromLatin1(name)))
            b->setVisible(adding);
    // Both act on a stored document, so they stay off until the new one has been saved.
    for (const char* name : {"cmdConvert", "cmdEnterInvoice"})
        if (QPushButton* b = button(QString::fromLatin1(name)))
            b->setEnabled(!adding);
    if (traitsOf(kind_.type).numberTypedWhileAdding)
        box(tf(PurchaseBox::OrderDocument))->setReadOnly(!adding);
}

void PurchaseDocumentForm::afterFirstSave(const QVariant& key)
{
    if (kind_.type == Type::Voucher)
        SetVENumber(key);
}

// Follows up a cell the user has changed. An account is checked and goes no further if it is
// refused; an ordered quantity is carried over to the received one. Other columns need nothing
// here.
void PurchaseDocumentForm::lineCellTyped(int row, int column)
{
    // A typed or picked account is checked against the chart; an item's own account comes with its pick.
    const Traits tr = traitsOf(kind_.type);
    const Columns cols = columnsOf(tr);
    if (column == cols.account && !CheckLineAccount())
        return;
    if (!tr.itemLines || column != cols.qty)
        return;
    DocumentLinesModel& lines = document()->linesModel();
    const QModelIndex receivedCell = lines.index(row, cols.received);
    const QVariant ordered = lines.index(row, cols.qty).data(RecordsetModel::ValueRole);
    // A receiving or return takes the ordered quantity until a received quantity is typed; the order's
    // received quantity always follows what is ordered.
    const bool receivingLike = tr.receivedLines;
    // With 10 ordered and nothing received yet, both cells become 10; once 6 is typed as received,
    // changing the order to 12 leaves the 6. A receiving or return takes whole numbers, so 2.5
    // ordered gives 3 received, while an order copies the 2.5 as it is.
    if (!receivingLike || receivedCell.data(RecordsetModel::ValueRole).toDouble() == 0)
        lines.setData(receivedCell, receivingLike ? QVariant(qRound64(ordered.toDouble())) : ordered, Qt::EditRole);
}

// Checks the account of the current line; false means that the edit was refused and the user told
// why.
bool PurchaseDocumentForm::CheckLineAccount()
{
    Recordset& lines = document()->lines();
    // A line that is not being edited holds nothing new, so it passes without a query.
    if (!lines.hasCurrent() || lines.editMode() == Recordset::EditMode::None)
        return true;
    const QString field = QStringLiteral("AP POD Posting Account");
    const QString typed = lines.text(field);
    const QString account = typed.trimmed();
    QString why;
    try {
        // An item line left without an account posts to its item's (or vendor's) account.
        if (!account.isEmpty() || !traitsOf(kind_.type).itemLines)
            why = AccountBalances::refusal(database(), account);
    } catch (const DbError& e) {
        // A failed lookup counts as a refusal, so that an account nobody could check does not get
        // into the line.
        why = e.text();
    }
    if (!why.isEmpty()) {
        // The message names what was typed.
        refuseLineEdit(why);
        return false;
    }
    // The trimmed account is the one that was checked, so it is the one kept. It is written only
    // if trimming changed something, to spare the line a needless edit.
    if (account != typed)
        lines.setValue(field, account);
    return true;
}

// Sends a press on a cell's button to the lookup for that column. Column 0 is the item only on
// item lines; on expense lines it is the account, hence the first test. A date column of -1
// matches no press.
void PurchaseDocumentForm::lineButton(int row, int column)
{
    const Traits tr = traitsOf(kind_.type);
    const Columns cols = columnsOf(tr);
    if (tr.itemLines && column == 0)
        LookupProduct(row);
    else if (column == cols.account)
        LookupAccount(row);
    else if (column == cols.project)
        LookupProject(row);
    else if (column == cols.date)
        PickDateReceived(row);
}

void PurchaseDocumentForm::postShown()
{
    if (traitsOf(kind_.type).posts)
        cmdPost();
}

// makeConfig gives a window either a Post or a Print button, and this test follows the same trait:
// only the order prints from here.
void PurchaseDocumentForm::printShown()
{
    if (!traitsOf(kind_.type).posts)
        cmdPrint();
}

// Adds what the configuration does not describe: tool tips, extra buttons and their connections,
// the watchers on the boxes and the employee list. It finds the configured buttons and boxes by
// name, so they must exist before it runs.
void PurchaseDocumentForm::buildKind()
{
    const QList<std::pair<const char*, const char*>> tips = toolTipsOf(kind_.type);
    for (const auto& [name, tip] : tips)
        if (QPushButton* b = button(QString::fromLatin1(name)))
            b->setToolTip(QString::fromLatin1(tip));

    // The new-vendor button beside the remit-to pick; both are shown only while adding.
    QPushButton* pick = button(QStringLiteral("cmdLookupAdd"));
    auto* newVendor = new QPushButton(QStringLiteral("&New"), pick->parentWidget());
    // addingShown finds the button by this name to show it for a new document; under another name
    // it would stay hidden.
    newVendor->setObjectName(QStringLiteral("cmdAddNewVend"));
    newVendor->setToolTip(QStringLiteral("Add new vendor"));
    newVendor->setAutoDefault(false);
    newVendor->setMaximumWidth(60);
    // Placed right after the pick button in the same layout, so that the two stay side by side
    // when the window is resized.
    if (QBoxLayout* cell = layoutHolding(this, pick))
        cell->insertWidget(cell->indexOf(pick) + 1, newVendor);
    pick->hide();
    newVendor->hide();
    connect(pick, &QPushButton::clicked, this, &PurchaseDocumentForm::cmdLookupAdd_Click);
    connect(newVendor, &QPushButton::clicked, this, &PurchaseDocumentForm::cmdAddNewVend_Click);
    // Only the windows with payment boxes have this button, so null is expected on the others.
    if (QPushButton* b = button(QStringLiteral("cmdbankAccount")))
        connect(b, &QPushButton::clicked, this, &PurchaseDocumentForm::cmdbankAccount_Click);

    const Traits tr = traitsOf(kind_.type);
    if (tr.posts) {
        // A posted document takes the vendor's own invoice number: beside Post, in the button bar.
        QPushButton* post = button(QStringLiteral("cmdPost"));
        auto* enter = new QPushButton(QStringLiteral("Replace the invoice nu&mber"), post->parentWidget());
        // The name by which addingShown switches the button off while a document is new.
        enter->setObjectName(QStringLiteral("cmdEnterInvoice"));
        enter->setToolTip(QStringLiteral("Enter the proper invoice number"));
        enter->setAutoDefault(false);
        if (QBoxLayout* bar = layoutHolding(this, post))
            bar->insertWidget(bar->indexOf(post) + 1, enter);
        connect(enter, &QPushButton::clicked, this, &PurchaseDocumentForm::cmdEnterInvoice_Click);
    }
    if (kind_.type == Type::Order) {
        QGroupBox* frame = group(QStringLiteral("Frame1"));
        auto* convert = new QPushButton(QStringLiteral("Con&vert"), frame);
        convert->setObjectName(QStringLiteral("cmdConvert"));
        convert->setAutoDefault(false);
        // rowCount() is the first row below what the configuration has laid out, so the button
        // covers no box there.
        if (auto* grid = qobject_cast<QGridLayout*>(frame->layout()))
            grid->addWidget(convert, grid->rowCount(), 1, 1, 2);
        connect(convert, &QPushButton::clicked, this, &PurchaseDocumentForm::cmdConvert_Click);
    }

    vendorDefaults_.watch(*this);
    box(ven(0))->installEventFilter(new LeaveFilter(box(ven(0)), [this] { vendorIdLeft(); }));
    // These boxes either hold a number that may belong to another document or payment, or take
    // part in the totals. A box the window lacks is skipped: the order, for one, has no check
    // number and no amount paid.
    for (int i :
         {PurchaseBox::VendorInvoice, PurchaseBox::OrderDocument, PurchaseBox::CheckNumber, PurchaseBox::Discount, PurchaseBox::MiscCharges,
          PurchaseBox::Shipping, PurchaseBox::DiscountPercent, PurchaseBox::MiscPercent, PurchaseBox::Total, PurchaseBox::AmountPaid})
        if (QLineEdit* e = box(tf(i)))
            e->installEventFilter(new LeaveFilter(e, [this, i] { txtFields_LostFocus(i); }));
    // Only windows with lists have the employee picker. The lines below use it and its button
    // without testing for null, so they depend on this return.
    if (!tr.lists)
        return;
    // activated is sent for a choice the user makes, not for setCurrentIndex. So SelectComboItem
    // can set the picker without the stored ID being written again.
    connect(combo(kOrderedBy), &QComboBox::activated, this, [this] { cbPurchase_Click(PurchaseList::OrderedBy); });
    connect(button(QStringLiteral("cmdUpdatedua(%1)").arg(PurchaseList::OrderedBy)), &QPushButton::clicked, this,
            &PurchaseDocumentForm::LoadOrderedBy);
    LoadOrderedBy();
}

// ---------------------------------------------------------------- header

void PurchaseDocumentForm::cmdLookupAdd_Click()
{
    // Read before the pick fills the box; afterwards a first vendor could not be told from a
    // changed one.
    const bool firstChoice = text(ven(0)).isEmpty();
    if (!PurchaseLookups::pickVendor(this))
        return;
    vendorChosen(firstChoice);
}

// Takes an ID typed into the box as if it had been picked, or puts the former vendor back.
// vendorShown_ is the last vendor taken, so leaving the box unchanged costs no query.
void PurchaseDocumentForm::vendorIdLeft()
{
    // A document being added holds the binding flag until it is saved; the box is the user's all the same.
    if (!ready() || state() == State::Locked || (bindingFlag() && !addingFlag()))
        return;
    const QString typed = text(ven(0)).trimmed();
    // Another letter case is no new vendor: "abc1" typed over "ABC1" goes back to "ABC1". An
    // emptied box gets its vendor back in the same way.
    if (typed.compare(vendorShown_, Qt::CaseInsensitive) == 0 || typed.isEmpty()) {
        // The vendor shown stays, spelt as stored.
        if (text(ven(0)) != vendorShown_)
            setText(ven(0), vendorShown_);
        return;
    }
    bool taken = false;
    try {
        taken = PurchaseLookups::takeVendor(this, database(), typed);
    } catch (const DbError& e) {
        setText(ven(0), vendorShown_);
        Messages::show(e.text());
        return;
    }
    if (!taken) {
        // Put back before the message and before the focus returns, so that leaving the box once
        // more finds the known vendor in it and does not ask about the same text again.
        setText(ven(0), vendorShown_);
        Messages::show(QStringLiteral(
                           "There is no vendor \"%1\" in the vendor list. Type the ID of a vendor of the list, or choose one with "
                           "the button beside Vendor ID.")
                           .arg(typed),
                       QStringLiteral("Information"), Messages::Icon::Information, Messages::Buttons::Ok);
        box(ven(0))->setFocus();
        return;
    }
    // vendorShown_ still names the former vendor here, as vendorChosen is what replaces it. Empty
    // means that this is the document's first.
    vendorChosen(vendorShown_.isEmpty());
}

bool PurchaseDocumentForm::beforeFirstSave()
{
    // A Vendor ID typed and saved from its box (Alt+S) was never left: it is taken now, or the save stops.
    const QString typed = text(ven(0)).trimmed();
    if (typed.isEmpty() || typed == vendorShown_)
        return true;
    vendorIdLeft();
    // vendorIdLeft returns nothing, so its outcome is read from vendorShown_: that equals the
    // typed ID, letter case aside, only if the vendor was taken. After a refusal it still holds
    // the former vendor, or nothing, and the save stops.
    return !vendorShown_.isEmpty() && vendorShown_.compare(typed, Qt::CaseInsensitive) == 0;
}

// The common end of picking and of typing a vendor: remembers it, fills in its defaults and, where
// the terms changed, the due date.
void PurchaseDocumentForm::vendorChosen(bool firstChoice)
{
    vendorShown_ = text(ven(0));
    if (firstChoice)
        vendorDefaults_.forget();
    const QString dueBox = tf(traitsOf(kind_.type).dueBox);
    // Read before the defaults are filled in, so that the test below judges the date as the user
    // last saw it.
    const QString dueBefore = text(dueBox);
    try {
        const bool termsChanged = vendorDefaults_.fill(*this, database(), text(ven(0)));
        // New terms move a due date that nobody typed (Add's, or the one the last terms gave).
        if (termsChanged && addingFlag() && (dueBefore == dueFromTerms_ || dueBefore == addDue())) {
            // The date is replaced if it equals addDue() or the one last worked out from terms;
            // any other counts as typed and stays. The new date is remembered, so that choosing
            // another vendor with other terms can move it once more.
            SetDueDate();
            dueFromTerms_ = text(dueBox);
        }
    } catch (const DbError& e) {
        Messages::show(e.text());
    }
}

void PurchaseDocumentForm::cmdAddNewVend_Click()
{
    PurchaseLookups::showNewVendor(this);
}

void PurchaseDocumentForm::cmdbankAccount_Click()
{
    if (state() == State::Locked)
        return;
    frm_LookupBankAccount::lookup(this, traitsOf(kind_.type).bankCode);
}

void PurchaseDocumentForm::cbPurchase_Click(int index)
{
    if (index != PurchaseList::OrderedBy)
        return;
    const QString chosen = combo(kOrderedBy)->currentText();
    if (chosen.isEmpty())
        return;
    // LoadOrderedBy joins ID and name with this separator, so what stands before its first
    // occurrence is the ID: "E07 : Name" gives "E07". Text without the separator is taken whole,
    // as an ID typed by hand.
    const qsizetype at = chosen.indexOf(QStringLiteral(" : "));
    setText(kOrderedById, at < 0 ? chosen : chosen.left(at));
}

// Clearing the list also drops what the picker shows, so the document's employee is selected again
// at the end, even if the query failed.
void PurchaseDocumentForm::LoadOrderedBy()
{
    QComboBox* c = combo(kOrderedBy);
    c->clear();
    try {
        for (const QSqlRecord& r : database().rows(QStringLiteral("SELECT [EMP ID], [EMP Name] FROM [projARSales4] ORDER BY [EMP ID]")))
            c->addItem(r.value(0).toString() + QStringLiteral(" : ") + r.value(1).toString());
    } catch (const DbError& e) {
        Messages::show(e.text());
    }
    SelectComboItem();
}

void PurchaseDocumentForm::SelectComboItem()
{
    QComboBox* c = combo(kOrderedBy);
    const QString id = text(kOrderedById);
    for (int i = 0; i < c->count(); ++i) {
        // The separator belongs to the comparison: without it the ID "1" would also match the
        // entry of "12".
        if (!id.isEmpty() && c->itemText(i).startsWith(id + QStringLiteral(" : "))) {
            c->setCurrentIndex(i);
            c->setEditText(c->itemText(i));
            return;
        }
    }
    // An employee no longer in the list still shows the stored ID.
    showOrderedBy(id);
}

void PurchaseDocumentForm::showOrderedBy(const QString& shown)
{
    // No entry is chosen while the box shows none of them: Down then chooses the first.
    QComboBox* c = combo(kOrderedBy);
    // Setting the index to -1 empties the edit text, so the text has to be set after it.
    c->setCurrentIndex(-1);
    c->setEditText(shown);
}

// Follows up a box that has been left. Numbers are tested against other documents and payments,
// amounts and percents lead to new totals. A refused number does not stay in the box: each case
// decides whether the stored one comes back or the box is emptied.
void PurchaseDocumentForm::txtFields_LostFocus(int index)
{
    if (!ready())
        return;
    QLineEdit* e = box(tf(index));
    const QString value = e->text().trimmed();
    const QVariant self = currentKey();
    Database& db = database();
    // A number another document or payment already has is refused; the box gets back what the document
    // has stored, so that a stored number is never emptied.
    auto refuse = [&](const std::function<bool()>& taken, const QString& back, bool keepFocus) {
        // taken is passed as a function so that its query runs only when there is something to
        // test; an empty box is never refused here.
        if (value.isEmpty() || !taken())
            return;
        showNumberTaken();
        setText(tf(index), back);
        if (keepFocus)
            e->setFocus();
    };
    try {
        switch (index) {
        case PurchaseBox::OrderDocument:
            // Only a new document's number is tested, since a stored one cannot be typed over.
            if (!addingFlag())
                break;
            if (kind_.type == Type::CreditMemo) {
                if (!value.isEmpty() && PurchaseNumbers::DocumentNumberTaken(db, kind_.typeValue, value)) {
                    showNumberTaken();
                    Messages::show(QStringLiteral("Computer will assign the Order Document but you still can change it."),
                                   QStringLiteral("Information"), Messages::Icon::Information, Messages::Buttons::Ok);
                    // Instead of emptying the box, a taken number gives way to the document's own
                    // number, provided that one is already known.
                    if (!text(tf(PurchaseBox::DocumentNumber)).isEmpty())
                        setText(tf(PurchaseBox::OrderDocument), text(tf(PurchaseBox::DocumentNumber)));
                }
                break;
            }
            // A new document has no stored number to return to, so the box is emptied. The
            // receiving does not get the focus back: its number box is read-only, and the user
            // could correct nothing there.
            refuse([&] { return PurchaseNumbers::DocumentNumberTaken(db, kind_.typeValue, value); }, QString(),
                   kind_.type != Type::Receiving);
            break;
        case PurchaseBox::VendorInvoice: {
            // Tested only when changed, and never against the document itself.
            if (kind_.type == Type::Order || state() == State::Locked)
                break;
            const QString before = PurchaseNumbers::StoredText(db, self, QStringLiteral("AP PO Vendor Invoice No"));
            // Compared without outer blanks, because the typed value was trimmed as well;
            // otherwise a stored blank would look like a change.
            if (value == before.trimmed())
                break;
            refuse([&] { return PurchaseNumbers::VendorInvoiceTaken(db, value, text(ven(0)), self); }, before, false);
            break;
        }
        case PurchaseBox::CheckNumber: {
            if (state() == State::Locked)
                break;
            // The document's own payment carries its number: it is no other payment's. A stored number
            // that has been spent since (a spoiled check) goes; a typed one gives way to the stored one.
            const QString before = PurchaseNumbers::StoredText(db, self, QStringLiteral("AP PO Check Number"));
            // A check number is one of the checkbook's: digits, within what the bank's next number holds.
            if (!value.isEmpty() && !CheckNumbers::Parse(value)) {
                Messages::show(kNoCheckNumber.arg(value, captionOf(tf(index)).trimmed()).arg(CheckNumbers::kLargest),
                               QStringLiteral("Error"), Messages::Icon::Critical, Messages::Buttons::Ok);
                // The stored number returns only if it would itself pass this test; otherwise the
                // box is emptied, or the next leaving would refuse it all over again.
                setText(tf(index), CheckNumbers::Parse(before) ? before : QString());
                e->setFocus();
                break;
            }
            // With 105 stored, a typed 106 that is taken goes back to 105. If 105 itself is found
            // taken, giving it back would only lead to the same refusal, so the box is emptied.
            refuse([&] { return PurchaseNumbers::CheckNumberTaken(db, value, self); }, value == before.trimmed() ? QString() : before,
                   false);
            break;
        }
        case PurchaseBox::AmountPaid:
            // Text that is no amount is refused by the box's own rule, once; a negative one here.
            if (holdsRefusedNumber(tf(index)) || !Primary_Function::FormatCurrencyBox(e))
                break;
            setMoney(tf(PurchaseBox::AmountPaid), money(tf(PurchaseBox::AmountPaid)));
            SumItemTotals();
            break;
        // Reached by the discount, the charges, the shipping, the two percents and the total.
        default:
            // A refused number is said when the box is left; the totals are not worked out from it.
            if (!holdsRefusedNumber(tf(index)))
                SumItemTotals();
            break;
        }
    } catch (const DbError& err) {
        Messages::show(err.text());
    }
}

// Gives a new voucher its lasting number, but only when it was saved under the one nextDocNumber()
// holds. A number the user typed differs from that and is left alone.
void PurchaseDocumentForm::SetVENumber(const QVariant& key)
{
    const QString pending = nextDocNumber();
    const QString field = config().extNumberField;
    if (pending.isEmpty() || adoPrimaryRS()->text(field) != pending)
        return;
    try {
        PurchaseNumbers::GiveVoucherNumber(database(), key, pending);
    } catch (const DbError& e) {
        // The voucher is stored by now, so a failure here is only reported and does not take the
        // save back.
        Messages::show(e.text());
    }
}

// Works out the header's money from the lines, the percents and the shipping. The lines are summed
// in the database and not in the grid, so an edited line counts only once it has been stored.
void PurchaseDocumentForm::CalcTotals()
{
    Recordset* h = adoPrimaryRS();
    if (!h || !h->hasCurrent())
        return;
    PE::TotalsInput in;
    try {
        const PE::LineSums sums = PE::SumLines(database(), currentKey());
        // A document without lines keeps its totals.
        if (sums.lines == 0)
            return;
        in.subtotal = sums.subtotal;
    } catch (const DbError& e) {
        // Nothing has been written at this point: if the lines cannot be summed, the totals stay
        // as they were.
        Messages::show(e.text());
        return;
    }
    in.discountPercent = number(tf(PurchaseBox::DiscountPercent));
    in.miscPercent = number(tf(PurchaseBox::MiscPercent));
    in.shipping = money(tf(PurchaseBox::Shipping));
    const bool pays = traitsOf(kind_.type).pays;
    // A window without payment boxes takes the stored amount, so that its balance due still allows
    // for it.
    in.amountPaid = pays ? money(tf(PurchaseBox::AmountPaid)) : h->money(QStringLiteral("AP PO Amount Paid"));
    const PE::Totals t = PE::DocumentTotals(in);
    setMoney(tf(PurchaseBox::Subtotal), t.subtotal);
    // A zero subtotal ends the work here: discount, charges and total are shown as $0.00, while
    // shipping, amount paid and balance due are not rewritten.
    if (t.zeroSubtotal) {
        for (int i : {PurchaseBox::Discount, PurchaseBox::MiscCharges, PurchaseBox::Total})
            showMoneyText(tf(i), QStringLiteral("$0.00"));
        return;
    }
    setMoney(tf(PurchaseBox::Discount), t.discount);
    setMoney(tf(PurchaseBox::MiscCharges), t.misc);
    setMoney(tf(PurchaseBox::Shipping), t.shipping);
    setMoney(tf(PurchaseBox::Total), t.total);
    if (pays) {
        setMoney(tf(PurchaseBox::AmountPaid), in.amountPaid);
        setMoney(tf(PurchaseBox::BalanceDue), t.balanceDue);
    } else if (h->money(QStringLiteral("AP PO Balance Due")) != t.balanceDue) {
        // This window has no balance box, so the column is written directly, and only when the
        // value differs, to avoid turning an unchanged document into an edited one.
        h->setValue(QStringLiteral("AP PO Balance Due"), t.balanceDue.toVariant());
    }
}

// ---------------------------------------------------------------- lines

void PurchaseDocumentForm::setLine(int row, const QList<std::pair<int, QVariant>>& cells)
{
    DocumentLinesModel& lines = document()->linesModel();
    // The flag marks these writes as the program's, not the user's. Its former value is put back
    // instead of false, because a document being added already holds it and must go on holding it.
    const bool was = bindingFlag();
    setBindingFlag(true);
    for (const auto& [column, value] : cells)
        lines.setData(lines.index(row, column), value, Qt::EditRole);
    setBindingFlag(was);
}

// Brings one line's total up to date. An expense line has no quantity or cost, so its typed amount
// is merely rounded; an item line's total is worked out anew.
void PurchaseDocumentForm::CalcLineTotal(int row)
{
    DocumentLinesModel& lines = document()->linesModel();
    // The row offered for a new line is no record yet, so there is nothing to write a total to.
    if (row < 0 || row >= lines.rowCount() || lines.isNewRow(row))
        return;
    const Traits tr = traitsOf(kind_.type);
    const Columns cols = columnsOf(tr);
    if (!tr.itemLines) {
        // A typed amount is kept to the cent, as the totals and the ledger take it.
        const QModelIndex cell = lines.index(row, cols.total);
        const QVariant amount = cell.data(RecordsetModel::ValueRole);
        // 12.345 becomes 12.35; an amount that is already in whole cents is not written again.
        if (!amount.isNull() && Money::fromVariant(amount).roundedHalfUp(2) != Money::fromVariant(amount))
            lines.setData(cell, Money::fromVariant(amount).roundedHalfUp(2).toVariant(), Qt::EditRole);
        return;
    }
    // A receiving or return counts what was received, an order what was ordered. With 10 ordered
    // and 6 received at 2.50, the receiving's line comes to 15.00 and the order's to 25.00.
    const QVariant qty = lines.index(row, tr.receivedLines ? cols.received : cols.qty).data(RecordsetModel::ValueRole);
    const QVariant cost = lines.index(row, cols.cost).data(RecordsetModel::ValueRole);
    if (qty.isNull() || cost.isNull())
        return; // a line just started: nothing to multiply yet
    const Money total = PE::LineTotal(qty.toDouble(), Money::fromVariant(cost));
    const QModelIndex cell = lines.index(row, cols.total);
    // A null total is written even when the result is zero. An equal one is left alone, so that
    // working out the same figure twice does not edit the line.
    if (cell.data(RecordsetModel::ValueRole).isNull() || Money::fromVariant(cell.data(RecordsetModel::ValueRole)) != total)
        lines.setData(cell, total.toVariant(), Qt::EditRole);
}

void PurchaseDocumentForm::LookupProduct(int row)
{
    const std::optional<ProductChoice> p = PurchaseLookups::pickProduct(this);
    if (p)
        fillItemLine(row, *p);
}

// Looks up a typed ID as the item list would and fills the line from it. False means that the list
// has no such item, and the line has not been touched.
bool PurchaseDocumentForm::takeTypedItem(int row, const QString& typed)
{
    const std::optional<ProductChoice> p = frm_LookupProduct::typed(database(), typed);
    if (!p)
        return false;
    // The item the line holds already keeps its quantity and cost; only its spelling follows the list.
    DocumentLinesModel& lines = document()->linesModel();
    const QString description = lines.index(row, 1).data(RecordsetModel::ValueRole).toString();
    // The description shows whether the line already holds this item. A line just started has
    // none, so it is always filled in full, even when the typed ID is spelt exactly like the
    // item's.
    if (typed.compare(p->itemId, Qt::CaseInsensitive) == 0 && description == p->description && !description.isEmpty())
        setLine(row, {{0, p->itemId}});
    else
        fillItemLine(row, *p);
    return true;
}

void PurchaseDocumentForm::fillItemLine(int row, const ProductChoice& chosen)
{
    // Starts the line afresh for the item: quantities and total go to 0 and the cost to the item's
    // standard cost, so figures of a former item do not carry over. The units have no entry in
    // Columns; they stand at 4 on received lines and at 3 on the order.
    const Traits tr = traitsOf(kind_.type);
    const Columns cols = columnsOf(tr);
    // The line's account is the item's inventory account: what a purchase or a return moves.
    QList<std::pair<int, QVariant>> cells{{0, chosen.itemId},
                                          {1, chosen.description},
                                          {cols.qty, 0},
                                          {tr.receivedLines ? 4 : 3, chosen.unit},
                                          {cols.cost, chosen.standardCost.toVariant()},
                                          {cols.total, Money().toVariant()},
                                          {cols.account, chosen.inventoryAccount}};
    // The order has a received quantity too, but it is not set here: it follows the ordered one in
    // lineCellTyped.
    if (tr.receivedLines)
        cells << std::pair<int, QVariant>{cols.received, 0};
    // A return's line starts with today as its date, and with "N/A" in column 7, the vendor's item
    // ID.
    if (kind_.type == Type::RMA)
        cells << std::pair<int, QVariant>{cols.date, Clock::today()} << std::pair<int, QVariant>{7, QStringLiteral("N/A")};
    // Written through setLine, so that these cells are not taken for typed ones.
    setLine(row, cells);
}

void PurchaseDocumentForm::LookupAccount(int)
{
    // One lookup serves the five windows; the code tells it which of them asks.
    frm_LookupCOA::lookup(this, traitsOf(kind_.type).accountCode);
}

void PurchaseDocumentForm::LookupProject(int row)
{
    // A QPointer becomes null by itself if the dialog is deleted while choose() waits for the
    // user, so it is tested again before close(). The choice is held by value and outlives the
    // dialog.
    QPointer<frm_LookupProject> dialog = Forms::get<frm_LookupProject>();
    dialog->OpenLookupForm(objectName());
    const std::optional<PickRow> chosen = dialog->choose();
    if (dialog)
        dialog->close();
    if (chosen)
        setLine(row, {{columnsOf(traitsOf(kind_.type)).project, chosen->text(0)}});
}

void PurchaseDocumentForm::PickDateReceived(int)
{
    Menu_Calendar::PickFor(1020);
}

// ---------------------------------------------------------------- convert, print

void PurchaseDocumentForm::cmdConvert_Click()
{
    if (!ready() || addingFlag() || !document()->hasCurrent())
        return;
    // The conversion works on the stored order, so pending edits are saved first. The order must
    // then still be as the window read it, or the user would convert something other than what is
    // shown.
    if (!storeFor(Pressed::Convert) || !stillAsRead(Pressed::Convert))
        return;
    // Kept in a variable because the document is reread after the conversion, and moveToKey needs
    // the key to return to the order.
    const int key = currentKey().toInt();
    // An order with no room for another receiving's number is refused before the delete is asked.
    if (const QString refusal = PE::CopyRefusal(database(), key); !refusal.isEmpty()) {
        Messages::show(refusal, QStringLiteral("Convert To Receiving"), Messages::Icon::Warning, Messages::Buttons::Ok);
        return;
    }
    // Enter keeps the order: deleting it is the answer that cannot be taken back.
    const bool deleteAfter = Messages::show(QStringLiteral("Would you like to delete the P.O. after the conversion?"),
                                            QStringLiteral("Convert To Receiving"), Messages::Icon::Question, Messages::Buttons::YesNo,
                                            Messages::Answer::No)
                             == Messages::Answer::Yes;
    PE::Copy copy;
    try {
        // The test goes along with the call because the question above can stay open for long: the
        // order may have changed since stillAsRead last looked.
        copy = PE::ConvertOrder(database(), key, asReadTest());
    } catch (const DbError& e) {
        // The order changed at another workstation meanwhile: said so, and shown as stored.
        if (!stillAsRead(Pressed::Convert))
            return;
        Utility_Module::LogError(QStringLiteral("Purchase Module"), QStringLiteral("ClonePurchase"), e, true);
    }
    // A refusal brings its own reason. Failures without one, such as the error logged above, end
    // in the general message below.
    if (!copy.ok && !copy.refusal.isEmpty()) {
        Messages::show(copy.refusal, QStringLiteral("Convert To Receiving"), Messages::Icon::Warning, Messages::Buttons::Ok);
        return;
    }
    if (!copy.ok) {
        Messages::show(QStringLiteral("Clone failed!"), QStringLiteral("Error"), Messages::Icon::Critical, Messages::Buttons::Ok);
        return;
    }
    gNewDocNumber = copy.number;
    // The conversion wrote the order too (on order, received): it is shown as stored.
    try {
        document()->reread();
        moveToKey(key);
    } catch (const DbError& e) {
        Messages::show(e.text());
    }
    Messages::show(QStringLiteral("Receiving %1 was created from this P.O. It is in Receiving Entry now.").arg(copy.number),
                   QStringLiteral("Convert To Receiving"), Messages::Icon::Information, Messages::Buttons::Ok);
    // The receiving is committed before the order's delete is asked, in a transaction of its own.
    if (deleteAfter)
        cmdDelete_Click();
}

void PurchaseDocumentForm::cmdPrint()
{
    // Set before the report runs, since the call that starts it names only the template and not
    // the document.
    gReportDocNumber = text(tf(PurchaseBox::OrderDocument));
    PurchaseLookups::runReport(QStringLiteral("po_entry.htm"));
}

// ---------------------------------------------------------------- post

bool PurchaseDocumentForm::CheckPostFields()
{
    // An amount above zero makes the check date, the check number and the bank account required;
    // at zero those three may stay empty.
    const bool paid = money(tf(PurchaseBox::AmountPaid)) > Money();
    enum class When { Always, Paid };
    struct Box {
        QString control;
        When when = When::Always;
    };
    // Every box a posting needs, each named by its own caption.
    auto always = [](const QStringList& controls) {
        QList<Box> out;
        for (const QString& c : controls)
            out << Box{c};
        return out;
    };
    // The payment's are asked only when something is paid.
    const QList<Box> payment = {{tf(PurchaseBox::CheckDate), When::Paid},
                                {tf(PurchaseBox::CheckNumber), When::Paid},
                                {tf(PurchaseBox::BankAccount), When::Paid}};
    const QList<Box> lists = always({cb(PurchaseList::ShipVia), cb(PurchaseList::PaymentMethod), cb(PurchaseList::PaymentTerms)});
    // Each kind lists its boxes in the order in which the message is to name the empty ones.
    QList<Box> boxes;
    switch (kind_.type) {
    case Type::Order: return true;
    case Type::Receiving:
        boxes = always({ven(0), tf(PurchaseBox::OrderDocument), tf(PurchaseBox::VendorInvoice), tf(PurchaseBox::Date),
                        tf(PurchaseBox::RequestedDate), tf(PurchaseBox::DueDate)})
                + payment + lists + always({kOrderedBy});
        break;
    case Type::Voucher:
        // No requested date nor orderer: nothing a bill posts reads them, and a freight bill has neither.
        boxes = always({ven(0), tf(PurchaseBox::VendorInvoice), tf(PurchaseBox::Date), tf(PurchaseBox::OrderDocument),
                        tf(PurchaseBox::DueDate)})
                + payment + lists;
        break;
    case Type::CreditMemo:
        boxes = always(
            {ven(0), tf(PurchaseBox::VendorInvoice), tf(CreditMemoBox::DueDate), tf(PurchaseBox::Date), tf(PurchaseBox::OrderDocument)});
        break;
    case Type::RMA:
        // Taken as credit, a return moves no money: its check boxes are asked only with a refund.
        boxes = always({ven(0), tf(PurchaseBox::VendorInvoice), tf(PurchaseBox::RequestedDate), tf(PurchaseBox::Date),
                        tf(PurchaseBox::OrderDocument), tf(PurchaseBox::DueDate)})
                + payment;
        break;
    }
    // Every empty box is named at once, each by its own caption (a list and a box of one index share
    // the label's name, not its text); the first of them takes the focus.
    QStringList captions;
    QWidget* first = nullptr;
    for (const Box& b : boxes) {
        // Blanks alone count as empty. A box asked only with a payment is passed over when nothing
        // is paid.
        if ((b.when == When::Paid && !paid) || !text(b.control).trimmed().isEmpty())
            continue;
        captions << captionOf(b.control);
        if (!first)
            first = control(b.control);
    }
    if (captions.isEmpty())
        return true;
    Messages::show(namingEmptyBoxes(QStringLiteral("You forgot to enter "), captions), QStringLiteral("Error Posting"),
                   Messages::Icon::Critical, Messages::Buttons::Ok);
    if (first)
        first->setFocus();
    return false;
}

// Gathers the figures shown and the stored item lines and has the engine judge them for this kind
// of posting; an empty reason lets the posting go on. Windows without payment boxes hand over zero
// for the amount paid and the balance due.
bool PurchaseDocumentForm::ValidatePost()
{
    const Traits tr = traitsOf(kind_.type);
    PE::PostChecks in{money(tf(PurchaseBox::Subtotal)), tr.pays ? money(tf(PurchaseBox::AmountPaid)) : Money(),
                      tr.pays ? money(tf(PurchaseBox::BalanceDue)) : Money(), text(tf(PurchaseBox::BankAccount)),
                      text(tf(PurchaseBox::CheckNumber))};
    in.total = money(tf(PurchaseBox::Total));
    QString why;
    try {
        in.items = PE::ItemLines(database(), currentKey());
        why = PE::ValidatePost(tr.postingKind, in);
    } catch (const DbError& e) {
        // A failed read becomes the reason, so that a document whose lines could not be checked is
        // not posted.
        why = e.text();
    }
    if (why.isEmpty())
        return true;
    Messages::show(why, QStringLiteral("Error"), Messages::Icon::None, Messages::Buttons::Ok);
    return false;
}

// Saves, works out the totals, saves again, checks, posts and then shows the result. The checks
// look at the boxes while the posting is given only the document's key, so what is shown and what
// is stored must agree before the run begins.
void PurchaseDocumentForm::cmdPost()
{
    if (state() == State::Locked)
        return;
    cmdUpdate_Click();
    if (addingFlag())
        return; // the store failed and said why
    // The totals may change once the lines have been saved, so they are worked out here and the
    // document is stored a second time.
    SumItemTotals();
    if (!store())
        return;
    if (!CheckPostFields() || !ValidatePost())
        return;
    const Traits tr = traitsOf(kind_.type);
    const Money paid = tr.pays ? money(tf(PurchaseBox::AmountPaid)) : Money();
    if (paid > Money() && check(QStringLiteral("chkrecurr"))->isChecked()) {
        Messages::show(QStringLiteral("Cannot post with amount paid on a recurring entry!\rTransaction NOT Posted."),
                       QStringLiteral("Error"), Messages::Icon::Information, Messages::Buttons::Ok);
        return;
    }
    Database& db = database();
    // Vouchers and credit memos move no stock: their check leaves the inventory account out.
    const bool skipInventory = kind_.type == Type::Voucher || kind_.type == Type::CreditMemo;
    Purchasing_Module::AccountCheck accounts;
    try {
        accounts = Purchasing_Module::CheckPurchaseGLAccounts(db, false, skipInventory);
    } catch (const DbError& e) {
        Utility_Module::LogError(QStringLiteral("Purchase Transactions"), QStringLiteral("cmdPost_Click"), e, true);
    }
    if (!accounts) {
        NoticeBox::show(accounts.notices);
        Messages::show(LedgerMessages::kNotPosted, QString(), Messages::Icon::Information, Messages::Buttons::Ok);
        return;
    }

    PurchasePostingWithCheck::Inputs in;
    in.kind = tr.postingKind;
    in.documentNo = currentKey().toInt();
    // Every purchase document says that it posted: the credit memo and the RMA as the receiving and the voucher.
    in.announce = true;
    if (kind_.type == Type::CreditMemo)
        in.postedValues.insert(QStringLiteral("AP PO Computer Check"), 1);
    // A ticked Computer Check box with nothing paid prints no check.
    in.printCheck = paid > Money() && check(QStringLiteral("ChkCompCheck"))->isChecked();
    in.checkNumber = text(tf(PurchaseBox::CheckNumber)).trimmed();
    in.bankAccount = text(tf(PurchaseBox::BankAccount)).trimmed();
    in.vendorId = text(ven(0));
    in.paymentMethod = text(cb(PurchaseList::PaymentMethod));
    // Text in any other pattern gives an invalid date, so this must match what the Date box shows.
    in.date = QDate::fromString(text(tf(PurchaseBox::Date)), QStringLiteral("MM/dd/yyyy"));
    in.amountPaid = paid;
    in.reference = text(tf(PurchaseBox::OrderDocument));
    in.invoiceNumber = text(tf(PurchaseBox::VendorInvoice));
    in.total = money(tf(PurchaseBox::Total));
    // What is posted is what the window shows, or nothing.
    in.asShown = asReadTest();
    PurchasePostingWithCheck::Hooks hooks;
    hooks.checkInPrinter = [] {
        return Messages::show(QStringLiteral("Make sure a check is in the printer and press OK."), QStringLiteral("Printing Check"),
                              Messages::Icon::None, Messages::Buttons::OkCancel)
               == Messages::Answer::Ok;
    };
    hooks.showCheck = [] { PurchaseLookups::runReport(VendorCheck::kReport); };
    // Asked beside the check's viewer, which can print or save the check before the answer.
    hooks.printedCorrectly = [this] {
        return Messages::askModeless(QStringLiteral("Did the check print correctly?"), QStringLiteral("Confirmation"),
                                     Messages::Icon::Question, Messages::Buttons::YesNo, this)
               == Messages::Answer::Yes;
    };
    const PurchasePostingWithCheck::Outcome out = PurchasePostingWithCheck::Run(db, in, hooks);
    try {
        // Reread whatever the outcome: the run writes to the tables and not to the boxes, and an
        // undone posting has changed the document as well.
        document()->reread();
        moveToKey(in.documentNo);
    } catch (const DbError& e) {
        Messages::show(e.text());
    }
    // Shown last, so that the window behind the notices already has the document's new state.
    NoticeBox::show(out.notices);
}

void PurchaseDocumentForm::cmdEnterInvoice_Click()
{
    if (!ready() || addingFlag())
        return;
    // An unposted document's pending edits are stored first; a posted one has none.
    if (state() != State::Locked && document()->hasCurrent() && !store())
        return;
    // The prefix followed by the Order Document makes the ledger entry's number: "REC 1001" for
    // the receiving 1001.
    const std::optional<int> renamed = frm_ProperInvoiceNumber::OpenForm(this, kind_.typeValue, traitsOf(kind_.type).ledgerPrefix);
    if (!renamed)
        return;
    try {
        document()->reread();
        // Moves to the key the dialog returned, which need not be that of the document shown
        // before.
        moveToKey(*renamed);
    } catch (const DbError& e) {
        Messages::show(e.text());
    }
}
