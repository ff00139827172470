// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/Primary_SUB.h"

#include "common/ErrorLogMessages.h"
#include "platform/db/CompanyDb.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/ShapedRecordset.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Messages.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSqlQuery>
#include <QSqlRecord>

namespace Primary_SUB {

namespace {

// Keeps the setup checklist flags in [SYS Setup] and tests them for completeness, saves and
// re-reads the header/detail recordsets behind the document forms, and works out due dates.
// Writing a flag normally leads straight into the completeness test, which reads the table through
// the open company's connection. The save routines share one pattern: pending edits go out first,
// a database error is shown instead of thrown, and the grid is taken off its lines while rows are
// re-read. Due dates are read from and written back to text in the format below.
const QString kDateFormat = QStringLiteral("MM/dd/yyyy");

// The name as the table spells it (PostgreSQL hands back lower-case names).
QString setupColumnName(const QString& name)
{
    // The caller gets the list's spelling, not its own: "tax groups" comes back as "Tax Groups".
    for (const QString& c : SetupColumns())
        if (c.compare(name, Qt::CaseInsensitive) == 0)
            return c;
    // The empty answer means no such column: SetChecklistFlag refuses the name, CheckSetupComplete
    // falls back to the raw field name.
    return {};
}

QDate parseDate(const QString& text)
{
    const QString t = text.trimmed();
    // The two-digit form is tried first; "3/7/2026" fails it and is read by the second pattern.
    // Text that fits neither gives an invalid QDate, which the caller has to test.
    QDate d = QDate::fromString(t, kDateFormat);
    if (!d.isValid())
        d = QDate::fromString(t, QStringLiteral("M/d/yyyy"));
    return d;
}

void reportSaveFailure(const DbError& e)
{
    Messages::show(e.text(), {}, Messages::Icon::None, Messages::Buttons::Ok);
}

} // namespace

const QStringList& SetupColumns()
{
    // The order matters: CheckSetupComplete skips modules by position, so 10 is Credit Cards Used,
    // 15 Projects and 16 Payroll. A column inserted before these shifts the positions there.
    static const QStringList columns{QStringLiteral("Chart Of Accounts"),
                                     QStringLiteral("Company"),
                                     QStringLiteral("Tax Authorities"),
                                     QStringLiteral("Tax Groups"),
                                     QStringLiteral("Shipping Methods"),
                                     QStringLiteral("Payment Terms"),
                                     QStringLiteral("Item Categories"),
                                     QStringLiteral("Vendors"),
                                     QStringLiteral("Employees"),
                                     QStringLiteral("Customers"),
                                     QStringLiteral("Credit Cards Used"),
                                     QStringLiteral("Items"),
                                     QStringLiteral("Accounting Preferences"),
                                     QStringLiteral("Sales Preferences"),
                                     QStringLiteral("Purchasing Preferences"),
                                     QStringLiteral("Projects"),
                                     QStringLiteral("Payroll")};
    return columns;
}

void SetChecklistFlag(Database& conn, Recordset& rs, const QString& fieldName, int noRecheck)
{
    // A row being added but not saved does not count.
    if (rs.isOpen() && rs.editMode() != Recordset::EditMode::None)
        rs.cancelUpdate();
    // A recordset that is not open counts as having no rows, so the flag is cleared.
    SetChecklistFlag(conn, fieldName, rs.isOpen() && rs.recordCount() > 0, noRecheck);
}

void SetChecklistFlag(Database& conn, const QString& fieldName, bool hasRows, int noRecheck)
{
    // A column name cannot be a bound parameter, so only a name found in the list is put into the
    // SQL text. The lookup comes before the transaction, so an unknown name writes nothing.
    const QString column = setupColumnName(fieldName);
    if (column.isEmpty())
        throw DbError(DbError::Kind::InvalidName, QStringLiteral("\"%1\" is not a setup checklist item.").arg(fieldName));
    {
        // The count, the insert of a missing row and the update are committed together. The block
        // ends the transaction's scope before the completeness test below reads the table.
        Transaction t(conn, Transaction::Mode::Immediate);
        if (conn.scalar(QStringLiteral("SELECT COUNT(*) FROM [SYS Setup]")).toLongLong() == 0)
            conn.exec(QStringLiteral("INSERT INTO [SYS Setup] DEFAULT VALUES"));
        conn.exec(QStringLiteral("UPDATE [SYS Setup] SET %1 = ?").arg(conn.dialect().quoteIdentifier(column)), {hasRows});
        t.commit();
    }
    if (noRecheck != 1)
        CheckSetupComplete(0);
}

// The comparison is case-sensitive, so the name must be spelled as in SetupColumns().
QString ChecklistCompletedBy(const QString& column)
{
    // The item window records whether the item it shows as it closes has a price: a new item or one
    // without a price leaves the flag as it was, or clears it.
    if (column == QLatin1String("Items"))
        return QStringLiteral("Items is ticked when the item window is closed while it shows an item that has a price "
                              "(its Pricing button).");
    // The checklist's button opens the payroll settings, but the flag is the pay run window's.
    if (column == QLatin1String("Payroll"))
        return QStringLiteral("Payroll is ticked when the Pay Employees window is closed while it lists employees.");
    return {};
}

SetupCheck CheckSetupComplete(int showMessage)
{
    static const QList<int> optional{10, 15, 16};
    SetupCheck result;
    try {
        QSqlQuery q = CompanyDb::db().query(QStringLiteral("SELECT * FROM [SYS Setup]"));
        const QSqlRecord fields = q.record();
        // -1 means that no unfinished module was found; otherwise this is the field position of
        // the first one.
        int stop = -1;
        if (!q.next()) {
            stop = 0;
        } else {
            for (int i = 0; i < fields.count(); ++i) {
                if (optional.contains(i))
                    continue;
                const QVariant v = q.value(i);
                // Only a stored false stops the search. With Company (1) and Tax Groups (3) both
                // false, stop is 1 and Company is the one named.
                if (!v.isNull() && !DbValue::toFlag(v)) {
                    stop = i;
                    break;
                }
            }
        }
        // The upper bound also covers a result without fields, where stop 0 would name no column.
        if (stop < 0 || stop >= fields.count()) {
            result.state = SetupState::Complete;
            return result;
        }
        result.state = SetupState::Incomplete;
        // The listed spelling is needed for the message and for ChecklistCompletedBy, which would
        // not recognise a lower-case "items".
        result.module = setupColumnName(fields.fieldName(stop));
        if (result.module.isEmpty())
            result.module = fields.fieldName(stop);
        if (showMessage == 1) {
            QString text = QStringLiteral("Setup Module is not completed in ") + result.module
                           + QStringLiteral(" , you have to complete the Module before you could continue to the other module.")
                           + QStringLiteral("Use the checklist to complete it.");
            if (const QString how = ChecklistCompletedBy(result.module); !how.isEmpty())
                text += QStringLiteral("\n\n") + how;
            Messages::show(text, QStringLiteral("Setup Module Not Completed"), Messages::Icon::Information);
        }
    } catch (const DbError& e) {
        if (e.kind() != DbError::Kind::LoginFailed) {
            result.state = SetupState::Failed;
            return result;
        }
        // The company cannot be used with this login: close it rather than end the program.
        Messages::show(QStringLiteral("Error: ") + e.text(), {}, Messages::Icon::Critical);
        CompanyDb::close();
        result.state = SetupState::LoginRefused;
    }
    return result;
}

void SaveAndRebindGrid(ShapedRecordset& rs, const BindGrid& bindGrid)
{
    Recordset& header = rs.header();
    if (header.recordCount() == 0)
        return;
    // The grid lets go of the lines before the re-read replaces them; the last line binds it again
    // after success and failure alike.
    bindGrid(nullptr);
    try {
        // Pending line edits are saved too, whether or not the header itself is being edited.
        rs.updateBatch();
        // Taken after the save and before the re-read, to find the same document again. If the
        // save throws, the re-read is skipped too, which keeps the pending edits.
        const Recordset::Bookmark current = header.bookmark();
        rs.requery();
        if (current.isValid())
            header.moveToBookmark(current);
    } catch (const DbError& e) {
        reportSaveFailure(e);
    }
    bindGrid(&rs.chapter());
}

void SaveBatchUpdates(ShapedRecordset& rs, bool& savedFlag, int moveLast)
{
    if (rs.header().recordCount() == 0)
        return;
    try {
        rs.updateBatch();
    } catch (const DbError& e) {
        reportSaveFailure(e);
        // Leaving here keeps both the current row and the caller's flag as they were.
        return;
    }
    if (moveLast != 0)
        rs.header().moveLast();
    savedFlag = true;
}

void SaveBatchUpdates(Recordset& rs, bool& savedFlag, int moveLast)
{
    if (rs.recordCount() == 0)
        return;
    try {
        // Unlike the header/detail version, this one first completes an edit still open on the
        // current row, then sends the batch.
        if (rs.editMode() != Recordset::EditMode::None)
            rs.update();
        rs.updateBatch();
    } catch (const DbError& e) {
        reportSaveFailure(e);
        return;
    }
    if (moveLast != 0)
        rs.moveLast();
    savedFlag = true;
}

QDate DueDate(Database& conn, const QString& terms, const QDate& documentDate)
{
    QSqlQuery q = conn.query(QStringLiteral("SELECT [LIST PAY Net Days] FROM [LIST Payment Terms] WHERE [LIST PAY Description] = ?"),
                             {terms});
    // Unknown terms and terms without net days differ: the first fall back to 30 days, so 01/20
    // becomes 02/19, while the second throw.
    if (!q.next())
        return documentDate.addDays(30);
    if (q.value(0).isNull())
        throw DbError(DbError::Kind::Other, QStringLiteral("The payment terms \"%1\" have no net days.").arg(terms));
    bool ok = false;
    const double days = q.value(0).toDouble(&ok);
    if (!ok)
        throw DbError(DbError::Kind::Other, QStringLiteral("The net days of the payment terms \"%1\" are no number.").arg(terms));
    // The conversion cuts off a fraction: 30.9 net days add 30.
    return documentDate.addDays(qint64(days));
}

void DueDateDay(Database& conn, const QString& termsText, const QString& dateText, QString& dueText)
{
    if (termsText.isEmpty()) {
        Messages::show(QStringLiteral("Payment terms is Empty. Please fill it and after that again enter date!!!"), QStringLiteral("Error"),
                       Messages::Icon::Critical);
        return;
    }
    try {
        const QDate date = parseDate(dateText);
        // Thrown to the handler below, so a bad date and bad terms end the same way; dueText is
        // assigned only once the whole calculation has succeeded.
        if (!date.isValid())
            throw DbError(DbError::Kind::Other, QStringLiteral("\"%1\" is not a date.").arg(dateText));
        dueText = DueDate(conn, termsText, date).toString(kDateFormat);
    } catch (const std::exception& e) {
        ErrorLog::write(QStringLiteral("Order Transactions"), QStringLiteral("DueDateDay"), e, true);
    }
}

void DueDateDay(Database& conn, QComboBox* termsCombo, QLineEdit* dateBox, QLineEdit* dueBox)
{
    // Starts as the box's present text, so a calculation that gives no date compares equal below
    // and the box is not touched. Setting equal text again would still clear its selection and
    // undo history.
    QString due = dueBox->text();
    DueDateDay(conn, termsCombo->currentText(), dateBox->text(), due);
    if (due != dueBox->text())
        dueBox->setText(due);
}

void SetFieldAndRebind(ShapedRecordset& rs, const BindGrid& bindGrid, const QString& fieldName, const QString& value)
{
    Recordset& header = rs.header();
    if (header.recordCount() == 0 || !header.hasCurrent())
        return;
    try {
        QVariant v = value;
        // A date column gets a QDate parsed from the text; other columns get the text itself.
        if (header.field(fieldName).kind == ColumnInfo::Kind::Date)
            v = parseDate(value);
        header.setValue(fieldName, v);
        header.update();
    } catch (const DbError& e) {
        reportSaveFailure(e);
        // The grid has not been unbound yet, so it simply stays on its lines.
        return;
    }
    const Recordset::Bookmark current = header.bookmark();
    bindGrid(nullptr);
    try {
        rs.updateBatch();
        rs.requery();
        // When the document cannot be found again after the re-read, the first one becomes
        // current, and the grid below shows that one's lines.
        if (!current.isValid() || !header.moveToBookmark(current))
            header.moveFirst();
    } catch (const DbError& e) {
        reportSaveFailure(e);
    }
    bindGrid(&rs.chapter());
}

} // namespace Primary_SUB
