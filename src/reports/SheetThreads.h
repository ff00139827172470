// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QThreadPool>
#include <algorithm>

// The sheet writer's work shared among threads: a pool of its own for each step, so that a step's
// threads end with it and never wait behind other work of the program's global pool.
namespace SheetThreads {

// Runs job(i) for every i in [0, count) on at most `workers` threads; returns when all have run.
template <typename Job> void forEach(int count, int workers, const Job& job)
{
    if (count <= 0)
        return;
    const int threads = std::clamp(workers, 1, count);
    if (threads == 1) {
        for (int i = 0; i < count; ++i)
            job(i);
        return;
    }
    QThreadPool pool;
    pool.setMaxThreadCount(threads);
    for (int i = 0; i < count; ++i)
        pool.start([&job, i] { job(i); });
    pool.waitForDone();
}

} // namespace SheetThreads
