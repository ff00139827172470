// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "companydata/Notices.h"
#include "platform/db/Money.h"
#include "platform/db/Progress.h"
#include "purchasing/engine/PurchasePayments.h"
#include "purchasing/engine/VendorCheck.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

class Database;

// The check run of the Pay Many Vendors window: one check for every selected vendor of the selection
// (PayManySelection.h) whose payment is above zero, numbered consecutively for the bank, recorded as
// payments with their applications, printed together, and then posted or voided as the user answers.
//
// What a caller must know:
// - Everything is refused before anything is written or printed: the check number, the bank, the cash
//   account and the check date's period are tested first.
// - The payments are written in one transaction, after the numbers are settled and the printer is
//   ready; the bank's row is held while the numbers are tested again, so that two workstations never
//   give one number twice.
// - No transaction is open while a question waits.
// - Posted: each payment posts in a transaction of its own, its documents and the vendor's figures
//   with it; a payment whose posting is refused stays unposted and is named in the outcome, and one
//   whose posting failed keeps the whole run waiting, to be asked about again with what posted named.
//   Voided: the payments are marked void, their applications dropped, the documents untouched; a check
//   posted or voided at another workstation meanwhile is left as it is and named. The result is Voided
//   when at least one check was voided here (the notices name them when not all were), else Refused.
// - Either way the bank's next check number goes past the highest number the run printed.
// - From the writing of its payments until its answer has been carried out, a run keeps its checks in
//   [AP Check Run] and the workstation at its question holds it (DocumentLeases). The documents of a
//   run's open checks are listed in no other run. A run cut off on the way (a lost server, a killed
//   program) keeps its open checks there, no workstation holding it: CutOffRuns finds it and Resume asks
//   its question again, so that its checks are posted or voided and never paid a second time.
namespace PayManyRun {

// The bank box's test and the check report as the purchase engine keeps them: the window reaches them
// here, never in the purchase engine itself.
using Purchasing_Module::PayFromAccount;
using Purchasing_Module::PayFromAccountOf;
using VendorCheck::kReport;

enum class Order { VendorName, ZipCode };

struct Inputs {
    QString bankAccount;
    QDate checkDate;
    QString firstCheckNo;
    Order order = Order::VendorName;
};

struct Check {
    QString vendorId;
    QString checkNo;
    Money amount;
    int paymentId = 0;
    bool posted = false;
};

// A check of a run that awaits its answer, as it is stored.
struct RunCheck {
    int paymentId = 0;
    QString vendorId;
    QString checkNo;
    Money amount;
    bool posted = false;
    bool isVoid = false;
    bool open() const { return !posted && !isVoid; }
};

struct WaitingRun {
    int runId = 0; // the run's first payment
    QString bankAccount;
    QDate checkDate;
    QList<RunCheck> checks; // in printing order
    QString workstation;    // where it waits for its answer (RunsWaitingElsewhere)
    QList<RunCheck> openChecks() const;
    QList<RunCheck> postedChecks() const;
};

// What to do with the open checks of a run cut off: post them (they printed correctly), void them, or
// leave them for now (asked again next time; their documents stay out of other runs).
enum class Answer { Post, Void, Later };

struct Hooks {
    // "A check <n> has already been used" / "Enter New check number.": the number to try instead, or
    // none to give up the run.
    std::function<std::optional<QString>(const QString& used)> askNumber;
    // "Make sure checks are in the printer and press OK.": false gives up the run.
    std::function<bool()> printerReady;
    std::function<void()> showChecks;
    // "Did the checks print correctly?"
    std::function<bool()> printedCorrectly;
    // The question again, for a run cut off (Resume).
    std::function<Answer(const WaitingRun&)> askAgain;
    // While the questions wait the run's hold is to be renewed every DocumentLeases::kRenewSeconds (a
    // window does it from a timer of its event loop): called with the renewal as the wait begins, and
    // with none once the answer is carried out. Without it the hold is not renewed while a question waits.
    std::function<void(std::function<void()> renew)> keepHeld;
    // Told each check as its payment is written, before anything is printed: false stops the run there,
    // and nothing of it is kept (Cancelled).
    ProgressFn writing;
    // Told each check as it is made ready to print (its stub); the run goes on whatever it answers, its
    // payments being written by then.
    ProgressFn making;
    // Told each check of a run answered Post before it is posted; the run posts every check whatever
    // it answers. Called once the question has been answered, never while it waits.
    ProgressFn posting;
    // Which check the run is on, told before each step of the three above.
    ProgressOnFn on;
};

enum class Result { Refused, Cancelled, Voided, Posted };

struct Outcome {
    Result result = Result::Refused;
    Notices notices;
    QList<Check> checks;
    QString nextCheckNo;  // the bank's next check number after the run
    bool written = false; // payments were written: the list is to be built afresh
    // Documents of the list were paid or taken by another run meanwhile: refused for it, or a void that left
    // a check posted meanwhile.
    bool listStale = false;
};

inline const QString kLabel = QStringLiteral("Pay Many");
// Where tests make a payment's posting fail: reached once before each check of the run is posted.
inline const QString kFaultPoint = QStringLiteral("pay many posting");

// Why the run cannot start, in the order the window tests it; empty when it can.
Notice Refusal(Database& db, const Inputs& in);

// The run's vendors in printing order with their amounts, numbered from the first check number: a
// number the bank has used (a void check too) or the run has given already is asked about again. None
// when the user gave up.
std::optional<QList<Check>> NumberChecks(Database& db, const Inputs& in, const Hooks& hooks);

Outcome Run(Database& db, const Inputs& in, const Hooks& hooks);

// The lease table name a run awaiting its answer is held under.
inline const QString kRunTable = QStringLiteral("AP Check Run");

// Runs with open checks that no workstation holds (cut off), oldest first. Runs none of whose checks is
// open any more (posted or voided in Cash Payments) are let go of on the way.
QList<WaitingRun> CutOffRuns(Database& db);
// Runs another workstation is at the question of, with that workstation.
QList<WaitingRun> RunsWaitingElsewhere(Database& db);

// Takes a run cut off over and asks `hooks.askAgain` about its open checks; posts or voids them as
// answered, in the run's ways. Refused when another workstation has taken it over meanwhile.
Outcome Resume(Database& db, int runId, const Hooks& hooks);

// What the program says of every run cut off as the company opens, sending the user to the window that
// asks about it.
Notices OpeningNotices(Database& db);
// The question of a run cut off, naming its checks (those posted already too).
QString CutOffQuestion(const WaitingRun& run);
// What a window says of a run another workstation is at the question of.
QString WaitingElsewhereText(const WaitingRun& run);

} // namespace PayManyRun
