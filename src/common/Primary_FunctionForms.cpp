// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/Primary_FunctionForms.h"

#include "companydata/ListPlaces.h"

#include "platform/db/CompanyDb.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/ShapedRecordset.h"
#include "platform/ui/BoxRefusal.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/DisplayFormat.h"
#include "platform/ui/FormState.h"
#include "platform/ui/KeyFilters.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Messages.h"
#include "platform/ui/NumberInput.h"
#include "posting/CheckNumbers.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSqlQuery>
#include <algorithm>
#include <functional>

namespace Primary_Function {

namespace {

// The hourglass while a routine waits on the database.
class BusyPointer {
public:
    BusyPointer()
    {
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            active_ = true;
        }
    }
    ~BusyPointer()
    {
        if (active_)
            QGuiApplication::restoreOverrideCursor();
    }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

private:
    bool active_ = false;
};

// Sends what is pending: a batch recordset its cached rows, an immediate one its edit of the row.
void sendPending(Recordset& rs, Recordset::Affect affect)
{
    if (rs.options().lock == Recordset::Lock::BatchOptimistic)
        rs.updateBatch(affect);
    else if (rs.editMode() != Recordset::EditMode::None)
        rs.update();
}

// The row before the deleted one; past the end (or before the start), the first row.
void stepBack(Recordset& rs)
{
    if (rs.recordCount() <= 0)
        return;
    if (rs.eof() || rs.bof())
        rs.moveFirst();
    else
        rs.movePrevious();
}

enum class Outcome { Refused, Kept, Deleted, DeletedAndPlaced, NoRow };

// The steps shared by both kinds of recordset, up to the move after a delete.
Outcome deleteHeader(Recordset& header, const QString& formCaption, BusyCursor& busy, const std::function<void(Recordset::Affect)>& send,
                     const std::function<std::optional<QString>()>& erase = {})
{
    if (header.recordCount() <= 0)
        return Outcome::Refused;
    const int position = header.absolutePosition();
    if (position == 1) {
        Messages::show(QStringLiteral("Deleting first record is not allowed. Deleting instruction is cancelled"),
                       QStringLiteral("Information"), Messages::Icon::Information, Messages::Buttons::Ok);
        send(Recordset::Affect::All);
        return Outcome::Refused;
    }
    if (position < 2)
        return Outcome::NoRow;
    send(Recordset::Affect::Current);
    busy.restore();
    if (Messages::show(QStringLiteral("Are you sure that you want delete current ") + formCaption + QLatin1Char('?'), QString(),
                       Messages::Icon::None, Messages::Buttons::YesNo)
        != Messages::Answer::Yes)
        return Outcome::Kept;
    BusyCursor again;
    if (erase) {
        if (const std::optional<QString> why = erase()) {
            again.restore();
            Messages::show(*why, QStringLiteral("Delete Error."), Messages::Icon::Critical, Messages::Buttons::Ok);
            return Outcome::Refused;
        }
        // Gone from the database: the rows as stored now, on the one before it.
        header.requery();
        header.setAbsolutePosition(std::min(position - 1, header.recordCount()));
        return Outcome::DeletedAndPlaced;
    }
    header.deleteCurrent();
    send(Recordset::Affect::All);
    return Outcome::Deleted;
}

} // namespace

bool CheckValueUnused(const QString& query, const QVariantList& params)
{
    return CheckValueUnused([&] { return CompanyDb::db().query(query, params).next(); });
}

bool CheckValueUnused(const std::function<bool()>& inUse)
{
    bool found = false;
    {
        BusyPointer busy;
        found = inUse();
    }
    if (!found)
        return true;
    Messages::show(QStringLiteral("The value is already in used!"), QStringLiteral("Error"), Messages::Icon::Critical);
    return false;
}

QString GetNextCheckNo(Database& db, const QString& bankAccountId)
{
    // The checkbook's own answer, so a number spent meanwhile is never offered again.
    if (!CheckNumbers::BankOf(db, bankAccountId)) {
        Messages::show(QStringLiteral("There is an error on Bank setup!"), QStringLiteral("Critical Error"), Messages::Icon::Critical);
        return QStringLiteral("Error");
    }
    return CheckNumbers::Next(db, bankAccountId);
}

bool CheckEmptyRecordset(Recordset& rs, QWidget* window, const QString& name, const QString& more)
{
    if (rs.recordCount() != 0)
        return false;
    QString text = name + QStringLiteral(" is empty. Creating new ") + name + QLatin1Char('.');
    if (!more.isEmpty())
        text += QStringLiteral("\n\n") + more;
    Messages::sayInWindow(text, QStringLiteral("Information"), window);
    return true;
}

bool DeleteCurrentRecord(Recordset& rs, const QString& formCaption, const std::function<void()>& rebindGrid,
                         const std::function<std::optional<QString>()>& erase)
{
    BusyCursor busy;
    const Outcome o = deleteHeader(
        rs, formCaption, busy, [&rs](Recordset::Affect a) { sendPending(rs, a); }, erase);
    if (o == Outcome::Refused || o == Outcome::Kept)
        return false;
    if (o != Outcome::DeletedAndPlaced)
        stepBack(rs);
    if (rebindGrid)
        rebindGrid();
    return o == Outcome::Deleted || o == Outcome::DeletedAndPlaced;
}

bool DeleteCurrentRecord(ShapedRecordset& rs, const QString& formCaption, const std::function<void(Recordset&)>& rebindGrid)
{
    BusyCursor busy;
    // The lines of a header that is new get its key only when the shaped recordset writes both, so its
    // pending changes always go together.
    const Outcome o = deleteHeader(rs.header(), formCaption, busy, [&rs](Recordset::Affect) { rs.updateBatch(); });
    if (o == Outcome::Refused || o == Outcome::Kept)
        return false;
    stepBack(rs.header());
    if (rebindGrid)
        rebindGrid(rs.chapter());
    return o == Outcome::Deleted;
}

