#pragma once
#include <functional>

// How far a long run has got, told by the run at each of its steps: `done` of `total` (total 0 when the
// run cannot tell ahead). Answering false asks the run to stop at that step; a run offers that only
// where stopping leaves nothing half-done, and says in its result what it left undone.
using ProgressFn = std::function<bool(int done, int total)>;

// Tells the step to `progress`, if any; false when the run is asked to stop.
inline bool ReportProgress(const ProgressFn& progress, int done, int total)
{
    return !progress || progress(done, total);
}
