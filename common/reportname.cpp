#include "reportname.h"

std::string reportname(const std::string& name) {
  std::string out;
  std::size_t i = 0;
  while (i < name.size()) {
    const char c = name[i];
    if (c == '\\') {
      // A run of backslashes is doubled where a reader would halve it:
      // before a blank, a colon, a '#' or the end of the name.
      std::size_t j = i;
      while (j < name.size() && name[j] == '\\') ++j;
      const bool halved = j == name.size() || name[j] == ' ' || name[j] == '\t' ||
                          name[j] == ':' || name[j] == '#';
      out.append((j - i) * (halved ? 2 : 1), '\\');
      i = j;
      continue;
    }
    if (c == ' ' || c == '\t' || c == ':') out += '\\';
    if (c == '$') out += '$';
    out += c;
    ++i;
  }
  return out;
}
