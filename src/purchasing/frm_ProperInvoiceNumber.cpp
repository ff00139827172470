// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "purchasing/frm_ProperInvoiceNumber.h"

#include "common/NoticeBox.h"
#include "platform/db/CompanyDb.h"
#include "platform/ui/Forms.h"
#include "platform/ui/TextLimit.h"
#include "purchasing/engine/Purchasing_Module.h"
#include "purchasing/engine/VendorInvoiceRename.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

frm_ProperInvoiceNumber::frm_ProperInvoiceNumber(QWidget* parent) : PickList(parent)
{
    setObjectName(QStringLiteral("frm_ProperInvoiceNumber"));
    // No Select: Enter (the button, or the key in the find box and the grid) assigns the typed number.
    if (auto* select = findChild<QPushButton*>(QStringLiteral("CmdSelect")))
        select->hide();
    auto* caption = new QLabel(QStringLiteral("Enter the proper invoice number"), this);
    caption->setObjectName(QStringLiteral("lbl(1)"));
    txtProperNumber = new QLineEdit(this);
    txtProperNumber->setObjectName(QStringLiteral("txtProperNumber"));
    cmdEnter = new QPushButton(QStringLiteral("&Enter"), this);
    cmdEnter->setObjectName(QStringLiteral("cmdEnter"));
    cmdEnter->setAutoDefault(false);
    auto* row = new QHBoxLayout;
    row->addWidget(caption);
    row->addWidget(txtProperNumber, 1);
    row->addWidget(cmdEnter);
    if (auto* box = qobject_cast<QBoxLayout*>(layout()))
        box->insertLayout(box->count() - 1, row);
    connect(cmdEnter, &QPushButton::clicked, this, &frm_ProperInvoiceNumber::cmdEnter_Click);
    connect(txtProperNumber, &QLineEdit::returnPressed, this, &frm_ProperInvoiceNumber::cmdEnter_Click);
}

void frm_ProperInvoiceNumber::configure(const QString& DocType, const QString& TNumber)
{
    ledgerPrefix_ = TNumber;
    properNumber_ = QStringLiteral("0");
    renamed_.reset();
    txtProperNumber->clear();
    // The ledger's entry takes the number behind the prefix (a credit's "CM " is shorter than "POCM ").
    TextLimit::apply(txtProperNumber, Purchasing_Module::kLedgerNumberLength - int(TNumber.size()));
    PickListConfig c;
    c.caption = QStringLiteral("Enter the proper invoice number");
    c.table = QStringLiteral("AP Purchase");
    c.searchField = QStringLiteral("AP PO Ext Document No");
    c.searchCaption = QString();
    // The kind is one of the openers' own constants.
    QString type = DocType;
    c.filter = QStringLiteral("[AP PO Document Type] = '") + type.replace(QLatin1Char('\''), QStringLiteral("''"))
               + QStringLiteral("' AND [AP PO Posted YN] = 1");
    c.columns = {pickColumn(QStringLiteral("Order Document"), QStringLiteral("AP PO Ext Document No"))};
    c.thing = QStringLiteral("document");
    c.emptyMessage = false; // no posted document: an empty list, without a message
    setConfig(c);
}

std::optional<int> frm_ProperInvoiceNumber::OpenForm(QWidget*, const QString& DocType, const QString& TNumber)
{
    QPointer<frm_ProperInvoiceNumber> dialog = Forms::get<frm_ProperInvoiceNumber>();
    std::optional<int> renamed;
    dialog->configure(DocType, TNumber);
    // The dialog may be gone when its modal loop ends: the rename is handed back on the way.
    dialog->sink_ = &renamed;
    dialog->choose();
    if (dialog) {
        dialog->sink_ = nullptr;
        dialog->close();
    }
    return renamed;
}

void frm_ProperInvoiceNumber::cmdEnter_Click()
{
    properNumber_ = txtProperNumber->text();
    if (!list() || list()->currentRow() < 0) {
        Messages::show(VendorInvoiceRename::kNoRecord, QString(), Messages::Icon::Warning);
        return;
    }
    // The document to rename is the list's current row.
    const int row = list()->currentRow();
    const QVariant key = list()->valueAt(row, list()->fieldIndex(QStringLiteral("AP PO Document No")));
    const VendorInvoiceRename::Outcome out = VendorInvoiceRename::Rename(CompanyDb::db(), {key.toInt(), ledgerPrefix_, properNumber_});
    NoticeBox::show(out.notices);
    if (!out)
        return; // refused: the dialog stays open for another document or number
    renamed_ = key.toInt();
    if (sink_)
        *sink_ = renamed_;
    PickList::done(Accepted);
}

void frm_ProperInvoiceNumber::done(int result)
{
    // A double-click hands a row back: it takes the number the last Enter took.
    if (result == Accepted && !renamed_) {
        if (!chosen())
            return;
        const QVariant key = chosen()->value(QStringLiteral("AP PO Document No"));
        const VendorInvoiceRename::Outcome out = VendorInvoiceRename::Rename(CompanyDb::db(), {key.toInt(), ledgerPrefix_, properNumber_});
        NoticeBox::show(out.notices);
        if (!out)
            return;
        renamed_ = key.toInt();
        if (sink_)
            *sink_ = renamed_;
    }
    PickList::done(result);
}
