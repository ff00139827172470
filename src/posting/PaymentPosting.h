#pragma once
#include "platform/db/Money.h"
#include "posting/GLPosting.h"

#include <QList>
#include <QString>
#include <utility>

class Database;

// The posting of a payment against one side of the books: a customer's receipt against its sales
// documents, a vendor payment against its purchase documents. Both apply the payment's rows to open
// documents, keep them as the payment's cross-reference rows and stage the ledger pairs of the money
// taken; only where the side keeps its figures and which way its money runs differ (the Side).
namespace PaymentPosting {

// What a payment pays on one document.
struct Application {
    Application() = default;
    Application(int documentNo, QString reference, Money applied, Money discount, Money writeOff = Money())
        : documentNo(documentNo), reference(std::move(reference)), applied(applied), discount(discount), writeOff(writeOff) {}
    int documentNo = 0;
    QString reference; // the document's own number, for messages
    Money applied;
    Money discount;
    Money writeOff; // receivables only: vendor payments take no write-off
    Money taken() const { return applied + discount + writeOff; }
};

Money sumApplied(const QList<Application>& apps);
Money sumDiscounts(const QList<Application>& apps);
// Applied, discounts and write-offs together: what the payment takes off its documents.
Money sumTaken(const QList<Application>& apps);

// The order in which a pair's two lines are first staged (the ledger keeps lines in that order).
enum class StagingOrder {
    DebitFirst,       // the debit line, then the credit line
    CashAccountFirst, // the bank, discount or write-off account, then the party's account
};

// Where one side's payment rows live and which way its money runs.
struct Side {
    QString crossTable;   // "AR Payment Invoice Cross Reference"
    QString crossColumn;  // the columns' prefix: "AR CROSS"
    bool cashDebited;     // a receipt debits the bank; a vendor payment credits it
    StagingOrder order;
};

// The accounts of a payment's entry: the bank, the party's account (receivables, payables) and the
// accounts that take the discounts and write-offs (empty when none is taken).
struct Accounts {
    QString cash, party, discount, writeOff;
};

// The payment's applications, in their order, as its only cross-reference rows (not cleared).
void ReplaceApplications(Database& db, const Side& side, int paymentId, const QList<Application>& apps);

// The payment's entry: per application its applied, discount and write-off pairs against the party's
// account, then the part of the amount that pays no document. `reverse` swaps every pair (the returned
// check, the void).
GLPosting StageLines(const Side& side, const Accounts& accounts, const QList<Application>& apps, Money unapplied, bool reverse);

} // namespace PaymentPosting
