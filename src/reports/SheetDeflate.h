// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// While one lives, the streams this thread's PDF writer compresses at zlib's default level are
// compressed at level 3: QPdfWriter offers no level of its own, and at the default a sheet's text
// takes as long to compress as to draw (level 3: a quarter of the processor time of a long report's
// save, the file about a quarter larger). Other threads and other levels are left as they are.
class SheetDeflate {
public:
    SheetDeflate();
    ~SheetDeflate();
    SheetDeflate(const SheetDeflate&) = delete;
    SheetDeflate& operator=(const SheetDeflate&) = delete;

private:
    int previous_;
};
