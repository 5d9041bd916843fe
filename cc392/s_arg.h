// The argument stream: CC392OPT words, argument files, the command line.
#ifndef CC392_S_ARG_H
#define CC392_S_ARG_H

#include <optional>
#include <string>
#include <vector>

/// Most argument files open at once.
constexpr int ARGFILES = 10;

/// The words of the CC392OPT text: separated by blanks, tabs and
/// newlines.
std::vector<std::string> arg_split(const std::string& text);

/// Takes the words of the environment variable `name` and the command-line
/// arguments after the program name (`words[1]` to `words[count-1]`).
void arg_init(const char* name, int count, const char* const* words);

/// The next argument, or none when every source is used up.
std::optional<std::string> arg_next();

/// Reads the lines of the argument file `name` ("-": standard input) next.
void arg_push(const std::string& name);

/// Closes the open argument files and forgets every source (tests).
void arg_reset();

#endif
