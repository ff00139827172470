// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "lookups/PickRow.h"
#include "platform/ui/Messages.h"

#include <QList>
#include <functional>
#include <optional>

class QWidget;
class Recordset;

// One control of an opener that a choice writes. The text comes from a column of the pick list (as the
// grid shows it), from a field of the chosen row, or is a constant.
struct HandBackTarget {
    enum class Kind {
        Text,     // a box's text or a label's caption, set as an edit would set it
        GridCell, // a column of the current row of a grid
        Lock,     // the box can no longer be typed into
    };
    Kind kind = Kind::Text;
    QString control;                 // objectName inside the opener
    int column = 0;                  // the pick list's column whose text is written
    QString field;                   // when set: this field of the chosen row instead
    std::optional<QString> constant; // when set: this text instead
    int gridColumn = -1;             // GridCell: the grid's column

    static HandBackTarget text(const QString& control, int column = 0);
    static HandBackTarget fieldText(const QString& control, const QString& field);
    static HandBackTarget constantText(const QString& control, const QString& text);
    static HandBackTarget cell(const QString& grid, int gridColumn, int column = 0);
    static HandBackTarget lock(const QString& control);

    // The text this target receives from a chosen row.
    QString textOf(const PickRow& row) const;
};

// Where one caller code (or one opener name) sends the chosen row.
struct HandBackRoute {
    int code = 0; // the caller code; 0 in tables whose openers are told by name
    QString form; // the opener's form name; empty: whichever form opened the list
    QList<HandBackTarget> targets;
    QString recordsetKey; // when set: the opener's recordset moves to the row whose field of this name matches
    // A test of the chosen row before writing: why it is refused, empty when it is taken. A refused row
    // shows that text (with `refusal`'s title and icon) and writes empty text instead.
    std::function<QString(const PickRow&)> refusalOf;
    Messages::Message refusal;

    // The common routes: the chosen row's first column into one text box of the form, or also its
    // second column into the label beside the box.
    static HandBackRoute box(int code, const QString& form, const QString& control)
    {
        return {code, form, {HandBackTarget::text(control)}, {}, {}, {}};
    }
    static HandBackRoute boxAndLabel(int code, const QString& form, const QString& control, const QString& label)
    {
        return {code, form, {HandBackTarget::text(control), HandBackTarget::text(label, 1)}, {}, {}, {}};
    }
};

// The contract of a pick list with its openers: which controls of which form receive what, by code.
// A new opener is wired by adding its route; the pick list itself knows nothing of its openers.
class HandBackTable {
public:
    HandBackTable(std::initializer_list<HandBackRoute> routes) : routes_(routes) {}
    explicit HandBackTable(QList<HandBackRoute> routes) : routes_(std::move(routes)) {}

    const QList<HandBackRoute>& routes() const { return routes_; }
    // The route of a code for the opener of that name (a route without a form serves every opener).
    const HandBackRoute* find(int code, const QString& form) const;
    bool knows(int code) const;

    // Writes the chosen row into the opener's controls (found by objectName) and, for a recordset route,
    // moves the opener's recordset. False when no route fits the code and opener, or the row was refused
    // or could not be written; the opener is then unchanged (a refused row empties its targets).
    bool apply(int code, const PickRow& row, QWidget* opener, Recordset* openerRecordset = nullptr) const;

private:
    QList<HandBackRoute> routes_;
};

namespace HandBack {
// The form name an opener answers to: its objectName, else its class name.
QString formName(const QWidget* opener);
// Sets a control's text as an edit would (line edit, label, combo box, plain text).
bool writeText(QWidget* control, const QString& text);
// Sets the text of one column of a grid's current row through its model.
bool writeCell(QWidget* grid, int column, const QString& text);
// Moves a recordset to its first row whose field equals the key; a key that no row has leaves it where it
// was (false). Saving a pending edit on the way may throw DbError.
bool moveToKey(Recordset& rs, const QString& keyField, const QVariant& key);
// Exact equality of two stored values; null equals nothing.
bool sameValue(const QVariant& a, const QVariant& b);
} // namespace HandBack
