// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "lookups/frm_LookupGL.h"

#include "lookups/LookupGLOpeners.h"
#include "platform/ui/Forms.h"

#include <QPointer>

namespace {
// The caption decides the format: only a column captioned exactly "Date" shows a short date,
// whatever its field. Renaming that caption would drop the date format.
GridColumn column(const QString& caption, const QString& field)
{
    return pickColumn(caption, field, caption == QLatin1String("Date") ? DisplayFormat::shortDate() : DisplayFormat());
}
} // namespace

// Sets up the bank transaction list without an opener's name, so the dialog has a full
// configuration before one of the OpenLookupForm methods replaces it.
frm_LookupGL::frm_LookupGL(QWidget* parent) : PickList(parent)
{
    setObjectName(QStringLiteral("frm_LookupGL"));
    configureFor(QString(), QStringLiteral("BANK TRANS "), QStringLiteral("BANK Transaction"),
                 QStringLiteral("select * from [BANK Transaction] order by [BANK TRANS Ext Document No]"));
}

void frm_LookupGL::OpenLookupForm(const QString& Name, const QString& fl0, const QString& tlb, const QString& st)
{
    configureFor(Name, fl0, tlb, st);
}

// Takes no column prefix, for lists whose sort choices are already complete field names.
void frm_LookupGL::OpenLookupForm1(const QString& Name, const QString& tlb, const QString& st)
{
    configureFor(Name, QString(), tlb, st);
}

void frm_LookupGL::OpenLookupForm2(const QString& Name, const QString& fl0, const QString& tlb, const QString& st)
{
    configureFor(Name, fl0, tlb, st);
}

// The three OpenLookupForm methods and the constructor end up here. It first fills in the bank
// transaction columns and sort choices, then the opener's name selects what to replace; a name
// that meets none of the branches keeps the bank design. The configuration is built in a local and
// handed over once at the end.
void frm_LookupGL::configureFor(const QString& Name, const QString& fl0, const QString& tlb, const QString& st)
{
    name_ = Name;
    PickListConfig c;
    c.caption = QStringLiteral("GL Entry");
    c.table = tlb;
    c.listSql = st;
    c.columnPrefix = fl0;
    c.thing = QString(); // the message names no kind of row
    // The window as designed: bank transactions.
    c.columns = {column(QStringLiteral("Document #"), QStringLiteral("BANK TRANS ID")),
                 column(QStringLiteral("Type"), QStringLiteral("BANK TRANS Type")),
                 column(QStringLiteral("Date"), QStringLiteral("BANK TRANS Date")),
                 column(QStringLiteral("Reference"), QStringLiteral("BANK TRANS Reference"))};
    // These are completed by the prefix in fl0: "BANK TRANS " and "Type" give "BANK TRANS Type".
    // Columns and sort choices have to be changed together in the branches below.
    c.sortChoices = {QStringLiteral("Ext Document No"), QStringLiteral("Type"), QStringLiteral("Date"), QStringLiteral("Reference")};

    if (Name == QLatin1String("frm_GL_Entry")) {
        c.columns = {column(QStringLiteral("Document #"), QStringLiteral("GL TRANS Document #")),
                     column(QStringLiteral("Type"), QStringLiteral("GL TRANS Type")),
                     column(QStringLiteral("Date"), QStringLiteral("GL TRANS Date")),
                     column(QStringLiteral("Reference"), QStringLiteral("GL TRANS Reference"))};
        // Only the first choice differs; the other three fit the "GL TRANS" fields as they are.
        c.sortChoices[0] = QStringLiteral("Document #");
    } else if (Name == QLatin1String("frm_Bank_Transaction")) {
        // Shows the external number in place of the ID under the unchanged caption "Document #",
        // which matches the first sort choice.
        c.columns[0].field = QStringLiteral("BANK TRANS Ext Document No");
    } else if (Name == QLatin1String("frm_PayrollItems")) {
        c.caption = QStringLiteral("Payroll Item Lookup");
        c.columns = {column(QStringLiteral("PyrlItemID"), QStringLiteral("PyrlItemID")),
                     column(QStringLiteral("Description"), QStringLiteral("Description")),
                     column(QStringLiteral("Basis"), QStringLiteral("Basis")), column(QStringLiteral("Type"), QStringLiteral("Type"))};
        c.sortChoices = {QStringLiteral("PyrlItemID"), QStringLiteral("Description"), QStringLiteral("Basis"), QStringLiteral("Type")};
        // The payroll choices are whole field names, so a prefix in front of them would name
        // fields that the columns do not use.
        c.columnPrefix.clear();
    } else if (LookupGLOpeners::opener(Name) && LookupGLOpeners::opener(Name)->routine == LookupGLOpeners::Opener::Routine::Employees) {
        // Chosen by the opener's routine and not by its name, so several windows can share it. The
        // condition tests the optional before reading routine, since a name without an entry has
        // none.
        c.caption = QStringLiteral("Employee Lookup");
        c.columns = {column(QStringLiteral("EMP ID"), QStringLiteral("EMP ID")),
                     column(QStringLiteral("EMP Name"), QStringLiteral("EMP Name")),
                     column(QStringLiteral("EMP City"), QStringLiteral("EMP City")),
                     column(QStringLiteral("EMP Phone"), QStringLiteral("EMP Phone"))};
        // Here too the prefix completes the names: with "EMP " in fl0, "City" gives "EMP City",
        // the field of the third column.
        c.sortChoices = {QStringLiteral("ID"), QStringLiteral("Name"), QStringLiteral("City"), QStringLiteral("Phone")};
    }
    setConfig(c);
}

// Runs the whole sequence for an opener: its form name finds the list arguments, the matching
// OpenLookupForm method configures the dialog, and the picked row goes to the hand-back table with
// the opener's recordset.
bool frm_LookupGL::lookup(QWidget* opener, Recordset* openerRecordset)
{
    const QString name = HandBack::formName(opener);
    const std::optional<LookupGLOpeners::Opener> args = LookupGLOpeners::opener(name);
    // A window without an entry in LookupGLOpeners gets false before a dialog is even fetched.
    if (!args)
        return false;
    QPointer<frm_LookupGL> dialog = Forms::get<frm_LookupGL>();
    // There is no default case, so a new routine needs its own line here; without one the dialog
    // would open with the configuration it already had.
    switch (args->routine) {
    case LookupGLOpeners::Opener::Routine::Entries: dialog->OpenLookupForm(name, args->fl0, args->tlb, args->st); break;
    case LookupGLOpeners::Opener::Routine::PayrollItems: dialog->OpenLookupForm1(name, args->tlb, args->st); break;
    case LookupGLOpeners::Opener::Routine::Employees: dialog->OpenLookupForm2(name, args->fl0, args->tlb, args->st); break;
    }
    const std::optional<PickRow> row = dialog->choose();
    if (dialog)
        dialog->close();
    // False covers a closed list without a choice as well as an apply that reports false, so the
    // caller cannot tell the two apart.
    return row && LookupGLOpeners::table().apply(0, *row, opener, openerRecordset);
}
