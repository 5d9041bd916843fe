/*
 * Reads and writes streams by line and turns open and close errors into fatal messages.
 * file_getline gathers characters through textgetc and, once a piece is full, lets skip_line_end
 * look for the line end behind it. The flag held_cr carries over between calls, so one textfile
 * must serve all reads of a stream.
 */
#include "textfile.h"

#include <string_view>

#include "dosname.h"
#include "dostext.h"
#include "messages.h"

namespace {

/// After a full piece: takes the line end (LF or CR LF) when it follows,
/// so that a line of exactly 999 characters is one piece.
void skip_line_end(textfile& file) {
  std::FILE* stream = file.stream;
  // If the 999th character was a lone CR, textgetc has pushed back its successor; this read frees
  // that place for the ungetc below.
  int c = std::getc(stream);
  if (c == '\n' || c == EOF) return;
  if (c != '\r') {
    std::ungetc(c, stream);
    return;
  }
  int next = std::getc(stream);
  if (next == '\n') return;
  if (next != EOF) std::ungetc(next, stream);
  file.held_cr = true;
}

}  // namespace

std::FILE* file_open(const std::string& name, const char* mode) {
  bool reading = std::string_view(mode) == "r";
  if (name == "-") return reading ? stdin : stdout;
  std::FILE* stream = std::fopen(hostpath(name).c_str(), mode);
  if (stream == nullptr)
    fatal(reading ? "cannot open \"%s\"" : "cannot create \"%s\"", name);
  return stream;
}

std::optional<std::string> file_getline(textfile& file) {
  std::string line;
  if (file.held_cr) line += '\r';
  file.held_cr = false;
  int c = 0;
  // The size is tested first, so a full piece doesn't consume and lose another character.
  while (static_cast<int>(line.size()) < LINE_MAX_PIECE &&
         (c = textgetc(file.stream)) != EOF) {
    if (c == '\n') return line;
    line += static_cast<char>(c);
  }
  if (line.empty()) return std::nullopt;
  if (static_cast<int>(line.size()) == LINE_MAX_PIECE) skip_line_end(file);
  return line;
}

void file_putline(std::FILE* stream, const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stream);
  std::putc('\n', stream);
}

bool file_release(std::FILE* stream) {
  if (stream == stdin || stream == stdout) return true;
  // Asked before fclose, after which the stream may no longer be used.
  bool failed = std::ferror(stream) != 0;
  if (std::fclose(stream) != 0) failed = true;
  return !failed;
}

void file_close(std::FILE* stream, bool writing) {
  if (!file_release(stream)) fatal("file %s error", writing ? "write" : "read");
}
