// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Shows the busy (hourglass) pointer while it lives, and the pointer from before once it goes, on every
// path out of a routine. Guards nest.
class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

    // Puts the pointer back early (before a question to the user, say); restore() is then a no-op.
    void restore();

private:
    bool active_ = false;
};
