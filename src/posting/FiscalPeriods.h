// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QDate>
#include <QString>
#include <QVariant>
#include <array>
#include <optional>

class CompanySettings;
class Database;

// The fiscal periods of the open company: up to 13 start dates with their closed flags and the fiscal
// end date, read from the company row. Placing a date gives the period whose balance column a ledger
// line goes to: 0 before the first period (the beginning amount), 1 to 13, and 13 past the fiscal end.
class FiscalPeriods {
public:
    struct Placement {
        short period = 0;
        bool closed = false;
        bool pastFiscalEnd = false;
        QDate fiscalBound; // the day after the fiscal end, when the date lies past it
    };

    // Reads the company row, the periods held first (hold()); inside a transaction once, till it ends or
    // the connection writes the company row (Database::transactionMemo). No value when the company
    // settings row is missing.
    static std::optional<FiscalPeriods> load(Database& db);
    // The same from a company row already read (a posting reads it once for its settings and periods);
    // the caller takes hold() before it reads the row.
    static FiscalPeriods of(const CompanySettings& company);

    // Holds the periods against a change until the caller's transaction ends: a posting takes it before
    // it reads the periods it tests and places its lines by, so a close at another workstation waits for
    // the postings in flight, and a posting that waited reads the close. Postings hold it together; a
    // change (holdForChange) holds it alone. On a server it is a lock of the transaction, kept apart from
    // the company row's own locks, so that postings which also update that row never wait on each other
    // in a circle; it is always taken before the row is touched. SQLite needs none: a posting's
    // transaction holds the database's write lock from its start.
    static void hold(Database& db);
    // The writer's side: taken by whatever changes the periods, before it reads and writes them.
    static void holdForChange(Database& db);
    // Settings given directly.
    FiscalPeriods(const std::array<QDate, 13>& starts, const std::array<bool, 13>& closed, const QDate& fiscalEnd);

    Placement place(const QDate& date) const;
    // Period 1 and the unbroken run of filled start dates after it.
    int periodsInUse() const;
    // A condition on a date expression that holds for the dates place() puts in periods 1 to 13 (not in
    // the beginning amount); its values are appended to params.
    QString pastBeginningSql(const QString& dateExpr, QVariantList& params) const;

    QDate start(int period) const { return starts_[size_t(period - 1)]; }
    QDate fiscalEnd() const { return fiscalEnd_; }

    // A posting date given as a date, a date and time, or a text "MM/dd/yyyy" (also "M/d/yy" and ISO
    // "yyyy-MM-dd"); a time of day is dropped. No value when it is no date.
    static std::optional<QDate> readDate(const QVariant& value);
    // The chart column a line of the period adds to: "GL COA CY Beginning Amt" for 0, else
    // "GL COA CY Period <n> Amt".
    static QString amountColumn(int period);

private:
    std::array<QDate, 13> starts_;
    std::array<bool, 13> closed_{};
    QDate fiscalEnd_;
};
