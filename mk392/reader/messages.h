// Messages of a run: errors that end it, warnings, and their one format.
#ifndef MK392_MESSAGES_H
#define MK392_MESSAGES_H

#include <string>

#include "readrun.h"
#include "runstop.h"

/// "mk392: TEXT" (or "mk392: FILE, line N: TEXT" while the run reads a
/// makefile line: run.curfile, run.curline). Code 0 writes it through the
/// run's writer at once; any other code ends the run with it (runstop; -1
/// gives exit status 255).
void error(readrun& run, int code, const std::string& text);

/// What error() throws for a nonzero code.
runstop errorstop(const readrun& run, int code, const std::string& text);

/// error() for a nonzero code, for callers that need the compiler to know
/// that control does not come back.
[[noreturn]] void fatalerror(const readrun& run, int code, const std::string& text);

/// Writes a message as error() made it through the run's writer (standard
/// error).
void writemessage(makerun& run, const std::string& message);

/// Writes "TEXT (warning)\n" through the run's writer (standard error).
void warning(makerun& run, const std::string& text);
/// The same through `to`, for what warns outside a run.
void warning(buildstatus& to, const std::string& text);

#endif
