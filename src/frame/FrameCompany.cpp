// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/FrameCompany.h"

#include "frame/FrameGlobals.h"
#include "frame/FrameWindows.h"

#if __has_include("frame/CompanyCommands.h")
#include "frame/CompanyCommands.h"
// Builds the table that ties the three company menu items to their commands; this macro, set when
// the commands' header is found at compile time, chooses between that table and an empty one.
#define TORVIK_COMPANY_COMMANDS 1
#endif

namespace FrameCompany {

std::vector<std::pair<QString, MenuAction>> commands()
{
#ifdef TORVIK_COMPANY_COMMANDS
    using A = MenuAction;
    // Each lambda asks for the owner window when it runs, not when this table is built.
    return {
        {QStringLiteral("mnuFileNew"), A::frame([] { CompanyCommands::NewCompany(FrameWindows::owner()); })},
        {QStringLiteral("mnuFileOpen"), A::frame([] { CompanyCommands::OpenCompany(FrameWindows::owner()); })},
        {QStringLiteral("mnuFileClose"), A::frame([] { CompanyCommands::CloseCompany(); })},
    };
#else
    return {};
#endif
}

} // namespace FrameCompany
