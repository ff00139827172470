#include "payroll/engine/Payroll_Module.h"

#include "payroll/engine/PayrollCheckRun.h"
#include "platform/db/Database.h"
#include "platform/db/FaultSeam.h"
#include "platform/db/Transaction.h"

namespace Payroll_Module {

int SelectUnpaidCommissions(Database& db)
{
    if (!db.relationExists(QStringLiteral("AR Sales")))
        return 0;
    // A document selected already is left as it is: rewriting every unpaid document of a large book at
    // each pay run screen would cost seconds on a server for no change.
    return db.exec(QStringLiteral("UPDATE [AR Sales] SET [AR SALE Select to Pay] = 1 WHERE [AR SALE Commission Paid] = 0 "
                                  "AND COALESCE([AR SALE Select to Pay], 0) <> 1"));
}

QString ChecksAwaitingAnswerText(const QString& workstation)
{
    return QStringLiteral("The year-to-date totals cannot be reset now: payroll checks printed at workstation %1 are waiting for the "
                          "answer whether they printed correctly, and the answer No takes them off the totals again. Answer there "
                          "first, then reset the totals.")
        .arg(workstation);
}

YearEnd ResetYearToDate(Database& db)
{
    Transaction t(db, Transaction::Mode::Immediate);
    PayrollCheckRun::HoldYearToDateTotals(db);
    if (const std::optional<QString> at = PayrollCheckRun::ChecksAwaitingAnswerAt(db))
        return YearEnd{0, ChecksAwaitingAnswerText(*at)};
    const int n = db.exec(QStringLiteral("UPDATE [Pyrl - Employee Data] SET [YTDGROSS] = 0, [YTDFIT] = 0, [YTDSTATETAX] = 0, "
                                         "[YTDLOCAL] = 0, [YTDFICA] = 0, [YTDREGHOURS] = 0, [YTDOTHOURS] = 0"));
    FaultSeam::reach(db, kYearEndFaultPoint, 1);
    t.commit();
    return YearEnd{n, {}};
}

} // namespace Payroll_Module
