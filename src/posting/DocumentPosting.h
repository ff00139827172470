// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/db/Money.h"
#include "posting/GLPosting.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

class Database;
class FiscalPeriods;

// What the postings of the sales and purchase documents share: the ledger lines a document's plan
// stages, their check against the chart, and the writing of its ledger entry inside the caller's
// transaction.
namespace DocumentPosting {

// One ledger line to stage, with the field its account came from (for the message when it is missing).
struct StagedLine {
    QString account;
    Money debit;
    Money credit;
    QString accountField; // "[SYS COM Sales AR Acct]", "[INV ITEM Sales Account] of item BOLTS", ...
    bool operator==(const StagedLine&) const = default;
};

// The sum of one side of staged lines; no value when it leaves the range of an amount.
std::optional<Money> sumOf(const QList<StagedLine>& lines, Money StagedLine::*side);

// Why the lines cannot be posted: the first account that takes no postings (naming the field it came
// from), or an entry whose debits and credits differ. Empty when they can be. Reads only.
QString checkLines(Database& db, const QList<StagedLine>& lines);

struct WriteResult {
    bool ok = false;
    QString message;            // why not, when not
    bool fromLedger = false;    // the ledger refused or failed to take the entry
    bool databaseError = false; // the message is the ledger's report of a database failure
    int entryNo = 0;
};

// Stages the lines and posts them under the header (a posting's ledger entry), inside the caller's
// transaction, which the caller rolls back unless the result is ok. The result of a refusal or failure
// of the ledger; ok with the entry's number otherwise.
// `periods`, when given, are the company's periods as read in the caller's transaction.
WriteResult postEntry(Database& db, const QList<StagedLine>& lines, const GLPosting::Header& header, const QDate& postingDate,
                      const FiscalPeriods* periods = nullptr);

// Where the bookkeeper sets an account, as the messages name it: the box by its label and what holds it,
// with the menu that opens the window ("the box "GL Purchase AP Account" of Setup Purchasing (Setup >
// Purchasing)").
QString boxOf(const QString& box, const QString& holder, const QString& menu);
// A box of the sales settings window, and one of an item in the items window.
QString salesSetupBox(const char* box);
QString itemBox(const char* box, const QString& itemId);

// Why a document is not posted whose stored subtotal is not the sum of its stored lines' totals (a line
// written without its document's totals, by a workstation stopped between the two, or before they were
// written together): every road posts the lines' figures or nothing. Names the document ("Invoice
// 1001"). Empty when they agree, and for a document without lines (which keeps its totals).
QString linesRefusal(const QString& document, Money subtotal, const QList<Money>& lineTotals);

// A trimmed text; "" for null.
QString textValue(const QVariant& v);

} // namespace DocumentPosting
