// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "companydata/Notices.h"
#include "platform/db/Money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <array>
#include <optional>

class CompanySettings;
class Database;

// The monthly finance charges: the assessment of what each customer marked for finance charges owes past
// its due dates, the list of charges it leaves in [Finance Charge Work], and the posting of that list.
//
// [Finance Charge Work] is a work table private to the connection, so two workstations never replace or
// post each other's lists. Charges are money rounded half up to the cent when they are assessed; the
// posting's total is the sum of those rounded charges. A posted list is marked so, and cannot be posted
// again. Every routine runs on the connection given; DbError on failure unless it says otherwise.
namespace FinanceCharges {

// A customer's past-due balance in the four aging periods.
struct Aging {
    std::array<Money, 4> period{};
    // No value when the sum is beyond the largest amount the books hold.
    std::optional<Money> total() const;
};

// One row of [Finance Charge Work].
struct WorkRow {
    QString customer;
    std::array<Money, 4> period{};
    Money charge;
    bool posted = false;
    QDate assessed; // the day the balances were aged by
};

// The charge at the monthly rate (in percent) on a balance, computed exactly and rounded to the cent with
// a half cent going up (as Utility_Module::Round).
Money Charge(Money balance, double monthlyPercent);

// The aging period (1 to 4) of an amount so many days past due under the company's three bounds; 0 for
// an amount not yet due.
int PeriodOf(int daysPastDue, const CompanySettings& company);

// Whether the company assesses finance charges: yes unless its setup says no (a company without the
// setting, or without its settings row, assesses them).
bool CompanyAssesses(Database& db);

// Empties and refills [Finance Charge Work] (BuildTable): one row per customer marked for finance charges
// whose past-due balance is above the minimum balance and whose charge is above the minimum charge.
// The balances are aged to `today`, the day the charges will be posted for; a customer charged for that
// day already (a posted "Finance Charge" document of that date) is left out.
// Answers the rows written, or -1 when no customer is marked for finance charges.
int BuildTable(Database& db, const QDate& today);

// The customers with a posted finance charge of that day, by their IDs.
QStringList ChargedOn(Database& db, const QDate& day);

// The rows of [Finance Charge Work], in the order they were assessed (none before the first assessment).
QList<WorkRow> Rows(Database& db);

struct Outcome {
    bool ok = false;
    QString message; // what to show after the notices; empty: nothing
    QString title;
    // Said on the way, posted or not, to be shown first: the period test's, the ledger's refusal, the
    // error log's word on its own failure.
    Notices notices;
    int entryNo = 0;
    Money total;
    int documents = 0;
    // Refused because the balances are no longer those of the list: a new assessment is the way on.
    bool reassess = false;
    explicit operator bool() const { return ok; }
};

// Posts the positive charges of [Finance Charge Work] (cmdPost_Click): one ledger entry "FC <n>" dated
// today when the company posts by date, else the box's date, debiting receivables with the total and
// crediting finance-charge income per customer; per customer a posted "Finance Charge" document "FC <n>"
// dated the box's date, and its first-period balance (and highest balance) raised. The box must hold a
// date and the posting date an open period before anything is written; the whole posting, the list's
// posted mark included, is one transaction. The list's customers are held and aged again inside it (as of
// the assessment's day): when any balance differs from the list's, nothing is posted and the outcome asks
// for a new assessment (`reassess`), so a charge is never posted on figures the user did not see. A list
// assessed as of another day than the box's is refused the same way: the days past due are counted to
// the posting date.
Outcome Post(Database& db, const QString& dateBoxText);

// The day the assessment ages by (the sales posting's clock, which tests set).
QDate today();

} // namespace FinanceCharges
