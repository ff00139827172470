// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <functional>

// How far a long run has got, told by the run at each of its steps: `done` of `total` (total 0 when the
// run cannot tell ahead). Answering false asks the run to stop at that step; a run offers that only
// where stopping leaves nothing half-done, and says in its result what it left undone.
using ProgressFn = std::function<bool(int done, int total)>;

// What a run is on at its next step (the document it posts), told before the step; a run tells it
// where the bookkeeper would want to know which document a long run has got to.
using ProgressOnFn = std::function<void(const QString& on)>;

inline void ReportOn(const ProgressOnFn& on, const QString& what)
{
    if (on)
        on(what);
}

// Tells the step to `progress`, if any; false when the run is asked to stop.
inline bool ReportProgress(const ProgressFn& progress, int done, int total)
{
    return !progress || progress(done, total);
}
