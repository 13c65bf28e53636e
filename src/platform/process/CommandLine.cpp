/*
 * Answers --help and --version on standard output and rejects an unknown option on standard error,
 * scanning the arguments in order and acting on the first option found.
 */
#include "platform/process/CommandLine.h"

#include <cstdio>
#include <cstring>

namespace {

const char kUsage[] = "Usage: selvora [--help | --version]\n";
const char kHelp[] =
    "Selvora lists one folder in very large type for a person across the room from the screen, who picks a\n"
    "file with a remote control or a keyboard; the file opens in the application the desktop associates "
    "with\n"
    "it.\n"
    "\n"
    "  -h, --help     show this help and exit\n"
    "  -v, --version  show the version and exit\n"
    "\n"
    "Settings: selvora.ini beside the program when it is there; for an installed program\n"
    "$XDG_CONFIG_HOME/selvora/selvora.ini (~/.config/selvora/selvora.ini); otherwise beside the program.\n"
    "See selvora(1).\n";

} // namespace

namespace CommandLine {

int answer(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        // Everything after "--" is an argument, so options there are not looked at.
        if (std::strcmp(argument, "--") == 0) break;
        if (argument[0] != '-' || argument[1] == '\0') continue; // not an option; "-" alone names a file
        if (std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0) {
            std::fputs(kUsage, stdout);
            std::fputs("\n", stdout);
            std::fputs(kHelp, stdout);
            return 0;
        }
        if (std::strcmp(argument, "--version") == 0 || std::strcmp(argument, "-v") == 0) {
            std::printf("selvora %s\n", SELVORA_VERSION);
            return 0;
        }
        // The first option decides: "--bogus --help" answers 2. kUsage ends in a newline, so the
        // message does too.
        std::fprintf(stderr, "selvora: unknown option %s\n%s", argument, kUsage);
        return 2;
    }
    // -1 differs from both exit codes 0 and 2, so the caller can tell "go on starting" apart.
    return -1;
}

} // namespace CommandLine
