// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "companydata/Notices.h"
#include "platform/db/Money.h"
#include "posting/GLPosting.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <utility>

class CompanySettings;
class Database;

// The posting of a payment against one side of the books: a customer's receipt against its sales
// documents, a vendor payment against its purchase documents. Both apply the payment's rows to open
// documents, keep them as the payment's cross-reference rows, date the posting by the same period test
// and stage the ledger pairs of the money taken; only where the side keeps its figures, which way its
// money runs and its words differ (the Side). The party's own figures and the payment's header stay
// with each side.
namespace PaymentPosting {

// What a payment pays on one document.
struct Application {
    Application() = default;
    Application(int documentNo, QString reference, Money applied, Money discount, Money writeOff = Money())
        : documentNo(documentNo), reference(std::move(reference)), applied(applied), discount(discount), writeOff(writeOff)
    {
    }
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

// The documents a side's payments pay, and how the side refuses one it cannot move.
struct Documents {
    QString table;            // "AR Sales"
    QString key;              // the document number column: "AR SALE Document #"
    QString reference;        // the document's own number column, for messages: "AR SALE Ext Document #"
    QString paid;             // its Amount Paid column
    QString due;              // its Balance Due column
    QString posted;           // its posted flag column
    QString party;            // its customer or vendor column
    QString kinds;            // a further condition on the documents a payment pays (" AND ..."), or empty
    QString notPosted;        // "%1" (the document) is no posted document of the party
    QString notOpen;          // "%1" (the document) no longer has "%2" (the amount) open
    bool goneIsNotOpen;       // a document gone when paying is said to be no longer open
    bool dueTestedOnReversal; // a reversal too is refused when it leaves a balance due below 0
    QString cleared;          // its cleared mark column (set by the month close once nothing is left due)
};

// The date a payment is posted on: today's when the company posts by today's date, else its own.
QDate LedgerDate(const CompanySettings& company, const QDate& paymentDate);

// Why a payment cannot be posted on `date` (no valid date, no company periods, a closed period: then
// `closedPeriod`, in the side's words); empty when its period is open. The period test's notices (the
// fiscal-end warning) go to `notices` either way.
QString PeriodRefusal(Database& db, const QDate& date, const QString& closedPeriod, Notices& notices);

// Where one side's payment rows live and which way its money runs.
struct Side {
    QString crossTable;  // "AR Payment Invoice Cross Reference"
    QString crossColumn; // the columns' prefix: "AR CROSS"
    bool cashDebited;    // a receipt debits the bank; a vendor payment credits it
    StagingOrder order;
    bool writeOffs; // the side's applications take write-offs (receivables)
    Documents documents;
};

// Throws the side's own refusal; `documentChanged`: a document is no longer as its list showed it.
using Refuse = std::function<void(const QString& text, bool documentChanged)>;

// Moves each application's document: its amount paid by `sign` times what the application takes and
// its balance due by the opposite, in the applications' order (a document listed twice moves twice).
// The documents' rows are held first (on a server in the order of their numbers, as every posting
// takes them), all read in one statement and written in one. Refused unless each is the party's posted
// document and keeps a balance due of at least 0 when paying. A document whose balance due rises (a
// reversal) is open again: its cleared mark goes, so that statements and the close list it once more.
void MoveDocuments(Database& db, const Side& side, const QString& partyId, const QList<Application>& apps, int sign, const Refuse& refuse);

// The accounts of a payment's entry: the bank, the party's account (receivables, payables) and the
// accounts that take the discounts and write-offs (empty when none is taken).
struct Accounts {
    QString cash, party, discount, writeOff;
};

// The payment's stored applications, in their order, each with its document's own number (empty when
// the document is gone); a side without write-offs reads none.
QList<Application> ReadApplications(Database& db, const Side& side, int paymentId);

// The payment's applications, in their order, as its only cross-reference rows (not cleared).
void ReplaceApplications(Database& db, const Side& side, int paymentId, const QList<Application>& apps);

// The payment's entry: per application its applied, discount and write-off pairs against the party's
// account, then the part of the amount that pays no document. `reverse` swaps every pair (the returned
// check, the void).
GLPosting StageLines(const Side& side, const Accounts& accounts, const QList<Application>& apps, Money unapplied, bool reverse);

// The one rule for the account a payment is drawn on: a cash account of the chart that has a bank card.
// Empty when it may, else why not ("Not a valid Cash Account!", then "Not a valid Bank Account!").
QString CashAccountRefusal(Database& db, const QString& bankAccount);

// The one rule for the account a receipt is kept in (a cash receipt, a customer's opening payment, an
// invoice or sales memo paid at sale): a bank's own account, an account a deposit slip takes receipts
// from into a bank, or an account named "Undeposited Funds" (as the shipped charts name it).
// The query of a pick list of them: account number and name.
QString ReceiptAccountsQuery();
// Why a receipt may not be kept in the account ("Not a valid Bank Account!"), empty when it may.
QString ReceiptAccountRefusal(Database& db, const QString& account);

} // namespace PaymentPosting
