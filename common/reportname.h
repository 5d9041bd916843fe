// How a name is written into a report line (the lines a command appends
// to its report file, which mk392 reads): both programs that write such
// lines, cc392 and mk392 itself, write names the one way a reader takes
// them back.
#ifndef TOOL392_REPORTNAME_H
#define TOOL392_REPORTNAME_H

#include <string>

/// The environment variable that names a command's report file.
inline constexpr const char* reportvariable = "MK392_DEPFILE";

/// A name as a report line writes it: blanks, tabs and ':' with a '\'
/// before them, '$' doubled, and a run of '\' doubled where a reader
/// would halve it (before a blank, ':', '#' or the end of the name).
std::string reportname(const std::string& name);

#endif
