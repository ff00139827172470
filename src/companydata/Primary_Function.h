#pragma once
#include "platform/db/Money.h"

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>

class Database;
class QComboBox;
class QLabel;
class QLineEdit;
class Recordset;
class ShapedRecordset;

// Single-value queries and sums over the open company, and the amount in words of a check.
//
// The pieces of a query (expression, table, condition) are the program's own SQL text: bracketed names
// and a condition with "?" placeholders. Every value goes in `params`, never into the text.
namespace Primary_Function {

// "Select <expression> From <table> Where <condition>": the first column added up over all rows, nulls
// skipped; 0 when there is no row. For quantities and rates; money columns go through SumMoney.
double SumField(const QString& expression, const QString& table, const QString& condition,
                const QVariantList& params = {});
// The same for money columns (exact).
Money SumMoney(const QString& expression, const QString& table, const QString& condition,
               const QVariantList& params = {});
// "Select Count (<field>)  From <table> Where <condition>"; 0 when the count comes back null.
qlonglong CountRecords(const QString& field, const QString& table, const QString& condition,
                       const QVariantList& params = {});
// The column <field> (a plain column name, bracketed or not) of the first row; " " when there is no row
// or the value is null. An empty condition reads the first row of the table (the one-row settings tables).
// Values come typed by their column (a money column gives Money, a date column QDate).
QVariant LookupField(const QString& field, const QString& table, const QString& condition = {},
                     const QVariantList& params = {});
// The value unless it is null; for null the default (the whole number 0 when none is given).
QVariant NullToValue(const QVariant& value, const QVariant& defaultValue = QVariant(0));
// "[Name]" gives "Name": when the first character is "[", the first and the last character go.
QString StripBrackets(const QString& name);
// True when the query finds no row; otherwise shows "The value is already in used!" and answers false.
bool CheckValueUnused(const QString& query, const QVariantList& params = {});
// The next check number of a bank account, as text; "Error" after a message when there is no such bank.
QString GetNextCheckNo(Database& db, const QString& bankAccountId);

// A check amount in words: "One Thousand Two Hundred Thirty Four and 56/100". The amount is rounded to
// cents first (RoundCents). A negative amount is written as its size after "Minus ".
QString AmountInWords(Money amount);
QString AmountInWords(double amount);
// floor(100 x + 0.5) / 100: an exact half cent goes up.
Money RoundCents(Money amount);
double RoundCents(double amount);
// The words of a group of one to three digits ("" for 0).
QString HundredsWords(const QString& group);
// The words of two digits: "Ten" to "Nineteen", or a tens word and a digit word.
QString TensWords(const QString& digits);
// "One" to "Nine"; "" for anything else.
QString DigitWord(const QString& digit);

// ---------------------------------------------------------------- forms (Primary_FunctionForms.cpp)
// The small routines the data forms call on their own recordsets, grids, combo boxes, text boxes and
// keys. None keeps state between calls; database failures are DbError to the caller unless said.
// An empty table: tells the user "<name> is empty. Creating new <name>." and answers true, so that the
// caller starts a new record as its Add does. Any other count answers false and shows nothing.
bool CheckEmptyRecordset(Recordset& rs, const QString& name);

// Deletes the current header row after confirmation, except the first row, which is never deleted this
// way. Afterwards the row before the deleted one is current and the grid is bound again to the lines of
// the row then current. True only when a row was deleted.
bool DeleteCurrentRecord(Recordset& rs, const QString& formCaption, const std::function<void()>& rebindGrid = {});
bool DeleteCurrentRecord(ShapedRecordset& rs, const QString& formCaption,
                         const std::function<void(Recordset& chapter)>& rebindGrid = {});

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

// An amount box losing the focus: its number is shown as "$###,###,##0.00"; a box that holds no number,
// or a negative one, gets "Please enter a number" and "$0.00".
void FormatCurrencyBox(QLineEdit* box);

// Replaces a combo box's list with the first column of the query's rows (values as bound parameters)
// on the company connection; an empty result says "There is no data for <label caption>" and keeps the
// list. The text the box had stays only when it is still one of the items.
void FillComboFromSql(QComboBox* combo, QLabel* label, const QString& sql, const QVariantList& params = {});

// Keeps a combo box's text one of its items: when it is none (compared exactly), the text becomes the
// first item (empty when there is none) and the answer is true.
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
