// The version header.
#include "id.h"

#include <cstdio>
#include <cstring>

namespace {
constexpr int headerwidth = 38;
// Outlives the call so that headertext can return a reference; the next call overwrites the text.
std::string header;
}  // namespace

std::string makeheader(const idrecord& record) {
  // 38 less " v", " r" and one revision character leaves 33 for title and version: "1.0" allows 30
  // title characters.
  int room = 33 - static_cast<int>(std::strlen(record.version));
  if (room < 0) room = 0;
  char format[32];
  std::snprintf(format, sizeof format, "%%-.%ds v%%s r%%1.1s", room);
  char line[128];
  /// The format is made above from a fixed pattern and a number.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  std::snprintf(line, sizeof line, format, record.title, record.version, record.revision);
#pragma GCC diagnostic pop
  std::string text = line;
  // Pads a short line and cuts one that an overlong version stretched.
  text.resize(headerwidth, ' ');
  text.push_back('\n');
  return text;
}

const std::string& headertext() {
  header = makeheader(ident);
  return header;
}

void printheader() { std::fprintf(stderr, "%s", headertext().c_str()); }
