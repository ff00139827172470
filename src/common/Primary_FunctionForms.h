// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "companydata/Primary_Function.h"

#include <QString>
#include <QVariantList>
#include <functional>
#include <optional>

class QWidget;

class Database;
class QComboBox;
class QLabel;
class QLineEdit;
class Recordset;
class ShapedRecordset;

// The routines of Primary_Function that show a message or work on a widget; the value routines are in
// companydata/Primary_Function.h.
namespace Primary_Function {

// True when the query finds no row; otherwise shows "The value is already in used!" and answers false.
bool CheckValueUnused(const QString& query, const QVariantList& params = {});
// The same for the caller's own test: true when `inUse` answers false.
bool CheckValueUnused(const std::function<bool()>& inUse);
// The next check number of a bank account, as text (CheckNumbers::Next: past the numbers spent on it);
// "Error" after a message when there is no such bank.
QString GetNextCheckNo(Database& db, const QString& bankAccountId);

// The small routines the data forms call on their own recordsets, grids, combo boxes, text boxes and
// keys. None keeps state between calls; database failures are DbError to the caller unless said.
// An empty table: tells the user "<name> is empty. Creating new <name>." in the window itself (its foot
// line, not a box that would take the keys typed for the window) and answers true, so that the caller
// starts a new record as its Add does. Any other count answers false and shows nothing.
// `more` follows in the same notice (what else the window lacks), after a blank line.
bool CheckEmptyRecordset(Recordset& rs, QWidget* window, const QString& name, const QString& more = {});

// Deletes the current header row after confirmation, except the first row, which is never deleted this
// way. Afterwards the row before the deleted one is current and the grid is bound again to the lines of
// the row then current. True only when a row was deleted. With `erase` the record's own delete runs
// instead of the recordset's (one that may refuse: its reason is shown and nothing goes), and the rows are
// read again afterwards.
bool DeleteCurrentRecord(Recordset& rs, const QString& formCaption, const std::function<void()>& rebindGrid = {},
                         const std::function<std::optional<QString>()>& erase = {});
bool DeleteCurrentRecord(ShapedRecordset& rs, const QString& formCaption, const std::function<void(Recordset& chapter)>& rebindGrid = {});

// The line grid errors that stay silent.
bool IsIgnoredGridError(int errorCode);

// On unloading a document form: saves the pending edit (or drops it while gClosingAllForms is set) and
// closes the recordset. Answers 0 when the form may unload; a save the database refuses is reported
// and answers 1, so the form stays open with the edit.
short CloseFormRecordset(Recordset& rs);
short CloseFormRecordset(ShapedRecordset& rs);

// The KeyPress test of a text box: Backspace (8) and Tab (9) always pass; another key passes when its
// character is in the allowed set (letters in either case); any other key beeps and answers false,
// upon which the caller swallows it.
bool FilterKeyAscii(int keyAscii, const QString& allowed);

// An amount box losing the focus: its amount is shown as "$###,###,##0.00" (an empty box as $0.00) and the
// answer is true; text the number rule refuses (no amount in whole cents, or a negative one) is kept as
// typed, the refusal names the box and takes the focus back, and the answer is false.
bool FormatCurrencyBox(QLineEdit* box);

// Replaces a combo box's list with the first column of the query's rows (values as bound parameters)
// on the company connection; an empty result says "There is no data for <label caption>" and keeps the
// list. The text the box had stays only when it is still one of the items.
void FillComboFromSql(QComboBox* combo, QLabel* label, const QString& sql, const QVariantList& params = {});
// The same without the message: false when the query found no rows (the list is kept).
bool FillComboQuietly(QComboBox* combo, const QString& sql, const QVariantList& params = {});

// Keeps a combo box's text one of its items: a text typed into a list box that names an item takes that
// item as a pick (ListBox::takeTyped); any other text that is none of them (compared exactly) becomes
// the first item (empty when there is none) and the answer is true.
bool ValidateComboText(QComboBox* combo);

// Whether a combo box that lost the focus (or finished its editing) has really been left: not when its
// own drop-down list opened (the choice is yet to come), not while another pop-up is up, not when the
// focus went to another window for a moment or stayed inside the box. Only a real leaving checks the
// text, so "There is no such selection" never comes for a choice being made.
bool ComboLeft(const QComboBox* combo, Qt::FocusReason reason = Qt::OtherFocusReason);

// "There is no such selection" about a list box left with a text its list lacks (already replaced): shown
// once the user stops typing, so the keys typed into the next box go there.
void NoSuchSelection(QComboBox* combo);

} // namespace Primary_Function
