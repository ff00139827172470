#include "ledger/TrialBalanceReports.h"

#include "ledger/GL_Module.h"
#include "ledger/StatementAmounts.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace TrialBalanceReports {

namespace {

// Accounts a trial balance lists: all but the heading rows (a missing type is no heading).
const QString kListed = QStringLiteral("COALESCE(c.[GL COA Asset Type], '') <> 'Report Title'");

} // namespace

void FillTrialBalanceDetail(Database& db)
{
    // One statement: no row counter, however long the ledger.
    db.exec(QStringLiteral(
                "INSERT INTO [rptTrialBalanceDetail] ([GL COA Account No], [GL COA Balance Type], [GL COA Account Name], [Start Period], "
                "[End Period], [GL TRANS Number], [GL TRANS Document #], [GL TRANS Type], [GL TRANS Description], [GL TRANS Reference], "
                "[GL TRANS Amount], [GL TRANS Undistributed], [GL TRANS Balance], [GL TRANS Posted YN], [GL TRANS Source], "
                "[GL TRANS System Generated], [GL TRANS Unposted], [GL TRANS Recurring YN], [GL TRANSD Account], [GL TRANSD Department], "
                "[GL TRANSD Debit Amount], [GL TRANSD Credit Amount], [GL TRANSD Project], [Set1], [Beg Balance], [End Balance]) "
                "SELECT c.[GL COA Account No], c.[GL COA Balance Type], c.[GL COA Account Name], 0, 0, l.[GL TRANS Number], "
                "l.[GL TRANS Document #], l.[GL TRANS Type], l.[GL TRANS Description], l.[GL TRANS Reference], l.[GL TRANS Amount], "
                "l.[GL TRANS Undistributed], l.[GL TRANS Balance], l.[GL TRANS Posted YN], l.[GL TRANS Source], "
                "l.[GL TRANS System Generated], l.[GL TRANS Unposted], l.[GL TRANS Recurring YN], l.[GL TRANSD Account], "
                "l.[GL TRANSD Department], COALESCE(l.[GL TRANSD Debit Amount], 0), COALESCE(l.[GL TRANSD Credit Amount], 0), "
                "l.[GL TRANSD Project], l.[GL TRANS Date], COALESCE(c.[GL COA CY Beginning Amt], 0), "
                "CASE WHEN c.[GL COA Balance Type] = 'Debit' "
                "THEN COALESCE(l.[GL TRANSD Debit Amount], 0) - COALESCE(l.[GL TRANSD Credit Amount], 0) "
                "ELSE COALESCE(l.[GL TRANSD Credit Amount], 0) - COALESCE(l.[GL TRANSD Debit Amount], 0) END "
                "FROM [GL Chart Of Accounts] c LEFT JOIN [111] l ON c.[GL COA Account No] = l.[GL TRANSD Account] WHERE ")
            + kListed);
}

void BuildTrialBalanceSummary(Database& db)
{
    using namespace StatementAmounts;
    Transaction tx(db);
    db.createTempTable(kSummary, QStringLiteral("[GL COA Account No] VARCHAR(255), [GL COA Balance Type] VARCHAR(255), "
                                                "[GL COA Account Name] VARCHAR(255), [Beg Balance] BIGINT DEFAULT 0, "
                                                "[GL TRANSD Debit Amount] BIGINT DEFAULT 0, [GL TRANSD Credit Amount] BIGINT DEFAULT 0, "
                                                "[End Balance] BIGINT DEFAULT 0"));
    QSqlQuery q = db.query(QStringLiteral("SELECT c.[GL COA Account No], c.[GL COA Balance Type], c.[GL COA Account Name], %1 "
                                          "FROM [GL Chart Of Accounts] c WHERE %2 ORDER BY c.[GL COA Account No]")
                               .arg(selectList(), kListed));
    struct Row {
        QVariant no, balanceType, name;
        Money net;
    };
    std::vector<Row> rows;
    while (q.next()) {
        const QSqlRecord r = q.record();
        rows.push_back({r.value(0), r.value(1), r.value(2), read(r, 3).movement(CY, 1, 13)});
    }
    for (const Row& r : rows) {
        const Money beginning = GL_Module::GetBeginningBalance(db, r.no.toString(), 1);
        const Money debit = r.net.units() > 0 ? r.net : Money();
        const Money credit = r.net.units() < 0 ? -r.net : Money();
        const Money end = r.balanceType.toString() == QLatin1String("Debit") ? debit - credit : credit - debit;
        db.exec(QStringLiteral("INSERT INTO [rptTrialBalanceSummary] ([GL COA Account No], [GL COA Balance Type], [GL COA Account Name], "
                               "[Beg Balance], [GL TRANSD Debit Amount], [GL TRANSD Credit Amount], [End Balance]) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                {r.no, r.balanceType, r.name, QVariant::fromValue(beginning), QVariant::fromValue(debit), QVariant::fromValue(credit),
                 QVariant::fromValue(end)});
    }
    tx.commit();
}

bool RunTrialBalanceDetail(Database& db, const ReportRunner& runReport)
{
    return ReportBuildRun::run("mnuTrialBalanceDetail",
               [&] {
                   Transaction tx(db);
                   GL_Module::PrepareTrialBalanceDetail(db);
                   FillTrialBalanceDetail(db);
                   tx.commit();
               },
               QStringLiteral("Trial_Balance_Detail.htm"), runReport);
}

bool RunTrialBalanceSummary(Database& db, const ReportRunner& runReport)
{
    return ReportBuildRun::run("mnuTrialBalanceSummary", [&] { BuildTrialBalanceSummary(db); }, QStringLiteral("Trial_Balance_Summary.htm"), runReport);
}

} // namespace TrialBalanceReports
