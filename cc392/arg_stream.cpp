/*
 * Hands out the arguments of a run one at a time: first the environment words, then the lines of
 * the open argument files, the last one pushed first, then the command line. arg_init fills the
 * two word lists, and arg_push may add a file between calls of arg_next. A file named in the
 * environment therefore waits until the environment words are used up.
 */
#include "arg_stream.h"

#include <cstdio>
#include <vector>

#include "textfile.h"
#include "messages.h"
#include "process.h"

namespace {

/// Closes the argument files of `in` that are still open.
void close_files(arg_stream& in) {
  for (const textfile& f : in.stack)
    if (f.stream != stdin && f.stream != stdout) std::fclose(f.stream);
  in.stack.clear();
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
    // Separators at the end of the text leave an empty stretch here, which gives no word.
    if (cursor > start) words.push_back(text.substr(start, cursor - start));
  }
  return words;
}

arg_stream::~arg_stream() { close_files(*this); }

void arg_init(arg_stream& s, const char* name, int count, const char* const* words) {
  close_files(s);
  s.envwords.clear();
  s.envnext = 0;
  s.cmdline.clear();
  s.next = 0;
  if (std::optional<std::string> text = env_get(name)) s.envwords = arg_split(*text);
  for (int i = 1; i < count; ++i) s.cmdline.emplace_back(words[i]);
}

std::optional<std::string> arg_next(arg_stream& s) {
  if (s.envnext < s.envwords.size()) return s.envwords[s.envnext++];
  while (!s.stack.empty()) {
    std::optional<std::string> line = file_getline(s.stack.back());
    if (line) return line;
    // The entry is popped before its stream is closed, so the stack never holds a closed stream
    // that close_files would close again.
    std::FILE* done = s.stack.back().stream;
    s.stack.pop_back();
    file_close(done, false);
  }
  if (s.next < s.cmdline.size()) return s.cmdline[s.next++];
  return std::nullopt;
}

void arg_push(arg_stream& s, const std::string& name) {
  // The depth is checked before the file is opened, so a refused file leaves nothing to close.
  if (static_cast<int>(s.stack.size()) >= ARGFILES)
    fatal("argument file stack overflow (\"%s\")", name);
  s.stack.push_back(textfile{file_open(name, "r")});
}
