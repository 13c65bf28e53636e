#pragma once

// The program's few options, answered before anything else starts: no display, window or settings file is
// touched for them.
namespace CommandLine {

// Prints the help or the version for --help or --version and gives the exit code 0; prints the usage to
// standard error for an unknown option and gives 2; gives -1 when the program is to start. Arguments that are
// not options (a file name from a launcher, say) change nothing.
int answer(int argc, const char* const* argv);

} // namespace CommandLine
