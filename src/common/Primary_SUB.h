// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class Database;
class Recordset;
class ShapedRecordset;
class QComboBox;
class QLineEdit;

// The setup checklist flags with the completeness test, and the save-and-refresh routines of the
// header/detail document forms with their due date.
namespace Primary_SUB {

// The 17 columns of [SYS Setup] in their stored order. The test passes over positions 10, 15 and 16,
// the optional modules.
const QStringList& SetupColumns();

// Records in [SYS Setup] whether the form's recordset has rows (a pending edit of it is cancelled first),
// adding the row when the table has none. `fieldName` is one of SetupColumns(); anything else throws
// DbError (InvalidName). Unless `noRecheck` is 1, runs CheckSetupComplete(0) afterwards.
void SetChecklistFlag(Database& conn, Recordset& rs, const QString& fieldName, int noRecheck);
// The same for a form that knows whether its table has rows without a recordset.
void SetChecklistFlag(Database& conn, const QString& fieldName, bool hasRows, int noRecheck);

// What ticks a checklist item whose flag is not simply "its window closed with rows in its table"; empty
// for the others.
QString ChecklistCompletedBy(const QString& column);

enum class SetupState { Complete, Incomplete, LoginRefused, Failed };
struct SetupCheck {
    SetupState state = SetupState::Failed;
    QString module; // the first incomplete module, as the message names it
};
// Names the first required module of the open company whose flag is not set (a table without a row is
// incomplete at the first column; a null flag counts as set). With `showMessage` 1 it says so in a message.
// A refused login is reported with "Error: " and the company is closed; other failures are silent.
SetupCheck CheckSetupComplete(int showMessage);

// Puts the line grid on a chapter of lines (nullptr: no lines); the form's own binding.
using BindGrid = std::function<void(Recordset* chapter)>;

// Refresh: saves every pending change of headers and lines, re-reads, keeps the same document current
// and binds the grid to its lines. Nothing happens when there is no document. A failed save is reported
// and the edits stay pending.
void SaveAndRebindGrid(ShapedRecordset& rs, const BindGrid& bindGrid);
// Update: saves every pending change; with `moveLast` not 0 the last document becomes current. Sets
// `savedFlag` only on success (a failure is reported, the edits stay pending); nothing when empty.
void SaveBatchUpdates(ShapedRecordset& rs, bool& savedFlag, int moveLast);
void SaveBatchUpdates(Recordset& rs, bool& savedFlag, int moveLast);

// The due date of a document dated `documentDate` on the named payment terms: the date plus the terms'
// net days, or plus 30 days when no terms row has that name. Throws DbError when the terms' net days are
// missing or the table cannot be read.
QDate DueDate(Database& conn, const QString& terms, const QDate& documentDate);
// The due-date routine of the document forms: from the terms box and the date box ("MM/dd/yyyy") into the
// due box. Empty terms give a message and leave the due box as it is; a date or terms row that gives no
// due date is logged silently and leaves the due box as it is.
void DueDateDay(Database& conn, const QString& termsText, const QString& dateText, QString& dueText);
void DueDateDay(Database& conn, QComboBox* termsCombo, QLineEdit* dateBox, QLineEdit* dueBox);

// Writes a header column of the current document (a date column from "MM/dd/yyyy" text), saves every
// pending change, re-reads and binds the grid to the current document's lines. A failed save is reported
// and the edits stay pending. Nothing happens when there is no document.
void SetFieldAndRebind(ShapedRecordset& rs, const BindGrid& bindGrid, const QString& fieldName, const QString& value);

} // namespace Primary_SUB
