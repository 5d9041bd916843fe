#include "s_file.h"

#include <string_view>

#include "s_print.h"

std::FILE* file_open(const std::string& name, const char* mode) {
  bool reading = std::string_view(mode) == "r";
  if (name == "-") return reading ? stdin : stdout;
  std::FILE* stream = std::fopen(name.c_str(), mode);
  if (stream == nullptr)
    fatal(reading ? "cannot open \"%s\"" : "cannot create \"%s\"", name);
  return stream;
}

std::optional<std::string> file_getline(std::FILE* stream) {
  std::string line;
  bool any = false;
  int c = 0;
  while (static_cast<int>(line.size()) < LINE_MAX_PIECE &&
         (c = std::getc(stream)) != EOF) {
    any = true;
    if (c == '\n') return line;
    line += static_cast<char>(c);
  }
  if (!any) return std::nullopt;
  // A piece that fills the limit right before the line end takes the line
  // end with it; otherwise a line of exactly 999 characters would yield
  // an extra empty argument.
  if (static_cast<int>(line.size()) == LINE_MAX_PIECE) {
    c = std::getc(stream);
    if (c != '\n' && c != EOF) std::ungetc(c, stream);
  }
  return line;
}

void file_putline(std::FILE* stream, const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stream);
  std::putc('\n', stream);
}

void file_close(std::FILE* stream, bool writing) {
  if (stream == stdin || stream == stdout) return;
  bool failed = std::ferror(stream) != 0;
  if (std::fclose(stream) != 0) failed = true;
  if (failed) fatal("file %s error", writing ? "write" : "read");
}
