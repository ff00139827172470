// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/db/Clock.h"
#include "platform/db/WorkTableBatches.h"

#include <QDate>
#include <QString>
#include <optional>

class Database;

// The work tables of the banking reports, made on the connection the report engine reads (TEMP).
namespace BankReports {

inline const QString kRegisterTable = QStringLiteral("Bank Register");
inline const QString kForecastTable = QStringLiteral("Cash Forecast");

// Every posted item of every bank (as the reconciliation gathers them), with money in and money out
// apart, ordered by bank, date and document.
void BuildBankRegister(Database& db);

// The register written in two, for a report that reads it as it is written: first the items of the first
// bank up to the day of about WorkTableBatches::kFirstRows of them (its items without a date first), each
// source read through its index on the bank and the date, then the rest after that day in place of them,
// numbered on from them. Rows of both are BuildBankRegister's rows. The bound is kept by its values, so an
// item posted meanwhile at another workstation before it is in neither batch. Each batch is one
// transaction; DbError on failure.
class RegisterBatches {
public:
    explicit RegisterBatches(Database& db) : db_(db) {}
    // Makes the table afresh and writes the first batch; on failure nothing is written.
    void start();
    // The rest in place of the first batch; false once written.
    bool next();
    // Every row at once, in place of what the table holds.
    void whole();
    // The batches as a report reads them; while this lives.
    WorkTableBatches reading();

private:
    struct Bound {
        QString bank;
        QDate day; // the last day of the bank's items written, as read; none: the bank whole
    };
    Database& db_;
    std::optional<Bound> written_; // the end of the first batch, when the rest is still to write
    qint64 rows_ = 0;              // rows of the first batch
};

enum class Bucket { Day, Week, Month, Year };

// The cash on hand (the balances of the chart's cash accounts) and what is expected in and out after
// it: open posted invoices by due date, open posted payables by due date, one row per day, week (from
// Monday), month or year; anything overdue falls in the first one, today's. The first row is the cash
// on hand; each row carries the cash projected at its end.
void BuildCashForecast(Database& db, Bucket bucket, const QDate& today = Clock::today());

// The first day of the bucket a date falls in.
QDate bucketStart(Bucket bucket, const QDate& date);

} // namespace BankReports
