// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "customers/frm_AR_Cust_Drill.h"

#include "customers/CustomerWindows.h"
#include "platform/ui/Messages.h"

namespace {

// Both list queries select these four columns through the alias s, and the fields and captions in
// drill() name them in this same order, so a change here has to be made there too.
const QString kDrillColumns = QStringLiteral("s.[AR SALE Date], s.[AR SALE Document Type], s.[AR SALE Ext Document #], s.[AR SALE Total]");

// One configuration serves both windows: the flag picks the form name, the query, the captions and
// how an empty list and a sales memo without a number are treated.
DocumentDrillConfig drill(bool projects)
{
    DocumentDrillConfig c;
    c.formName = projects ? QStringLiteral("frm_AR_Cust_Proj_Drill") : QStringLiteral("frm_AR_Cust_Drill");
    c.caption = QStringLiteral("Transactions");
    c.updateTable = QStringLiteral("AR Sales");
    // The project's list is the documents whose lines carry the project.
    c.listSql = projects ? QStringLiteral("SELECT %1 FROM [AR Sales] s WHERE s.[AR SALE Document #] IN (SELECT d.[AR SALED Document #] "
                                          "FROM [AR Sales Detail] d WHERE LOWER(d.[AR SALED Project]) = LOWER(?))")
                               .arg(kDrillColumns)
                         : QStringLiteral("SELECT %1 FROM [AR Sales] s WHERE LOWER(s.[AR SALE Customer ID]) = LOWER(?)").arg(kDrillColumns);
    // Must stay the alias that both queries give [AR Sales].
    c.sortAlias = QStringLiteral("s.");
    c.fields = {QStringLiteral("AR SALE Date"), QStringLiteral("AR SALE Document Type"), QStringLiteral("AR SALE Ext Document #"),
                QStringLiteral("AR SALE Total")};
    c.captions = projects ? QStringList{QStringLiteral("Date"), QStringLiteral("Document Type"), QStringLiteral("Document #"),
                                        QStringLiteral("Amount")}
                          : QStringList{QStringLiteral("Date"), QStringLiteral("Type"), QStringLiteral("Doc #"), QStringLiteral("Amount")};
    c.emptyListActs = projects;
    // Returns false when nothing is opened here, otherwise what openDocument answers. The flag is
    // captured by value because the function is called long after drill() has returned.
    c.open = [projects](QWidget* drill, const QString& type, const QString& number) {
        static const QStringList opened{QStringLiteral("Credit Memo"), QStringLiteral("Invoice"), QStringLiteral("Return"),
                                        QStringLiteral("Sales Memo")};
        // The type is matched exactly, letter case included: "Invoice" goes on to openDocument,
        // "invoice" does not.
        if (!opened.contains(type))
            return false;
        // In the project window a memo whose number is empty or only blanks gets a message instead
        // of a window; the customer window hands the same row on to openDocument.
        if (projects && type == QLatin1String("Sales Memo") && number.trimmed().isEmpty()) {
            Messages::show(QStringLiteral("None document"), QStringLiteral("Sales memo"), Messages::Icon::None, Messages::Buttons::Ok,
                           drill);
            return false;
        }
        return CustomerWindows::openDocument(type, number);
    };
    return c;
}

} // namespace

frm_AR_Cust_Drill::frm_AR_Cust_Drill(QWidget* parent) : DocumentDrill(drill(false), parent) {}

frm_AR_Cust_Proj_Drill::frm_AR_Cust_Proj_Drill(QWidget* parent) : DocumentDrill(drill(true), parent) {}
