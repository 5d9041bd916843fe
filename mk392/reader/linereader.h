// The line reader: makefiles opened under their host names, read as logical lines.
#ifndef MK392_LINEREADER_H
#define MK392_LINEREADER_H

#include <cstddef>
#include <cstdio>
#include <string>

struct readrun;

/// The line reader's buffer: one physical line as the stream gave it,
/// copied out at once, so that an included file's lines may pass through
/// it between two lines of the including file. Released when a file ends.
struct linebuffer {
  char* text = nullptr;
  std::size_t size = 0;
  linebuffer() = default;
  linebuffer(const linebuffer&) = delete;
  linebuffer& operator=(const linebuffer&) = delete;
  ~linebuffer() { release(); }
  void release();
};

/// Opens a makefile for reading (mode "r" unless given), under the host's
/// form of its name (hostpath). A directory does not open: reading it
/// would give no lines and pass for an empty makefile.
std::FILE* openmakefile(const std::string& name, const char* mode = "r");

/// openmakefile for a name that is in the host's form already.
std::FILE* openhostfile(const std::string& path, const char* mode = "r");

/// The next logical line of `stream` (continuations joined, line ends
/// removed: LF, or CR LF as DOS text mode reads it), counted into
/// run.curline; false at end of file. Stops the run (runstop) when an
/// interrupt has been caught.
bool getlogline(readrun& run, std::FILE* stream, std::string& line);

#endif
