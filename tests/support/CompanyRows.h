// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Rows the areas' fixtures put into a test company and read back from it. Header only: it leans on the
// common area, which every test program that includes it links.
#include "companydata/CompanySettings.h"
#include "platform/db/Database.h"
#include "platform/db/DocumentVersions.h"
#include "platform/db/Money.h"

#include <QDate>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>
#include <algorithm>
#include <initializer_list>

namespace CompanyRows {

inline void setCompany(Database& db, const QString& column, const QVariant& value)
{
    CompanySettings::write(db, column, value);
}

// The fiscal year of `year` on the company row: twelve monthly periods, the thirteenth unused, the
// periods in `closed` closed and the others open.
inline void setMonthlyPeriods(Database& db, int year, std::initializer_list<int> closed = {})
{
    using C = CompanySettings::Col;
    for (int n = 1; n <= 13; ++n) {
        setCompany(db, C::PeriodDate(n), n <= 12 ? QVariant(QDate(year, n, 1)) : QVariant());
        setCompany(db, C::PeriodClosed(n), std::find(closed.begin(), closed.end(), n) != closed.end() ? 1 : 0);
    }
    setCompany(db, C::FiscalStartDate, QDate(year, 1, 1));
    setCompany(db, C::FiscalEndDate, QDate(year, 12, 31));
}

// An account of the chart; a type or balance type left out stays empty (NULL).
inline void addAccount(Database& db, const QString& no, const QString& name, const QVariant& type = {}, const QVariant& balanceType = {})
{
    db.exec(QStringLiteral("INSERT INTO [GL Chart Of Accounts] ([GL COA Account No], [GL COA Account Name], [GL COA Asset Type], "
                           "[GL COA Balance Type]) VALUES (?, ?, ?, ?)"),
            {no, name, type.isValid() ? type : QVariant(QMetaType::fromType<QString>()),
             balanceType.isValid() ? balanceType : QVariant(QMetaType::fromType<QString>())});
}

// Every row of the tables as "table|value|value...", sorted: equal before and after means nothing in
// them changed. A document's version is left out: every write moves it, a write taken back too.
inline QStringList tableRows(Database& db, const QStringList& tables)
{
    QStringList out;
    for (const QString& t : tables) {
        const QString version = DocumentVersions::versionOf(t);
        for (const QSqlRecord& r : db.rows(QStringLiteral("SELECT * FROM [%1]").arg(t))) {
            QStringList v{t};
            for (int i = 0; i < r.count(); ++i)
                if (version.isEmpty() || r.fieldName(i).compare(version, Qt::CaseInsensitive) != 0)
                    v << r.value(i).toString();
            out << v.join(QLatin1Char('|'));
        }
    }
    out.sort();
    return out;
}

// The ledger's lines as "account D<debit> C<credit>", in the order written.
inline QStringList ledgerLines(Database& db)
{
    QStringList out;
    for (const QSqlRecord& r : db.rows(QStringLiteral("SELECT [GL TRANSD Account], [GL TRANSD Debit Amount], [GL TRANSD Credit Amount] "
                                                      "FROM [GL Transaction Detail] ORDER BY [GL TRANSD ID]")))
        out << QStringLiteral("%1 D%2 C%3")
                   .arg(r.value(0).toString(), Money::fromVariant(r.value(1)).toPlainString(2),
                        Money::fromVariant(r.value(2)).toPlainString(2));
    return out;
}

} // namespace CompanyRows
