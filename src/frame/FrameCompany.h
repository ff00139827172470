// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/ui/MenuDispatch.h"

#include <utility>
#include <vector>

// File > New, Open and Close Company (and their toolbar buttons) run the company commands. Until those
// are built into the program the three items have no entry, and so stay disabled.
namespace FrameCompany {
std::vector<std::pair<QString, MenuAction>> commands();
} // namespace FrameCompany
