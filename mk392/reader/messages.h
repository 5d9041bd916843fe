// Messages of a run: errors that end it, warnings, and their one format.
#ifndef MK392_MESSAGES_H
#define MK392_MESSAGES_H

#include <string>

#include "runstop.h"

/// "mk392: TEXT" (or "mk392: FILE, line N: TEXT" while a makefile is read:
/// mk->curfile, mk->curline). Code 0 writes it to standard error at once;
/// any other code ends the run with it (runstop; -1 gives exit status 255).
void error(int code, const std::string& text);

/// What error() throws for a nonzero code.
runstop errorstop(int code, const std::string& text);

/// error() for a nonzero code, for callers that need the compiler to know
/// that control does not come back.
[[noreturn]] void fatalerror(int code, const std::string& text);

/// Writes a message as error() made it to standard error.
void writemessage(const std::string& message);

/// Writes "TEXT (warning)\n" to standard error.
void warning(const std::string& text);

#endif
