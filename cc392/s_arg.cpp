/*
 * Serves the driver's arguments one at a time from a single static state that holds three sources:
 * environment words, a stack of open argument files and the command line. arg_init must fill it
 * before arg_next draws from it. A file given to arg_push while environment words remain waits
 * until they are used up, but comes before the rest of the command line.
 */
#include "s_arg.h"

#include <cstdio>
#include <vector>

#include "s_file.h"
#include "s_print.h"
#include "s_system.h"

namespace {

struct arg_state {
  std::vector<std::string> envwords;   ///< the words of CC392OPT
  std::size_t envnext = 0;
  std::vector<std::FILE*> stack;       ///< the top is read first
  std::vector<std::string> cmdline;
  std::size_t next = 0;
};

arg_state& state() {
  static arg_state s;
  return s;
}

bool is_sep(char c) { return c == ' ' || c == '\t' || c == '\n'; }

}  // namespace

std::vector<std::string> arg_split(const std::string& text) {
  std::vector<std::string> words;
  std::string::size_type cursor = 0;
  while (cursor < text.size()) {
    while (cursor < text.size() && is_sep(text[cursor])) ++cursor;
    std::string::size_type start = cursor;
    while (cursor < text.size() && !is_sep(text[cursor])) ++cursor;
    // Trailing separators leave the cursor at the end with nothing collected, so no empty word is
    // added.
    if (cursor > start) words.push_back(text.substr(start, cursor - start));
  }
  return words;
}

void arg_init(const char* name, int count, const char* const* words) {
  arg_reset();
  arg_state& s = state();
  if (std::optional<std::string> text = env_get(name)) s.envwords = arg_split(*text);
  for (int i = 1; i < count; ++i) s.cmdline.emplace_back(words[i]);
}

std::optional<std::string> arg_next() {
  arg_state& s = state();
  if (s.envnext < s.envwords.size()) return s.envwords[s.envnext++];
  while (!s.stack.empty()) {
    std::optional<std::string> line = file_getline(s.stack.back());
    if (line) return line;
    std::FILE* done = s.stack.back();
    // The file leaves the stack before it is closed, so arg_reset cannot close it again.
    s.stack.pop_back();
    file_close(done, false);
  }
  if (s.next < s.cmdline.size()) return s.cmdline[s.next++];
  return std::nullopt;
}

void arg_push(const std::string& name) {
  arg_state& s = state();
  // With ten files open, the size equals ARGFILES and the eleventh is refused before it is opened.
  if (static_cast<int>(s.stack.size()) >= ARGFILES)
    fatal("argument file stack overflow (\"%s\")", name);
  s.stack.push_back(file_open(name, "r"));
}

void arg_reset() {
  arg_state& s = state();
  for (std::FILE* f : s.stack)
    if (f != stdin && f != stdout) std::fclose(f);
  file_reset();
  s = arg_state{};
}
