// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "companydata/Notices.h"
#include "platform/db/Money.h"
#include "platform/db/Progress.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

class Database;

// One batch posting of unposted documents, configured per side (sales: receivables/BatchPosting,
// purchases: posting/PurchaseBatch): the list in a work table private to the connection (so two
// workstations never replace or post each other's lists), its ticks, and the post run.
//
// The run has two passes over the ticked rows. The check pass stops at the first document that has
// vanished, has no customer or vendor, or fails the side's own check, before anything is posted; a side
// that leaves such documents (leavesFailedChecks) marks each "Error" and posts the others. The posting
// pass posts each document on its own, in one transaction with its status, and goes on after a refused
// one. A failure of the surroundings (a lost server, a full disk) stops the run where it happened: what
// was posted stays posted, and the document it was posting and those after it are returned as "Not
// Posted", the failure's own words among the notices once. A document posted by the time its turn comes (by anyone) is marked "Already
// Posted" and never posted twice. A document open for editing at another workstation (DocumentLeases) is listed unticked as "In Use" and
// never posted from the batch: the run holds each document while it posts it. The run shows nothing: what it has to say comes back in its
// result.
namespace BatchRun {

inline constexpr const char* kPosted = "Posted";
inline constexpr const char* kError = "Error";
inline constexpr const char* kAlreadyPosted = "Already Posted";
inline constexpr const char* kInUse = "In Use";
// Not posted because the run stopped at a failure of the surroundings (a lost server, a full disk).
inline constexpr const char* kStopped = "Not Posted";

struct Item {
    int rowId = 0;
    bool post = false;
    int documentNo = 0; // the document's key
    QString documentId; // its external number
    QString party;      // its customer or vendor
    QString documentType;
    QDate date;
    Money amount;
    QString status;
    QString inUseAt; // with kInUse: the workstation that has the document open
};

struct RunResult {
    enum class Outcome { NothingSelected, StoppedInCheck, Ran };
    Outcome outcome = Outcome::Ran;
    // What the run has to tell the user, in order, for the window to show once the run has ended.
    Notices notices;
    // Every ticked row, with the status the run gave it (empty: skipped for a $0.00 subtotal), in run
    // order: the ones the check pass left ("Error"), then those of the posting pass.
    QList<Item> items;
};

// What the run reads of a listed document, read afresh when it is needed (another workstation may have
// posted or changed it since the list was built).
struct Document {
    int number = 0;
    QString type;
    QString party;
    bool posted = false;
    Money subtotal;
};

struct Config {
    QString label;         // the error log's form label
    QString table;         // the work table
    QString tickedView;    // the view of its ticked rows
    QString partyColumn;   // the work table's customer or vendor column
    QString documentTable; // the documents' header table, as their windows hold them (DocumentLeases)
    // The documents to list, in list order: key, external number, party, type, date, amount (each listed
    // row is ticked by the work table's default).
    QString source;
    // Makes what `source` reads (a view), when it does not exist yet on this connection.
    std::function<void(Database&)> prepareSource;
    QString emptyPartyMessage;
    Notice::Severity vanishedSeverity = Notice::Severity::Warning;
    Notice::Severity zeroSeverity = Notice::Severity::Information;
    QString checkProcedure; // the procedure the error log names for a fault in the check pass
    // The document of a row; nothing when it is gone.
    std::function<std::optional<Document>(Database&, const Item&)> find;
    // The document's posted flag as stored now.
    QString postedSql; // one parameter: the key
    // The side's own check of a document in the check pass; false stops the run after saying why.
    std::function<bool(Database&, const Document&, Notices&)> check;
    // A document that fails the check pass is left (marked "Error") and the others are posted, instead
    // of the whole run stopping at it.
    bool leavesFailedChecks = false;
    // Before the check pass, outside any transaction, with the ticked rows: a question about all of them
    // at once (the customers a batch takes over their credit limits) is asked here, not once a document.
    std::function<void(Database&, const QList<Item>&)> beforeChecks;
    // Posts the document inside the run's transaction, with everything a posting sets beyond the row's
    // status (its posted flag); posted or not, nothing for a kind that has no posting.
    std::function<std::optional<bool>(Database&, const Document&, Notices&)> post;
};

// The grid's query over the list, in list order.
QString ListSql(const Config& config);
// Empties and refills the list, all ticked; the number of rows listed. keepStatuses: a document still
// listed keeps the status the last run gave it (its "Error" stays in sight once the run has ended).
int Load(Database& db, const Config& config, bool keepStatuses = false);
// Ticks or unticks one row of the list.
void SetTick(Database& db, const Config& config, int rowId, bool post);
// The rows of the list, in list order (ticked only: what the ticked view shows).
QList<Item> Rows(Database& db, const Config& config, bool tickedOnly);
// The post run. The caller shows the notices and builds the list again afterwards. `progress` is told
// each document of the check pass before it is checked, then each of the posting pass before it is
// posted (`on` names the document and the pass); asked to stop, the run posts no more, and those left
// are returned "Not Posted" (each document is posted whole or not at all; a stop in the check pass posts
// nothing).
RunResult Run(Database& db, const Config& config, const ProgressFn& progress = {}, const ProgressOnFn& on = {});
// What a run that reached the posting pass did, in counts, naming the first few documents it left:
// short however long the batch.
QString Counts(const RunResult& result);
// The same document by document: what it posted and what it left, each kind with its document numbers.
QString Summary(const RunResult& result);

} // namespace BatchRun
