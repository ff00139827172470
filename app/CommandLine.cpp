// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandLine.h"

#include "TorvikVersion.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace CommandLine {

namespace {

constexpr char kUsage[] = "Usage: torvik [OPTION]\n"
                          "Torvik, accounting for a small business.\n"
                          "\n"
                          "  --help                 show this help and exit\n"
                          "  --version              show the version and exit\n"
                          "  --smoke-test FOLDER    check the installed program in FOLDER without a user\n"
                          "\n"
                          "Without an option the program's window opens (it needs a display).\n";

// The window system's own options (the application object takes them), with one dash or two; those
// of the first list are followed by a value.
constexpr const char* kQtWithValue[] = {"platform",    "platformpluginpath", "platformtheme", "plugin",  "qwindowgeometry",
                                        "qwindowicon", "qwindowtitle",       "session",       "display", "geometry",
                                        "style",       "stylesheet",         "name",          "title",   "visual",
                                        "dialogs",     "fontengine"};
constexpr const char* kQtFlags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

// The option's name without its dashes and without "=value"; empty when `arg` is no option.
std::string optionName(const char* arg)
{
    if (arg[0] != '-' || arg[1] == '\0')
        return {};
    std::string name(arg + (arg[1] == '-' ? 2 : 1));
    if (const auto eq = name.find('='); eq != std::string::npos)
        name.resize(eq);
    return name;
}

bool isIn(const std::string& name, const auto& list)
{
    for (const char* known : list)
        if (name == known)
            return true;
    return false;
}

bool isSet(const char* variable)
{
    const char* value = std::getenv(variable);
    return value && *value;
}

// Whether the window system has somewhere to open: a platform named on the command line or in
// QT_QPA_PLATFORM (an X or Wayland one with its display set), or else an X or Wayland display.
bool hasDisplay(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i)
        if (optionName(argv[i]) == "platform")
            return true;
    const std::string platform = isSet("QT_QPA_PLATFORM") ? std::getenv("QT_QPA_PLATFORM") : "";
    if (platform.rfind("xcb", 0) == 0)
        return isSet("DISPLAY");
    if (platform.rfind("wayland", 0) == 0)
        return isSet("WAYLAND_DISPLAY");
    return !platform.empty() || isSet("DISPLAY") || isSet("WAYLAND_DISPLAY");
}

} // namespace

std::optional<int> refusalIfUnable(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        const std::string name = optionName(argv[i]);
        if (name.empty())
            continue;
        if (name == "smoke-test") {
            if (i + 1 >= argc) {
                std::fputs("torvik: --smoke-test needs the folder to check the program in.\nTry 'torvik --help'.\n", stderr);
                return 2;
            }
            ++i;
            continue;
        }
        if (isIn(name, kQtWithValue)) {
            if (std::strchr(argv[i], '=') == nullptr)
                ++i;
            continue;
        }
        if (isIn(name, kQtFlags))
            continue;
        std::fprintf(stderr, "torvik: unknown option \"%s\".\nTry 'torvik --help'.\n", argv[i]);
        return 2;
    }
    if (!hasDisplay(argc, argv)) {
        std::fputs("torvik: there is no display to open the window on: neither DISPLAY nor WAYLAND_DISPLAY is set.\n"
                   "Start it from a desktop session; for --smoke-test without one, set QT_QPA_PLATFORM=offscreen.\n",
                   stderr);
        return 2;
    }
    return std::nullopt;
}

std::optional<int> answerIfAsked(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("torvik %s\n", kTorvikVersion);
            return 0;
        }
    }
    return std::nullopt;
}

} // namespace CommandLine