bool IsIgnoredGridError(int errorCode)
{
    return errorCode == 6153 || errorCode == 7007 || errorCode == 7011;
}

namespace {

// A form closing with rows sends its edit (except while all forms close); a failed save keeps the form
// open with the edit. Otherwise a pending edit is dropped.
short closeRecordset(Recordset& header, const std::function<void()>& save, const std::function<void()>& close)
{
    if (header.recordCount() != 0 && !gClosingAllForms) {
        try {
            save();
        } catch (const DbError& e) {
            Messages::show(e.text());
            return 1;
        }
        close();
        return 0;
    }
    try {
        if (header.recordCount() > 0 && header.editMode() != Recordset::EditMode::None)
            header.cancelUpdate();
    } catch (const DbError&) {
    }
    close();
    return 0;
}

} // namespace

short CloseFormRecordset(Recordset& rs)
{
    return closeRecordset(
        rs,
        [&rs] {
            rs.update();
            if (rs.options().lock == Recordset::Lock::BatchOptimistic && rs.hasPendingChanges())
                rs.updateBatch(Recordset::Affect::All);
        },
        [&rs] { rs.close(); });
}

short CloseFormRecordset(ShapedRecordset& rs)
{
    Recordset& header = rs.header();
    return closeRecordset(
        header,
        [&] {
            header.update();
            rs.updateBatch();
        },
        [&rs] { rs.close(); });
}

bool FilterKeyAscii(int keyAscii, const QString& allowed)
{
    if (keyAscii == 8 || keyAscii == 9)
        return true;
    if (keyAscii > 0 && keyAscii <= 0xFFFF && KeyFilters::isAllowed(QChar(char16_t(keyAscii)), allowed))
        return true;
    QApplication::beep();
    return false;
}

bool FormatCurrencyBox(QLineEdit* box)
{
    if (!box)
        return false;
    // The rule of every number box: an amount in whole cents, not below 0. Text it refuses stays as typed
    // and the refusal names the box; an amount is shown as it is taken (an empty box as $0.00).
    const NumberInput::Limits limits = NumberInput::nonNegative();
    const NumberInput::Reading r = NumberInput::read(box->text(), DisplayFormat::currency(), ColumnInfo::Kind::Money, &limits);
    if (!r.value) {
        BoxRefusal::refuse(box, NumberInput::refusal(box->text(), BoxRefusal::captionOf(box), r.why, DisplayFormat::currency(),
                                                     ColumnInfo::Kind::Money, &limits));
        return false;
    }
    box->setText((r.value->isNull() ? Money() : Money::fromVariant(*r.value)).toCurrencyString());
    return true;
}

bool ValidateComboText(QComboBox* combo)
{
    if (!combo)
        return false;
    // Text typed into a list box that names one of its entries is that entry, picked.
    if (ListBox::takeTyped(combo))
        return false;
    const QString text = combo->currentText();
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemText(i) == text)
            return false;
    if (combo->count() > 0) {
        combo->setCurrentIndex(0);
        if (combo->isEditable() && combo->currentText() != combo->itemText(0))
            combo->setEditText(combo->itemText(0));
    } else if (combo->isEditable()) {
        combo->setEditText(QString());
    } else {
        combo->setCurrentIndex(-1);
    }
    return true;
}

bool ComboLeft(const QComboBox* combo, Qt::FocusReason reason)
{
    if (!combo || reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
        return false;
    if (QApplication::activePopupWidget() || (combo->view() && combo->view()->isVisible()))
        return false;
    const QWidget* focus = QApplication::focusWidget();
    return !(focus && (focus == combo || combo->isAncestorOf(focus)));
}

void NoSuchSelection(QComboBox* combo)
{
    Messages::afterTyping(QStringLiteral("There is no such selection"), QStringLiteral("Information"), Messages::Icon::Information, combo);
}

void FillComboFromSql(QComboBox* combo, QLabel* label, const QString& sql, const QVariantList& params)
{
    // The empty list's message says where its entries are made, in the window itself: a window fills its
    // lists as it opens, and a box then would take the keys typed for the window.
    if (combo && !FillComboQuietly(combo, sql, params))
        Messages::sayInWindow(QStringLiteral("There is no data for ") + (label ? label->text() : QString()) + QLatin1Char('\n')
                                  + ListPlaces::whereMade(ListPlaces::of(ListPlaces::tableOf(sql))),
                              QString(), combo->window());
}

bool FillComboQuietly(QComboBox* combo, const QString& sql, const QVariantList& params)
{
    if (!combo)
        return false;
    const QString remembered = combo->currentText();
    const QList<QSqlRecord> rows = CompanyDb::db().rows(sql, params);
    if (!rows.isEmpty()) {
        QStringList items;
        items.reserve(rows.size());
        for (const QSqlRecord& r : rows) {
            if (r.value(0).isNull())
                throw DbError(DbError::Kind::Other, QStringLiteral("Invalid use of Null"));
            items << r.value(0).toString();
        }
        // The list is rebuilt quietly: boxes bound to the combo see only where its text ends up.
        QSignalBlocker quiet(combo);
        combo->clear();
        combo->addItems(items);
        if (combo->isEditable())
            combo->setEditText(remembered);
        else
            combo->setCurrentIndex(combo->findText(remembered, Qt::MatchExactly | Qt::MatchCaseSensitive));
    }
    ValidateComboText(combo);
    return !rows.isEmpty();
}

} // namespace Primary_Function
