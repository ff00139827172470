#pragma once
#include "platform/db/Money.h"
#include "companydata/Notices.h"
#include "posting/Purchasing_Module.h"

#include <QDate>
#include <QString>
#include <QVariantMap>
#include <functional>

class Database;

// Posting a receiving, voucher, vendor credit memo or RMA from its window, with the computer check
// of a payment (or refund) made with the document.
//
// No transaction is open while the user is asked anything. The printer question comes first; the
// posting (the posting service of the kind, the posted flag, the payment with its check number, the
// bank's next check number) is one transaction and is committed; the check is then shown and the user
// asked whether it printed correctly. No undoes the posting in a transaction of its own (ledger entry and
// balances, the payment, refund and credit records and their applications, the vendor's figures, stock
// and costs, the posted flag) and records the spoiled check as a void payment: its number stays spent.
// The routine says nothing itself.
namespace PostWithCheck {

struct Inputs {
    Purchasing_Module::Kind kind = Purchasing_Module::Kind::Receiving;
    int documentNo = 0;
    bool announce = true;      // "Transaction Posted." after a posting (the credit memo and RMA windows say nothing)
    QVariantMap postedValues;  // further columns of the document written with the posting
    bool printCheck = false;   // an amount paid by computer check
    QString checkNumber;
    QString bankAccount;
    QString vendorId;
    QString paymentMethod;
    QDate date;
    Money amountPaid;
    // The stub line's document figures.
    QString reference, invoiceNumber;
    Money total;
};

struct Hooks {
    std::function<bool()> checkInPrinter;   // "Make sure a check is in the printer and press OK."; false: Cancel
    std::function<void()> showCheck;        // shows the check report
    std::function<bool()> printedCorrectly; // "Did the check print correctly?"
};

enum class Result { Posted, NotPosted, Misprinted };

struct Outcome {
    Result result = Result::NotPosted;
    Notices notices; // the posting service's, then the run's own
    int spoiledPaymentId = 0;
};

Outcome Run(Database& db, const Inputs& in, const Hooks& hooks);

inline const QString kUsedCheckNumber = QStringLiteral("The value is already in used!");

} // namespace PostWithCheck
