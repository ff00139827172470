// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "posting/NumberRetry.h"

#include "platform/db/DbError.h"

namespace NumberRetry {

void storeUntilFree(const std::function<void(int attempt)>& store)
{
    for (int attempt = 1;; ++attempt) {
        try {
            store(attempt);
            return;
        } catch (const DbError& e) {
            // The loop ends only by the return or by this rethrow: refusals 1 to 4 go round again,
            // while the fifth, or any other kind, reaches the caller.
            if (e.kind() != DbError::Kind::UniqueViolation || attempt >= kTries)
                throw;
        }
    }
}

} // namespace NumberRetry
