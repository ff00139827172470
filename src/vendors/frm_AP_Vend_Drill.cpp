// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "vendors/frm_AP_Vend_Drill.h"

#include "vendors/VendorWindows.h"

namespace {

// Configures the DocumentDrill window to list one vendor's purchase documents and to open a chosen
// one through VendorWindows::openDocument.
DocumentDrillConfig drill()
{
    DocumentDrillConfig c;
    c.formName = QStringLiteral("frm_AP_Vend_Drill");
    c.caption = QStringLiteral(" Vendor Transactions");
    c.updateTable = QStringLiteral("AP Purchase");
    c.listSql = QStringLiteral("SELECT p.[AP PO Date], p.[AP PO Document Type], p.[AP PO Ext Document No], p.[AP PO Total Amount], "
                               "p.[AP PO Vendor ID] FROM [AP Purchase] p WHERE LOWER(p.[AP PO Vendor ID]) = LOWER(?)");
    // Must match the alias p that listSql gives the table.
    c.sortAlias = QStringLiteral("p.");
    c.fields = {QStringLiteral("AP PO Date"), QStringLiteral("AP PO Document Type"), QStringLiteral("AP PO Ext Document No"),
                QStringLiteral("AP PO Total Amount")};
    // Captions pair with the fields above by position.
    c.captions = {QStringLiteral("Date"), QStringLiteral("Type"), QStringLiteral("Doc #"), QStringLiteral("Amount")};
    c.emptyListActs = false;
    // Answers false for a type without an entry window, such as 'Beginning Balance', which the
    // list also contains.
    c.open = [](QWidget*, const QString& type, const QString& number) { return VendorWindows::openDocument(type, number); };
    return c;
}

} // namespace

frm_AP_Vend_Drill::frm_AP_Vend_Drill(QWidget* parent) : DocumentDrill(drill(), parent) {}
