// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QSet>
#include <QString>
#include <optional>

class Database;

// The check numbers of each bank, which vendor checks (the Cash Payments window, Pay Many, a purchase
// document paid by check) and payroll checks draw from one checkbook: which are spent, which is next, and
// the bank's next number moving past the printed ones. A bank is found without regard to letter case, as
// every key is. A number spent by one kind of check is spent for the other.
//
// The numbers are compared as numbers: "999" is below "1000", and "0100" is "100". A check number that is
// no number of digits ("RMA 12") is spent as it is written, letter case aside, and is never next.
namespace CheckNumbers {

// The largest check number: the bank's next check number, a 32-bit whole number, must still hold it plus one.
constexpr qlonglong kLargest = 2147483646;

// The number a text is: digits only, blanks around aside, at most kLargest; none otherwise.
std::optional<qlonglong> Parse(const QString& text);

// Holds the bank's row until the caller's transaction ends, so that a second workstation taking a number
// of the same bank waits here and then finds the numbers this one spent.
void HoldBank(Database& db, const QString& bank);

// The bank's own ID as stored and the next check number it keeps, as it stands; none when there is no
// such bank.
struct Bank {
    QString id;
    std::optional<qlonglong> next;
};
std::optional<Bank> BankOf(Database& db, const QString& bank);

// The numbers spent on a bank: every payment row of the bank (vendor payments, spoiled checks, payroll
// checks, void or not) and the register of used check numbers, read once.
class Spent {
public:
    static Spent Of(Database& db, const QString& bank);
    // Only the rows of any bank that may be `number`: enough to tell whether it is spent anywhere.
    static Spent Like(Database& db, const QString& number);
    bool contains(const QString& number) const;
    bool contains(qlonglong number) const { return numbers_.contains(number); }
    // Whether any of `count` numbers from `first` on is spent.
    bool anyOf(qlonglong first, qsizetype count) const;

private:
    // The numbers of the payment rows and of the register rows that the conditions select, their values
    // in `params` (the same for both).
    static Spent read(Database& db, const QString& paymentsWhere, const QString& registerWhere, const QVariantList& params);
    void add(const QVariant& number);

    QSet<qlonglong> numbers_;
    QSet<QString> others_; // the numbers that are no numbers, in lower case
};

bool IsSpent(Database& db, const QString& bank, const QString& number);

// Whether the number is spent on any bank, as a check is numbered before its bank is chosen: by a
// payment row of any bank, vendor or kind, or by the register.
bool IsSpentOnAnyBank(Database& db, const QString& number);

// One past the highest number of digits spent on the bank; empty when it has none.
QString AfterHighest(Database& db, const QString& bank);

// The bank's next check number: the one it keeps, passed over any number spent meanwhile (a check
// written by hand far above it does not move it); AfterHighest when it keeps none; empty when there is no
// such bank or no number can be given. Hold the bank first when the number is to be spent.
QString Next(Database& db, const QString& bank);

// The bank's next check number becomes the printed number plus one, never less than it was: a check
// written below it, or a number that is no number, leaves it as it is. One statement compares and writes,
// so a second workstation's number waits for this one and is compared with it.
void Advance(Database& db, const QString& bank, const QString& printed);

// The register of used check numbers, [Payment Numbers]: rebuilt from every payment row, in one
// transaction.
void BuildRegister(Database& db);

} // namespace CheckNumbers
