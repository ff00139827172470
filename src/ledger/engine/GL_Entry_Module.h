// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "companydata/Notices.h"
#include "platform/db/Money.h"

#include <QDate>
#include <QString>
#include <QVariant>

class Database;

// The rules of a manual journal entry, apart from its window: numbering, totals, the posting
// preconditions, posting, and deleting. Every routine works on the given connection; database failures
// throw DbError unless said otherwise.
namespace GL_Entry_Module {

inline const QString kCaption = QStringLiteral("GL Entry");
inline const QString kTypeSystem = QStringLiteral("System");
inline const QString kTypeAssembly = QStringLiteral("Assembly");
inline const QString kUnableToPost = QStringLiteral("Unable To Post");
inline const QString kNoItem = QStringLiteral("No Item to post!");
inline const QString kClosedPeriod = QStringLiteral("Unable to post to a closed period!");
inline const QString kNoDate = QStringLiteral("Enter a valid date!");
inline const QString kNoReason = QStringLiteral("Enter a reason!");
inline const QString kPostError = QStringLiteral("An error occurred posting the transaction!");
// Where a test makes a posting fail midway (FaultSeam): write 1 marks the entry posted, after its lines
// and balances are written.
inline const QString kFaultPoint = QStringLiteral("GL_Entry_Module::PostEntry");
inline const QString kLocked = QStringLiteral("This entry is posted: it can no longer be changed or deleted.");

// The number part of a new entry's Ext Document No: the highest entry number plus one ("0" when there
// are no entries).
QString NextNumber(Database& db);
// The reference a new entry starts with: "-Created by " and the user's name; empty without a name.
QString CreatedByReference(const QString& user);

// Whether the stored entry is marked posted (false when there is no such entry).
bool IsPosted(Database& db, const QVariant& entryNo);

struct Totals {
    Money debit;
    Money credit;
    int lines = 0;
    Money balance() const { return debit - credit; }
};
// The totals of the entry's stored lines (a missing amount counts as zero).
Totals EntryTotals(Database& db, const QVariant& entryNo);

// The posting preconditions over the window's texts, in order: the date, the reason, a debit total
// other than zero (read with its dollar sign and separators; text that is no number counts as zero and is
// logged), and an open period for the date. The period test may add its own fiscal-end warning.
struct Check {
    bool ok = true;
    // The refusal's text (shown "Unable To Post"); empty when the notices tell it already (a date that
    // does not exist, a company without its settings).
    QString refusal;
    // What the period test and the log have to tell, shown before the refusal.
    Notices notices;
    explicit operator bool() const { return ok; }
};
Check DataValidate(Database& db, const QString& dateText, const QString& description, const QString& debitTotalText);

// A line's account as typed or picked: the chart's own spelling of it, and why it may take no posting
// (not in the chart, a heading; a failure to read it); empty when it may.
struct LineAccount {
    QString account;
    QString refusal;
};
LineAccount CheckLineAccount(Database& db, const QString& typed);

struct PostOutcome {
    bool ok = false;
    QString message; // the refusal or failure
    QString title;   // its title
    bool databaseError = false;
    Notices notices; // what the log had to tell of a failure, shown before the message
    explicit operator bool() const { return ok; }
};
// Posts a saved entry in one transaction: each stored line goes to its account's balance and period
// unchanged, and the header becomes posted with the type "GL Entry" and the source "GL " followed by
// the Ext Document No. Refused, with nothing written, when the entry is posted already, has no lines,
// its debits and credits differ, a line names an account that is missing or a heading, or the period is
// closed. Never throws.
PostOutcome PostEntry(Database& db, int entryNo, const QDate& postingDate, const QString& extDocumentNo);

// Deletes an unposted entry with its lines in one transaction. Refused (false, with the reason) for a
// posted entry or one that is no longer there.
bool DeleteEntry(Database& db, int entryNo, QString* why = nullptr);

} // namespace GL_Entry_Module
