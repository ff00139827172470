// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "companydata/SessionValues.h" // gCreatedByUser, gNewDocNumber
#include "platform/ui/FormState.h"     // gClosingAllForms

#include <QString>

class Main_Menu;

// Program-wide state of the frame; every window lives on the one user-interface thread.

// The main window, set once by the start routine before the main window loads.
extern Main_Menu* gMainForm;
// Status panel 1 after a company was opened or created: "Company database <db> on <server> server".
extern QString gCompanyText;
// The program's help file: "Wendrel.chm" in the program's folder once the main window loads, then
// "Torvik.chm" after the first Help > Contents or Search.
extern QString gHelpFile;
