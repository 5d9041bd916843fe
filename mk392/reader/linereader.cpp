// The line reader: makefiles opened under their host names, read as logical lines.
#include "linereader.h"

#include <stdio.h>

#include <cstdlib>
#include <cstring>

#include "dosname.h"
#include "host.h"
#include "messages.h"
#include "runstop.h"
#include "readrun.h"

std::FILE* openmakefile(const std::string& name, const char* mode) {
  return openhostfile(hostpath(name), mode);
}

std::FILE* openhostfile(const std::string& path, const char* mode) {
  if (host::isdirectory(path)) return nullptr;
  return std::fopen(path.c_str(), mode);
}

void linebuffer::release() {
  std::free(text);
  text = nullptr;
  size = 0;
}

/// Appends one physical line (without its line end: LF, or CR LF as DOS
/// text mode reads it) to `line`. A NUL byte ends the text of the line, as
/// it ends any text of the language; the rest of that physical line is
/// dropped. False when the stream was at its end and nothing could be
/// read. The line is taken from the stream in one piece, not a character
/// at a time: a long line costs what copying it costs.
static bool readphysical(linebuffer& physical, std::FILE* stream, std::string& line) {
  const ssize_t got = ::getdelim(&physical.text, &physical.size, '\n', stream);
  if (got <= 0) {
    physical.release();
    return false;
  }
  std::size_t n = static_cast<std::size_t>(got);
  if (physical.text[n - 1] == '\n') {
    --n;
    if (n > 0 && physical.text[n - 1] == '\r') --n;
  }
  const void* nul = std::memchr(physical.text, '\0', n);
  if (nul != nullptr) n = static_cast<std::size_t>(static_cast<const char*>(nul) - physical.text);
  line.append(physical.text, n);
  return true;
}

bool getlogline(readrun& run, std::FILE* stream, std::string& line) {
  line.clear();
  ++run.curline;
  if (!readphysical(run.physical, stream, line)) return false;
  for (;;) {
    if (interrupted) stoprun(1);
    // A backslash that is the last non-blank character continues the line,
    // unless it is the first character or doubled.
    std::string::size_type end = line.size();
    while (end > 0 && iswhite(static_cast<unsigned char>(line[end - 1]))) --end;
    if (end < 2 || line[end - 1] != '\\' || line[end - 2] == '\\') return true;
    line.erase(end - 1);
    ++run.curline;
    if (!readphysical(run.physical, stream, line)) return true;
  }
}
