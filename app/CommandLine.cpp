#include "CommandLine.h"

#include "TorvikVersion.h"

#include <cstdio>
#include <cstring>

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

} // namespace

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
