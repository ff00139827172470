// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "lookups/HandBack.h"

#include "platform/db/DbError.h"
#include "platform/db/Money.h"
#include "platform/db/Recordset.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>

// Carries a row chosen in a pick list into the controls of the window that opened it. The factory
// functions describe single targets; a table holds the routes made of them. apply() finds the
// route for the code and the opener's form name, runs its refusal test, writes the targets in
// order and last moves the opener's recordset if the route names a key. Controls are looked up by
// object name at that moment, so a target whose control is not found is silently skipped.
HandBackTarget HandBackTarget::text(const QString& control, int column)
{
    HandBackTarget t;
    t.control = control;
    t.column = column;
    return t;
}

HandBackTarget HandBackTarget::fieldText(const QString& control, const QString& field)
{
    HandBackTarget t;
    t.control = control;
    t.field = field;
    return t;
}

HandBackTarget HandBackTarget::constantText(const QString& control, const QString& text)
{
    HandBackTarget t;
    t.control = control;
    t.constant = text;
    return t;
}

HandBackTarget HandBackTarget::cell(const QString& grid, int gridColumn, int column)
{
    HandBackTarget t;
    t.kind = Kind::GridCell;
    t.control = grid;
    t.gridColumn = gridColumn;
    t.column = column;
    return t;
}

HandBackTarget HandBackTarget::lock(const QString& control)
{
    HandBackTarget t;
    t.kind = Kind::Lock;
    t.control = control;
    return t;
}

QString HandBackTarget::textOf(const PickRow& row) const
{
    // A constant wins over a field, and a field over the column. A constant may be an empty text,
    // which clears the control.
    if (constant)
        return *constant;
    if (!field.isEmpty())
        return row.value(field).toString();
    return row.text(column);
}

const HandBackRoute* HandBackTable::find(int code, const QString& form) const
{
    const HandBackRoute* any = nullptr;
    for (const HandBackRoute& r : routes_) {
        if (r.code != code)
            continue;
        if (r.form == form)
            return &r;
        // Remembered but not returned yet, since a later route naming this very form takes
        // precedence.
        if (r.form.isEmpty() && !any)
            any = &r;
    }
    return any;
}

bool HandBackTable::knows(int code) const
{
    for (const HandBackRoute& r : routes_)
        if (r.code == code)
            return true;
    return false;
}

bool HandBackTable::apply(int code, const PickRow& row, QWidget* opener, Recordset* openerRecordset) const
{
    if (!opener)
        return false;
    const HandBackRoute* route = find(code, HandBack::formName(opener));
    if (!route)
        return false;

    bool accepted = true;
    if (route->refusalOf) {
        QString why;
        try {
            // The test may query the database; if that fails, nothing has been written yet.
            why = route->refusalOf(row);
        } catch (const DbError& e) {
            Messages::show(e.text());
            return false;
        }
        accepted = why.isEmpty();
        if (!accepted)
            Messages::show(why, route->refusal.title, route->refusal.icon, route->refusal.buttons);
    }

    bool wrote = false;
    for (const HandBackTarget& t : route->targets) {
        auto* control = opener->findChild<QWidget*>(t.control);
        if (!control)
            continue;
        // A refused row still goes through the targets, so that its boxes and cells are emptied
        // instead of keeping an old value.
        const QString text = accepted ? t.textOf(row) : QString();
        switch (t.kind) {
        // The write stands left of the ||, so it runs even when an earlier target was already
        // written.
        case HandBackTarget::Kind::Text: wrote = HandBack::writeText(control, text) || wrote; break;
        case HandBackTarget::Kind::GridCell: wrote = HandBack::writeCell(control, t.gridColumn, text) || wrote; break;
        case HandBackTarget::Kind::Lock:
            if (accepted)
                if (auto* box = qobject_cast<QLineEdit*>(control))
                    box->setReadOnly(true);
            break;
        }
    }

    if (accepted && !route->recordsetKey.isEmpty() && openerRecordset && openerRecordset->isOpen()) {
        try {
            wrote = HandBack::moveToKey(*openerRecordset, route->recordsetKey, row.value(route->recordsetKey)) || wrote;
        } catch (const DbError& e) {
            // The opener's pending edit could not be saved on the way: the recordset stays on its row.
            Messages::show(e.text());
            return false;
        }
    }
    // A refusal returns false even though its targets were emptied.
    return accepted && wrote;
}

namespace HandBack {

QString formName(const QWidget* opener)
{
    if (!opener)
        return {};
    return opener->objectName().isEmpty() ? QString::fromLatin1(opener->metaObject()->className()) : opener->objectName();
}

bool writeText(QWidget* control, const QString& text)
{
    if (auto* box = qobject_cast<QLineEdit*>(control)) {
        box->setText(text);
        return true;
    }
    if (auto* label = qobject_cast<QLabel*>(control)) {
        label->setText(text);
        return true;
    }
    if (auto* combo = qobject_cast<QComboBox*>(control)) {
        combo->setCurrentText(text);
        return true;
    }
    if (auto* plain = qobject_cast<QPlainTextEdit*>(control)) {
        plain->setPlainText(text);
        return true;
    }
    return false;
}

bool writeCell(QWidget* grid, int column, const QString& text)
{
    auto* view = qobject_cast<QAbstractItemView*>(grid);
    if (!view || !view->model())
        return false;
    const QModelIndex current = view->currentIndex();
    // Also stops a target whose gridColumn was left at -1.
    if (!current.isValid() || column < 0 || column >= view->model()->columnCount())
        return false;
    return view->model()->setData(view->model()->index(current.row(), column), text, Qt::EditRole);
}

bool moveToKey(Recordset& rs, const QString& keyField, const QVariant& key)
{
    const int f = rs.fieldIndex(keyField);
    // A null key matches no row, so the search is not started.
    if (f < 0 || key.isNull())
        return false;
    return rs.findValue(
        f, [&](const QVariant& v) { return sameValue(v, key); }, false);
}

bool sameValue(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull())
        return false;
    const auto moneyType = QMetaType::fromType<Money>();
    // One Money side is enough: both values are converted and compared by their units.
    if (a.metaType() == moneyType || b.metaType() == moneyType)
        return Money::fromVariant(a).units() == Money::fromVariant(b).units();
    const int ta = a.metaType().id();
    const int tb = b.metaType().id();
    // Two strings go on to the last comparison, mixed types to the conversions in between.
    if (ta == tb && ta != QMetaType::QString)
        return a == b;
    const auto integral = [](int t) {
        return t == QMetaType::Int || t == QMetaType::LongLong || t == QMetaType::UInt || t == QMetaType::ULongLong || t == QMetaType::Short
               || t == QMetaType::UShort;
    };
    // Integer widths may differ between the two values: Int 5 equals LongLong 5.
    if (integral(ta) && integral(tb))
        return a.toLongLong() == b.toLongLong();
    // A value that cannot be read as a date converts to an invalid one, and two invalid dates
    // compare equal, hence the validity test.
    if (ta == QMetaType::QDate || tb == QMetaType::QDate)
        return a.toDate() == b.toDate() && a.toDate().isValid();
    // Types still different here meet as text: Int 7 equals "7" but not "07".
    return a.toString() == b.toString();
}

} // namespace HandBack
