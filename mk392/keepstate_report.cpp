// The files a command reports reading.
#include "keepstate_report.h"

#include <cerrno>

#include "host.h"

namespace {

bool blank(char c) { return c == ' ' || c == '\t'; }

/// Cuts one line into its words: those before the colon (the outputs) and
/// those after it (the files). False when the line is malformed.
bool cutline(std::string_view line, std::vector<std::string>& files) {
  bool colon = false;
  bool outputs = false;
  std::string word;
  bool inword = false;
  // Runs at each unescaped blank or colon and at the line's end; `inword` keeps a run of blanks
  // from yielding empty words.
  auto endword = [&] {
    if (!inword) return;
    if (colon)
      files.push_back(word);
    else
      outputs = true;
    word.clear();
    inword = false;
  };
  for (std::size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (c == '\\') {
      if (i + 1 == line.size()) return false;
      const char next = line[i + 1];
      // Otherwise `c` stays a backslash and `i` stays put, so `a\b` keeps all three characters.
      if (blank(next) || next == '\\' || next == ':') {
        c = next;
        ++i;
      }
    } else if (blank(c)) {
      endword();
      continue;
    } else if (c == ':') {
      // Ends the word first, so that in `out:x` the `out` counts as an output before the test.
      endword();
      if (colon || !outputs) return false;
      colon = true;
      continue;
    }
    word.push_back(c);
    inword = true;
  }
  endword();
  return colon;
}

}  // namespace

void reportfiles::parse(std::string_view text) {
  std::vector<std::string> words;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // Without a newline `end` is npos, and `end + 1` would wrap to 0 and loop forever.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
    // A malformed line can leave words behind: `a: b c:` fails with `b` and `c` already pushed.
    words.clear();
    if (!cutline(line, words)) {
      ++bad;
      continue;
    }
    // `insert` copies the word before the move empties it; `seen` lasts across calls, so repeats
    // in later reports are dropped too.
    for (std::string& w : words)
      if (seen.insert(w).second) list.push_back(std::move(w));
  }
}

bool reportfiles::read(const std::string& name) {
  std::string text;
  int err = 0;
  if (!host::readfile(name, text, err)) return err == ENOENT;
  parse(text);
  return true;
}
