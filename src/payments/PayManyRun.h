#pragma once
#include "platform/db/Money.h"
#include "companydata/Notices.h"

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
//   with it; a payment whose posting is refused stays unposted and is named in the outcome. Voided: the
//   payments are marked void, their applications dropped, the documents untouched.
// - Either way the bank's next check number goes past the highest number the run printed.
namespace PayManyRun {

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

struct Hooks {
    // "A check <n> has already been used" / "Enter New check number.": the number to try instead, or
    // none to give up the run.
    std::function<std::optional<QString>(const QString& used)> askNumber;
    // "Make sure checks are in the printer and press OK.": false gives up the run.
    std::function<bool()> printerReady;
    std::function<void()> showChecks;
    // "Did the checks print correctly?"
    std::function<bool()> printedCorrectly;
};

enum class Result { Refused, Cancelled, Voided, Posted };

struct Outcome {
    Result result = Result::Refused;
    Notices notices;
    QList<Check> checks;
    QString nextCheckNo; // the bank's next check number after the run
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

} // namespace PayManyRun
