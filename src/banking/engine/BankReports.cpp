// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "banking/engine/BankReports.h"

#include "banking/engine/BankItems.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Money.h"
#include "platform/db/RowsInsert.h"
#include "platform/db/Transaction.h"
#include "posting/AccountBalances.h"

#include <QSqlRecord>
#include <algorithm>
#include <map>

namespace BankReports {

void BuildBankRegister(Database& db)
{
    Transaction tx(db);
    db.createTempTable(kRegisterTable, QStringLiteral("[Bank] TEXT, [Bank Name] TEXT, [Date] DATE, [Doc #] TEXT, [Description] TEXT, "
                                                      "[Type] TEXT, [Deposit] BIGINT, [Payment] BIGINT, [Cleared] TEXT"));
    QList<BankItems::Item> items = BankItems::Gather(db);
    std::stable_sort(items.begin(), items.end(), [](const BankItems::Item& a, const BankItems::Item& b) {
        if (a.bankId != b.bankId)
            return a.bankId < b.bankId;
        if (a.date != b.date)
            return a.date < b.date;
        return a.docNo < b.docNo;
    });
    // Many rows a statement: on a server a statement a row is a round trip a row. Each bank's name is
    // read once.
    std::map<QString, QVariant> names;
    RowsInsert rows(db,
                    QStringLiteral("INSERT INTO [Bank Register] ([Bank], [Bank Name], [Date], [Doc #], [Description], [Type], [Deposit], "
                                   "[Payment], [Cleared])"),
                    QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (const BankItems::Item& i : items) {
        if (!BankItems::isCredit(i.type) && !BankItems::isDebit(i.type))
            continue;
        auto name = names.find(i.bankId);
        if (name == names.end())
            name = names
                       .emplace(i.bankId, db.scalar(QStringLiteral("SELECT MAX([GL COA Account Name]) FROM [GL Chart Of Accounts] "
                                                                   "WHERE [GL COA Account No] = ?"),
                                                    {i.bankId}))
                       .first;
        const bool in = BankItems::isCredit(i.type);
        rows.add({i.bankId, name->second, i.date, i.docNo, i.description, i.type, QVariant::fromValue(in ? i.amount : Money()),
                  QVariant::fromValue(in ? Money() : i.amount), i.cleared ? QStringLiteral("Yes") : QStringLiteral("No")});
    }
    rows.flush();
    tx.commit();
}

QDate bucketStart(Bucket bucket, const QDate& date)
{
    switch (bucket) {
    case Bucket::Day: return date;
    case Bucket::Week: return date.addDays(1 - date.dayOfWeek());
    case Bucket::Month: return QDate(date.year(), date.month(), 1);
    case Bucket::Year: return QDate(date.year(), 1, 1);
    }
    return date;
}

namespace {

QString bucketLabel(Bucket bucket, const QDate& start)
{
    switch (bucket) {
    case Bucket::Day: return start.toString(QStringLiteral("MM/dd/yyyy"));
    case Bucket::Week: return QStringLiteral("Week of ") + start.toString(QStringLiteral("MM/dd/yyyy"));
    case Bucket::Month: return start.toString(QStringLiteral("MMMM yyyy"));
    case Bucket::Year: return QString::number(start.year());
    }
    return {};
}

struct Flow {
    Money in, out;
};

// A total of the forecast, refused rather than wrapped round when past the books' range.
Money checked(const std::optional<Money>& m)
{
    if (!m)
        throw DbError(DbError::Kind::Other, QStringLiteral("A total of the cash forecast is too large for the books to hold."));
    return *m;
}

void addDue(Database& db, const QString& sql, Bucket bucket, const QDate& today, std::map<QDate, Flow>& flows, bool in)
{
    const QDate first = bucketStart(bucket, today);
    for (const QSqlRecord& r : db.rows(sql)) {
        const QDate due = DbValue::toDate(r.value(0));
        const QDate start = due.isValid() && due > today ? bucketStart(bucket, due) : first;
        Flow& f = flows[start];
        Money& into = in ? f.in : f.out;
        into = checked(into.plus(Money::fromStored(r.value(1))));
    }
}

} // namespace

void BuildCashForecast(Database& db, Bucket bucket, const QDate& today)
{
    Transaction tx(db);
    db.createTempTable(kForecastTable, QStringLiteral("[Row] INTEGER, [Period Start] DATE, [Period] TEXT, [Receipts Due] BIGINT, "
                                                      "[Payments Due] BIGINT, [Net] BIGINT, [Projected Cash] BIGINT"));
    Money cash;
    for (const QSqlRecord& r :
         db.rows(QStringLiteral("SELECT [GL COA Account Balance] FROM [GL Chart Of Accounts] WHERE %1").arg(AccountBalances::kCashAccount)))
        cash = checked(cash.plus(Money::fromStored(r.value(0))));
    std::map<QDate, Flow> flows;
    addDue(db,
           QStringLiteral("SELECT [AR SALE Due Date], [AR SALE Balance Due] FROM [AR Sales] WHERE [AR SALE Posted YN] = 1 "
                          "AND [AR SALE Document Type] IN ('Invoice', 'Service Invoice') AND [AR SALE Balance Due] > 0"),
           bucket, today, flows, true);
    addDue(db,
           QStringLiteral("SELECT [AP PO Due Date], [AP PO Balance Due] FROM [AP Purchase] WHERE [AP PO Posted YN] = 1 "
                          "AND [AP PO Document Type] IN ('Receiving', 'Voucher', 'Beginning Balance') AND [AP PO Balance Due] > 0"),
           bucket, today, flows, false);
    const QString insert = QStringLiteral("INSERT INTO [Cash Forecast] ([Row], [Period Start], [Period], [Receipts Due], [Payments Due], "
                                          "[Net], [Projected Cash]) VALUES (?, ?, ?, ?, ?, ?, ?)");
    int row = 0;
    db.exec(insert, {row++, today, QStringLiteral("Cash on hand"), QVariant::fromValue(Money()), QVariant::fromValue(Money()),
                     QVariant::fromValue(Money()), QVariant::fromValue(cash)});
    for (const auto& [start, f] : flows) {
        const Money net = checked(f.in.minus(f.out));
        cash = checked(cash.plus(net));
        db.exec(insert, {row++, start, bucketLabel(bucket, start), QVariant::fromValue(f.in), QVariant::fromValue(f.out),
                         QVariant::fromValue(net), QVariant::fromValue(cash)});
    }
    tx.commit();
}

} // namespace BankReports
