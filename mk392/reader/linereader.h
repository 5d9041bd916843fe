// The line reader: makefiles opened under their host names, read as logical lines.
#ifndef MK392_LINEREADER_H
#define MK392_LINEREADER_H

#include <cstdio>
#include <string>

/// Opens a makefile for reading (mode "r" unless given), under the host's
/// form of its name (hostpath). A directory does not open: reading it
/// would give no lines and pass for an empty makefile.
std::FILE* openmakefile(const std::string& name, const char* mode = "r");

/// openmakefile for a name that is in the host's form already.
std::FILE* openhostfile(const std::string& path, const char* mode = "r");

/// The next logical line of `stream` (continuations joined, line ends
/// removed: LF, or CR LF as DOS text mode reads it), counted into
/// curline; false at end of file. Stops the run (runstop) when an
/// interrupt has been caught.
bool getlogline(std::FILE* stream, std::string& line);

#endif
