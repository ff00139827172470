// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QtGlobal>
#include <initializer_list>

// Which aging column an age in days falls in, given the last day of each column but the last: the first
// column whose limit the age does not exceed, else the column after the last limit. An age below 0 (a
// date still to come) is in the first column. With limits {30, 60, 90}: up to 30 days in column 0, 31 to
// 60 in 1, 61 to 90 in 2, more in 3. Limits that do not ascend are tested in their order.
namespace AgingBuckets {

inline int bucketOf(qint64 age, std::initializer_list<qint64> limits)
{
    if (age < 0)
        return 0;
    int i = 0;
    for (qint64 limit : limits) {
        if (age <= limit)
            return i;
        ++i;
    }
    return i;
}

} // namespace AgingBuckets
