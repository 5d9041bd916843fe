// Running the commands of a rule: inline files, temporary command files and
// nested make runs.
#ifndef MK392_ACTION_H
#define MK392_ACTION_H

#include <string>
#include <vector>

#include "grammar.h"

/// Runs `cmds` for the target `targetname` (nullptr: .INIT and .DONE).
/// 1 when a command failed under -k and the target is abandoned, else 0.
int runcommands(const std::vector<command*>& cmds, const std::string* targetname);

/// Removes quoting in place: quotes go, backslashes before a quote or a
/// backslash go.
void unquote(std::string& text);

/// The quote treatment of a command that begins with makeprog.
std::string quoteformake(std::string text);

/// Runs the words as a nested make in this process.
void nestedmake(std::vector<std::string>& words);

#endif
