// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "lookups/frm_LookupVendorRemit.h"

#include "lookups/HandBack.h"
#include "platform/db/Database.h"
#include "platform/ui/Forms.h"

#include <QSqlRecord>

#include <QPointer>

namespace {

// Columns 0 to 7 (ID, name, address) into boxes 0 to 7 and the remit-to columns 9 to 15 into boxes 8
// to 14 of the document's vendor block: the phone (column 8) and the remit-to phone (16) stay behind.
HandBackRoute vendorBlock(const QString& form)
{
    HandBackRoute r{0, form, {}, {}, {}, {}};
    int box = 0;
    // The box number advances only when a target is added, so the skipped phone leaves no gap:
    // column 7 goes to box 7, column 9 to box 8 and column 15 to box 14, fifteen targets in all.
    for (int column = 0; column <= 15; ++column)
        if (column != 8)
            r.targets << HandBackTarget::text(QStringLiteral("txtFieldsVendor(%1)").arg(box++), column);
    return r;
}

} // namespace

frm_LookupVendorRemit::frm_LookupVendorRemit(QWidget* parent) : PickList(parent)
{
    setObjectName(QStringLiteral("frm_LookupVendorRemit"));
    PickListConfig c;
    c.caption = QStringLiteral("Vendor Particular");
    c.table = QStringLiteral("AP Vendor");
    c.columnPrefix = QStringLiteral("AP VEN ");
    c.sortChoices = {QStringLiteral("ID"),        QStringLiteral("Name"),    QStringLiteral("Address 1"),
                     QStringLiteral("Address 2"), QStringLiteral("City"),    QStringLiteral("State"),
                     QStringLiteral("Postal"),    QStringLiteral("Country"), QStringLiteral("Phone")};
    // Each pair is a heading and a column name without its prefix. The position in this table is
    // the column number that vendorBlock() uses, so inserting or moving a pair means changing the
    // numbers there and the name list in takeTyped() too.
    const char* const columns[][2] = {{"Ven ID", "ID"},
                                      {"Name", "Name"},
                                      {"Add 1", "Address 1"},
                                      {"Add 2", "Address 2"},
                                      {"City", "City"},
                                      {"State", "State"},
                                      {"Postal", "Postal"},
                                      {"Country", "Country"},
                                      {"Phone", "Phone"},
                                      {"RemName", "Remit Name"},
                                      {"RemAdd1", "Remit Address 1"},
                                      {"RemAdd2", "Remit Address 2"},
                                      {"RemCity", "Remit City"},
                                      {"RemState", "Remit State"},
                                      {"RemPostal", "Remit Postal"},
                                      {"RemCountry", "Remit Country"},
                                      {"RemPhone", "Remit Phone"}};
    // The pair "RemAdd1", "Remit Address 1" becomes a column headed RemAdd1 that shows [AP VEN
    // Remit Address 1].
    for (const auto& col : columns)
        c.columns << pickColumn(QString::fromLatin1(col[0]), QStringLiteral("AP VEN ") + QLatin1String(col[1]));
    c.thing = QStringLiteral("vendor");
    c.severalIcon = Messages::Icon::Warning;
    setConfig(c);
    resize(900, 420);
}

void frm_LookupVendorRemit::OpenLookupVendor(const QString& Name)
{
    name_ = Name;
}

const HandBackTable& frm_LookupVendorRemit::targets()
{
    // The five purchasing documents name their vendor boxes alike, so they share one block and
    // differ in the form name alone. The table is built on the first call and kept from then on.
    static const HandBackTable t{
        vendorBlock(QStringLiteral("frm_AP_Purchase_Entry")), vendorBlock(QStringLiteral("frm_AP_Receiving_Entry")),
        vendorBlock(QStringLiteral("frm_AP_Voucher_Entry")),  vendorBlock(QStringLiteral("frm_AP_Credit_Entry")),
        vendorBlock(QStringLiteral("frm_AP_RMA_Entry")),
    };
    return t;
}

bool frm_LookupVendorRemit::lookup(QWidget* opener)
{
    QPointer<frm_LookupVendorRemit> dialog = Forms::get<frm_LookupVendorRemit>();
    dialog->OpenLookupVendor(HandBack::formName(opener));
    const std::optional<PickRow> row = dialog->choose();
    if (dialog)
        dialog->close();
    // Closing the list without a choice returns false and leaves the vendor boxes as they were.
    return row && targets().apply(0, *row, opener);
}

// Fills the same vendor boxes for an ID typed by hand, without showing the list. It reads one
// vendor and sends the record down the path that a chosen row takes, so both ways of entry give
// the same result.
bool frm_LookupVendorRemit::takeTyped(QWidget* opener, Database& db, const QString& vendorId)
{
    // The list's own columns, in its order, so that the hand-back writes the boxes it writes for a choice.
    QStringList columns;
    // The targets address a row by column position, so these names must keep the order of the
    // constructor's table. The phone stays in although it is not handed back: without it the remit
    // name would move from position 9 to 8 and be skipped in its place.
    for (const char* c :
         {"ID", "Name", "Address 1", "Address 2", "City", "State", "Postal", "Country", "Phone", "Remit Name", "Remit Address 1",
          "Remit Address 2", "Remit City", "Remit State", "Remit Postal", "Remit Country", "Remit Phone"})
        columns << QStringLiteral("[AP VEN %1]").arg(QString::fromLatin1(c));
    // The column names are fixed text put in by arg(), and the typed ID is bound as a parameter.
    // Spaces around it and its letter case do not matter.
    const QSqlRecord r = db.recordOf(
        QStringLiteral("SELECT %1 FROM [AP Vendor] WHERE LOWER([AP VEN ID]) = LOWER(?)").arg(columns.join(QStringLiteral(", "))),
        {vendorId.trimmed()});
    // With no such vendor nothing is written, and false tells the caller that the ID was not
    // found.
    if (r.isEmpty())
        return false;
    return targets().apply(0, PickRow::fromRecord(r), opener);
}
