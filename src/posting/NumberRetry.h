// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <functional>

// A new document's number is chosen before it is stored, and another window or workstation may take
// it in between: the unique index refuses the store, and the number is chosen again.
namespace NumberRetry {

// How many times a store is tried before a number taken meanwhile is given up on.
inline constexpr int kTries = 5;

// Runs `store` with the attempt (1, 2, ...) until the database takes it; `store` chooses the number of
// its attempt. A refusal by a unique index tries again, up to kTries; any other failure, and the last
// refusal, throws DbError.
void storeUntilFree(const std::function<void(int attempt)>& store);

} // namespace NumberRetry
