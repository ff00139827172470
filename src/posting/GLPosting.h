// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/db/DbError.h"
#include "platform/db/Money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

class Database;
class FiscalPeriods;

// One ledger entry on its way into the ledger. A posting routine stages the debits and credits of its
// document here and posts them: the ledger lines, the entry's amount and every account balance change
// are written in one transaction on the given connection (a savepoint of the caller's transaction when it
// holds one), or nothing is written at all.
//
// Before anything is written the posting is refused, with a message saying why, when: the entry number
// or the date is missing; nothing is staged; the lines' debits and credits differ; the company settings
// row is missing; the date lies in a closed period; a staged account is not in the chart or is a heading
// ("Report Title") row; the entry already has ledger lines (it was posted before); an amount, a total
// of the entry or an account's balance would be beyond the largest amount (nothing wraps).
//
// Condensing (the default): the staged lines are summed per project and account, and each sum gives
//   - no line when its debit and credit sums are equal;
//   - a debit line and then a credit line when both sums are above 0 (the sides stay apart);
//   - otherwise one line on the larger side with the difference, so a negative sum moves to the other
//     side (debit -20 gives a credit of 20; debit 50 with credit -10 gives a debit of 60).
// A sum without a project gives lines without one, except the credit line of a pair, which gets an
// empty project. Lines keep the order in which their project and account were first staged.
// Condense::None applies the same rule to each staged line by itself.
//
// The entry's amount (GL TRANS Amount) becomes the total of the debit lines written, and the entry is
// marked posted. Each line adds debit minus credit to its account's running balance and to the period
// column of the posting date (0: the beginning amount; 1 to 13; 13 past the fiscal end). The fiscal-end
// warning is not shown here: the caller's own period test (Validation_Module::GetPeriod) shows it once.
class GLPosting {
public:
    enum class Condense { PerProjectAndAccount, None };

    struct Line {
        QString account;
        Money debit;
        Money credit;
        std::optional<QString> project; // no value: the line has no project (null)
        bool operator==(const Line&) const = default;
    };

    // A new entry's header, written by post() itself.
    struct Header {
        QString documentNo; // a source prefix and the document's number (LedgerSources)
        QString type;
        QString reference;
        QString description;
        QString source; // the document number when empty
        bool systemGenerated = true;
    };

    struct Outcome {
        bool ok = false;
        QString message; // why the posting was refused or failed; empty on success
        int entryNo = 0;
        Money amount;     // the entry's amount as written
        short period = 0; // the period the lines went to
        bool pastFiscalEnd = false;
        bool databaseError = false; // the message carries the database's own text
        // A failure of the surroundings (a lost server, a full disk): its text in the program's words, which a
        // caller shows as it stands; empty otherwise.
        QString environmentalText;
        DbError::Kind environmentalKind = DbError::Kind::Other;
        explicit operator bool() const { return ok; }
    };

    explicit GLPosting(Condense condense = Condense::PerProjectAndAccount) : condense_(condense) {}

    // Stages a line; the project defaults to an empty text (a line "without a project" as posting
    // routines stage it). Pass std::nullopt for no value at all.
    void stage(const QString& account, Money debit, Money credit, std::optional<QString> project = QString(QLatin1String("")));
    void debit(const QString& account, Money amount, std::optional<QString> project = QString(QLatin1String("")))
    {
        stage(account, amount, Money(), std::move(project));
    }
    void credit(const QString& account, Money amount, std::optional<QString> project = QString(QLatin1String("")))
    {
        stage(account, Money(), amount, std::move(project));
    }
    void clear() { staged_.clear(); }

    const QList<Line>& staged() const { return staged_; }
    bool isEmpty() const { return staged_.isEmpty(); }
    // The ledger lines that post() writes, in order. Throws std::overflow_error when a sum leaves the
    // range of an amount (post() refuses such an entry with LedgerMessages::kAmountOutOfRange).
    QList<Line> lines() const;

    // Posts to the entry whose header the caller has written.
    Outcome post(Database& db, int entryNo, const QDate& postingDate) const;
    // Writes the header (dated the posting date) and posts to it.
    Outcome post(Database& db, const Header& header, const QDate& postingDate) const;
    // The same inside the caller's transaction, which the caller rolls back whenever the posting is
    // refused or fails: no savepoint of its own (on a server two round trips fewer). Without a
    // transaction of the caller's, as post().
    Outcome postInCallersTransaction(Database& db, const Header& header, const QDate& postingDate) const;
    // The same with the company's periods as the caller read them in its transaction, held
    // (FiscalPeriods::load, or FiscalPeriods::of after FiscalPeriods::hold): one read fewer, and the
    // periods the caller tested are the ones the lines are placed by. Without a transaction of the
    // caller's they are read again here.
    Outcome postInCallersTransaction(Database& db, const Header& header, const QDate& postingDate, const FiscalPeriods& periods) const;

    // Posts an entry whose lines are already stored (a journal entry): each line goes to its account
    // unchanged (no condensing) and the entry is marked posted. Refused like post(), and also when the
    // entry is marked posted already or has no lines.
    static Outcome postStoredLines(Database& db, int entryNo, const QDate& postingDate);

    // Takes a posted entry out of the ledger as though it had never been posted: every account gives back
    // what the entry's lines added to its balance, period amount and totals (another entry's postings
    // to the same accounts meanwhile stay), a totals row left holding nothing goes, then the entry's lines
    // and header. In the caller's transaction (a savepoint of it), all or nothing. For an entry nobody
    // can have seen (a check that printed wrong, in the posting that wrote it); an entry of a period
    // that may have been reported on is reversed by an entry of its own instead. Throws DbError when the
    // entry is not there or an account cannot give its amounts back.
    static void takeBack(Database& db, int entryNo);
    // The rule of one condensed sum (or one staged line): the lines it gives.
    static QList<Line> linesOf(const QString& account, Money debit, Money credit, const std::optional<QString>& project);

private:
    Outcome write(Database& db, int entryNo, const Header* header, const QDate& postingDate, bool ownSavepoint = true,
                  const FiscalPeriods* periods = nullptr) const;

    Condense condense_;
    QList<Line> staged_;
};
