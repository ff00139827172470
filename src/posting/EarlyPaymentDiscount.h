// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/db/Money.h"

#include <QDate>
#include <QHash>
#include <QString>

class Database;

// The early-payment discount of the payment terms ([LIST Payment Terms], matched by description): a
// document of `total` dated `documentDate` and paid on `paidOn` earns the terms' rate of its total when
// paid within the terms' discount days of its date (on or before its date too), rounded half up to
// cents. No terms row, no rate or no date gives 0; terms without a number of days count 0 days.
namespace EarlyPaymentDiscount {

struct Terms {
    double percent = 0;
    double days = 0;
};
// Every terms row by its description, for a caller that prices many documents at once.
using TermsList = QHash<QString, Terms>;
TermsList AllTerms(Database& db);

Money of(Database& db, const QString& terms, const QDate& documentDate, Money total, const QDate& paidOn);
Money of(const TermsList& terms, const QString& termsName, const QDate& documentDate, Money total, const QDate& paidOn);

} // namespace EarlyPaymentDiscount
