// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "receivables/engine/BatchPosting.h"

// The receivables batch run over every unposted document, as its window runs it: listed, the credit
// limit question answered yes, its progress and the document it is on told at each step.
struct BenchBatch {
    BatchPosting::RunResult result;
    int posted = 0;
    int steps = 0;
};

inline BenchBatch RunBenchBatch(Database& db)
{
    BenchBatch b;
    BatchPosting::Load(db);
    QString on;
    b.result = BatchPosting::Run(
        db, [](const BatchPosting::CreditQuestion&) { return true; },
        [&b](int, int) {
            ++b.steps;
            return true;
        },
        [&on](const QString& what) { on = what; });
    for (const BatchPosting::Item& i : b.result.items)
        b.posted += i.status == QLatin1String(BatchPosting::kPosted) ? 1 : 0;
    return b;
}
