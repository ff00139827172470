// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/SheetDeflate.h"

#include <zlib.h>

namespace {

constexpr int kSheetLevel = 3;
thread_local int tLevel = Z_DEFAULT_COMPRESSION;

} // namespace

SheetDeflate::SheetDeflate() : previous_(tLevel)
{
    tLevel = kSheetLevel;
}

SheetDeflate::~SheetDeflate()
{
    tLevel = previous_;
}

// The program's own deflateInit, which the Qt libraries call in place of zlib's (the program's symbols
// come first): what zlib's does (deflateInit2 with its defaults), at this thread's level where the
// default is asked for.
extern "C" int deflateInit_(z_streamp strm, int level, const char* version, int streamSize)
{
    if (level == Z_DEFAULT_COMPRESSION)
        level = tLevel;
    return deflateInit2_(strm, level, Z_DEFLATED, MAX_WBITS, 8, Z_DEFAULT_STRATEGY, version, streamSize);
}
