// The first step of both programs: "-V", "-?" and the version header.
#ifndef COMMON_TOOLSTART_H
#define COMMON_TOOLSTART_H

#include <cstdio>

enum class startresult { cont, stop };

using usageprinter = void (*)(std::FILE* stream);

/// Looks for "-V" and "-?" among words 1..count-1, prints the header unless
/// COPYRIGHT=VORTANE says not to (always with "-V"), calls `usage` with
/// standard output for "-?". stop: the caller ends the run with status 1.
startresult toolstart(int count, const char* const* words, usageprinter usage);

/// Puts COPYRIGHT=VORTANE, WSTUBVRT=QUIET and LOAD386=QUIET into the
/// environment, in that order, for every child started afterwards.
/// False as soon as one cannot be added ("out of environment space").
bool addchildenv();

#endif
