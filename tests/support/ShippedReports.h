// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Expanding the program's own report templates against a test company, and what a page must show.
// Header only: it leans on the reports area, which every test program that includes it links.
#include "platform/db/Database.h"
#include "platform/db/ResourceFiles.h"
#include "reports/clsReport.h"

#include <QDate>
#include <QRegularExpression>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <utility>

namespace ShippedReports {

struct Run {
    std::optional<QDate> today;                // the report's today; the clock's when not given
    QString docNumber;                         // the document a document template prints
    bool noPrompts = false;                    // a template that asks for a value fails the test
    QStringList* navigation = nullptr;         // when given: the viewer's list, the text of each link in order
    const WorkTableBatches* batches = nullptr; // the report's work table written batch by batch
};

// A report's batches, counted as the report asks for them; `between` runs before the second batch is
// written (another workstation's write while the report reads).
struct CountedBatches {
    CountedBatches(const WorkTableBatches& reading, std::function<void()> between = {}) : reading_(reading), between_(std::move(between))
    {
        batches = reading_;
        batches.next = [this] {
            if (++nexts == 1 && between_)
                between_();
            return reading_.next();
        };
        batches.whole = [this] {
            ++wholes;
            reading_.whole();
        };
    }
    CountedBatches(const CountedBatches&) = delete;
    CountedBatches& operator=(const CountedBatches&) = delete;

    WorkTableBatches batches; // what the report is given
    int nexts = 0, wholes = 0;

private:
    WorkTableBatches reading_;
    std::function<void()> between_;
};

// The page of the shipped template Reports/<file>. A template that is not shipped or does not expand
// fails the test.
inline QString expand(Database& db, const QString& file, const Run& run = {})
{
    const QString relative = QStringLiteral("Reports/") + file;
    if (!ResourceFiles::exists(relative)) {
        ADD_FAILURE() << "No shipped template " << relative.toStdString();
        return {};
    }
    clsReport report;
    report.setConnection(&db);
    report.setFilename(ResourceFiles::path(relative));
    if (run.today)
        report.setToday(*run.today);
    report.setBatches(run.batches);
    if (!run.docNumber.isEmpty())
        report.setDocNumber(run.docNumber);
    if (run.noPrompts)
        report.setPrompt([](const UserParamRequest& r) -> std::optional<QString> {
            ADD_FAILURE() << "unexpected prompt " << r.name.toStdString();
            return std::nullopt;
        });
    report.Parse();
    EXPECT_FALSE(report.parseFailed()) << file.toStdString();
    if (run.navigation) {
        run.navigation->clear();
        static const QRegularExpression link(QStringLiteral("<a href=\"main\\.htm#[^\"]*\" target=\"main\">([^<]*)</a>"));
        for (const QRegularExpressionMatch& m : link.globalMatch(report.leftHtml()))
            *run.navigation << m.captured(1);
    }
    return report.mainHtml();
}

// A page shows every text of `shows`, none of `hides`, and no field left unexpanded.
inline void expectShows(const QString& page, const QStringList& shows, const QStringList& hides = {})
{
    EXPECT_FALSE(page.contains(QStringLiteral("<field")));
    for (const QString& s : shows)
        EXPECT_TRUE(page.contains(s)) << s.toStdString();
    for (const QString& s : hides)
        EXPECT_FALSE(page.contains(s)) << s.toStdString();
}

} // namespace ShippedReports
