// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// True only while every window is being dropped at once without a question (Forms::closeAll, which the
// tools and tests use to clear the screen; the program's own ways of closing ask): a closing form then
// drops its unsaved work instead of saving or asking about it.
extern bool gClosingAllForms;
