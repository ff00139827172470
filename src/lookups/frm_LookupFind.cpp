// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "lookups/frm_LookupFind.h"

#include "platform/ui/Forms.h"

#include <QPointer>

namespace {

// The party columns beside the searched one, by the searched column's table family.
QList<GridColumn> partyColumns(const QString& fld)
{
    // Builds the five columns from one table prefix, so "AP PO " and "Vendor ID" read the field
    // "AP PO Vendor ID". An id that starts with "Vendor" is its own caption; others are captioned
    // "Customer ID".
    auto five = [](const QString& p, const QString& id, const QString& name, const QString& a1, const QString& a2, const QString& city,
                   const QString& nameCaption) {
        return QList<GridColumn>{pickColumn(id.startsWith(QLatin1String("Vendor")) ? id : QStringLiteral("Customer ID"), p + id),
                                 pickColumn(nameCaption, p + name), pickColumn(QStringLiteral("Address 1"), p + a1),
                                 pickColumn(QStringLiteral("Address 2"), p + a2), pickColumn(QStringLiteral("City"), p + city)};
    };
    // Only the start of the searched field decides, and case counts: "AR SALE Document #" would
    // take this branch. The field therefore has to belong to the table that is listed.
    if (fld.startsWith(QLatin1String("AR S")))
        return five(QStringLiteral("AR SALE "), QStringLiteral("Customer ID"), QStringLiteral("Bill To"),
                    QStringLiteral("Billing Address 1"), QStringLiteral("Billing Address 2"), QStringLiteral("Billing City"),
                    QStringLiteral("Bill To"));
    if (fld.startsWith(QLatin1String("AR O")))
        return five(QStringLiteral("AR ORDER "), QStringLiteral("Customer ID"), QStringLiteral("Bill To"),
                    QStringLiteral("Billing Address 1"), QStringLiteral("Billing Address 2"), QStringLiteral("Billing City"),
                    QStringLiteral("Bill To"));
    // A field that starts with neither "AR S" nor "AR O" ends here, so a further table family
    // needs its own test above.
    return five(QStringLiteral("AP PO "), QStringLiteral("Vendor ID"), QStringLiteral("Vendor Name"), QStringLiteral("Address 1"),
                QStringLiteral("Address 2"), QStringLiteral("City"), QStringLiteral("Vendor Name"));
}

// Makes a quoted SQL text value. Quotes inside are doubled before the outer pair is added, so
// O'Neil becomes 'O''Neil'.
QString literal(const QString& value)
{
    QString v = value;
    return QLatin1Char('\'') + v.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

} // namespace

// Sets neither table nor columns, so OpenFind has to run before the list is shown, as choose does.
frm_LookupFind::frm_LookupFind(QWidget* parent) : PickList(parent)
{
    setObjectName(QStringLiteral("frm_LookupFind"));
}

// Replaces the whole configuration, so nothing of an earlier opener's search or filter remains.
// FldKey is only remembered for keyField; it is not added to the columns shown.
void frm_LookupFind::OpenFind(const QString& NameForm, const QString& NameCol0, const QString& FldKey, const QString& tbl,
                              const QString& fld, const QString& fldDocType, const QString& DocType)
{
    key_ = FldKey;
    PickListConfig c;
    c.caption = NameForm;
    c.table = tbl;
    c.searchField = fld;
    c.searchCaption = QStringLiteral("Search:  ");
    c.fixedSearchCaption = NameCol0 + QStringLiteral(":  ");
    // The type is one of the openers' own constants.
    c.filter = QLatin1Char('[') + fldDocType + QStringLiteral("] = ") + literal(DocType);
    // The searched column comes first and the five party columns follow, which makes six.
    c.columns = QList<GridColumn>{pickColumn(NameCol0, fld)} + partyColumns(fld);
    c.thing = QStringLiteral("document");
    setConfig(c);
}

// Configures and shows the dialog, then reads the key from the returned row. The inherited choose
// is called by its class name because this static one hides it.
std::optional<QVariant> frm_LookupFind::choose(const QString& NameForm, const QString& NameCol0, const QString& FldKey, const QString& tbl,
                                               const QString& fld, const QString& fldDocType, const QString& DocType)
{
    QPointer<frm_LookupFind> dialog = Forms::get<frm_LookupFind>();
    dialog->OpenFind(NameForm, NameCol0, FldKey, tbl, fld, fldDocType, DocType);
    const std::optional<PickRow> row = dialog->PickList::choose();
    if (dialog)
        dialog->close();
    // Returns nothing both when no row was picked and when the row has no field FldKey. The test
    // uses the parameter, not the dialog's keyField, so it works even if the dialog is gone by
    // now.
    if (!row || !row->hasField(FldKey))
        return std::nullopt;
    return row->value(FldKey);
}
