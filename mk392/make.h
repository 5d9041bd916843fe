// The main flow, the command line, the update engine, interrupts and the
// single way out.
#ifndef MK392_MAKE_H
#define MK392_MAKE_H

#include <cstdio>
#include <string>
#include <vector>

#include "state.h"

/// The main flow of one run. At level 0 it ends through quit (throwing
/// progexit); above level 0 it returns the run's status.
int makemain(int count, const char* const* words);

/// Parses option words, mac=def words and goals.
void parseargs(int count, const char* const* words);

/// Prints the usage text on `stream` and ends the run with status 1.
void usage(std::FILE* stream);

/// Brings `name` up to date; the update result (0 or 1).
int maketarget(const std::string& name, int required);

/// The file's time; when it cannot be examined `now` if `missingnow`,
/// else NOTIME. Ends the run when an interrupt has been caught.
filetime_t filetime(const std::string& name, int missingnow);

// ---- Interrupts and the way out ------------------------------------------

/// The interrupt handler: only sets `interrupted`.
void onintr(int sig);

/// The one way the program ends: the interrupt notice, removetarget, then
/// progexit{status} is thrown.
[[noreturn]] void quit(int status);

/// Removes the file of curtarget unless it is precious; clears curtarget.
void removetarget();

#endif
