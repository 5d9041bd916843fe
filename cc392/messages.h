// Messages on standard error and the fatal way out.
#ifndef CC392_MESSAGES_H
#define CC392_MESSAGES_H

#include <string>

/// `pattern` with each "%s" replaced by `argument` and "%%" by '%'.
std::string msg_format(const char* pattern, const std::string& argument);

/// Writes `pattern` filled with `argument`, then a newline, on standard error.
void msg_print(const char* pattern, const std::string& argument = "");

/// "cc392: ", the message and a newline on standard error, then the way
/// out with status 2 (temporary files are removed).
[[noreturn]] void fatal(const char* pattern, const std::string& argument = "");

#endif
