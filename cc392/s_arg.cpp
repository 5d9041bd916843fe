#include "s_arg.h"

#include <cstdio>
#include <vector>

#include "s_file.h"
#include "s_print.h"
#include "s_system.h"

namespace {

struct arg_state {
  std::optional<std::string> envtext;  ///< what is left of CC392OPT
  std::string::size_type cursor = 0;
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

void arg_init(const char* name, int count, const char* const* words) {
  arg_reset();
  arg_state& s = state();
  s.envtext = env_get(name);
  for (int i = 1; i < count; ++i) s.cmdline.emplace_back(words[i]);
}

std::optional<std::string> arg_next() {
  arg_state& s = state();
  while (s.envtext) {
    const std::string& text = *s.envtext;
    while (s.cursor < text.size() && is_sep(text[s.cursor])) ++s.cursor;
    std::string::size_type start = s.cursor;
    while (s.cursor < text.size() && !is_sep(text[s.cursor])) ++s.cursor;
    if (s.cursor > start) {
      std::string word = text.substr(start, s.cursor - start);
      if (s.cursor < text.size()) ++s.cursor;
      return word;
    }
    s.envtext.reset();
  }
  while (!s.stack.empty()) {
    std::optional<std::string> line = file_getline(s.stack.back());
    if (line) return line;
    std::FILE* done = s.stack.back();
    s.stack.pop_back();
    file_close(done, false);
  }
  if (s.next < s.cmdline.size()) return s.cmdline[s.next++];
  return std::nullopt;
}

void arg_push(const std::string& name) {
  arg_state& s = state();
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
