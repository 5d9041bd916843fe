// The first step of both programs: "-V", "-?", "--help", "--version" and
// the version header.
#ifndef COMMON_TOOLSTART_H
#define COMMON_TOOLSTART_H

#include <cstdio>

/// cont: the program goes on. stop: the run is over, status 1 ("-V",
/// "-?"). done: the run is over, status 0 ("--help", "--version").
enum class startresult { cont, stop, done };

using usageprinter = void (*)(std::FILE* stream);

/// Looks for "-V", "-?", "--help" and "--version" among words 1..count-1.
/// With "-V" or "-?" those two decide alone: the header unless
/// COPYRIGHT=VORTANE says not to (always with "-V"), `usage` with standard
/// output for "-?", stop. Else "--version" writes the header to standard
/// output instead of standard error and "--help" calls `usage` with
/// standard output: done. Else the header as above: cont.
startresult toolstart(int count, const char* const* words, usageprinter usage);

/// What toolstart decides for these words, without writing anything (for
/// tools that read a program's command line without running it).
startresult startdecision(int count, const char* const* words);

/// Puts COPYRIGHT=VORTANE, WSTUBVRT=QUIET and LOAD386=QUIET into the
/// environment, in that order, for every child started afterwards.
/// False as soon as one cannot be added ("out of environment space").
bool addchildenv();

#endif
