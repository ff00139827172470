// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QtGlobal>

// What the program learns of the machine's memory and gives back to it, where the system says: on
// Linux with glibc; elsewhere the answers below say what is assumed instead.
namespace SystemMemory {

// The memory the system can give the program now without swapping, in MB (Linux's MemAvailable);
// -1 where it is not known (other systems, or /proc not mounted): a caller then sizes its work by the
// cores alone.
qint64 availableMegabytes();

// Hands back to the system what the allocator keeps of memory freed (by threads now ended, or a large
// structure let go), so that the process's size falls again (glibc's malloc_trim). Elsewhere it does
// nothing: the allocator keeps the memory for the program's next use.
void returnFreed();

} // namespace SystemMemory
