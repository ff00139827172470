// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/FrameGlobals.h"
#include "frame/FrameHooks.h"

Main_Menu* gMainForm = nullptr;
QString gCompanyText;
QString gHelpFile;
FrameHooks* gFrameHooks = nullptr;
