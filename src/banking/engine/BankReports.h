// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/db/Clock.h"

#include <QDate>
#include <QString>

class Database;

// The work tables of the banking reports, made on the connection the report engine reads (TEMP).
namespace BankReports {

inline const QString kRegisterTable = QStringLiteral("Bank Register");
inline const QString kForecastTable = QStringLiteral("Cash Forecast");

// Every posted item of every bank (as the reconciliation gathers them), with money in and money out
// apart, ordered by bank, date and document.
void BuildBankRegister(Database& db);

enum class Bucket { Day, Week, Month, Year };

// The cash on hand (the balances of the chart's cash accounts) and what is expected in and out after
// it: open posted invoices by due date, open posted payables by due date, one row per day, week (from
// Monday), month or year; anything overdue falls in the first one, today's. The first row is the cash
// on hand; each row carries the cash projected at its end.
void BuildCashForecast(Database& db, Bucket bucket, const QDate& today = Clock::today());

// The first day of the bucket a date falls in.
QDate bucketStart(Bucket bucket, const QDate& date);

} // namespace BankReports
