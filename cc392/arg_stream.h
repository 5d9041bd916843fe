// The argument stream: CC392OPT words, argument files, the command line.
#ifndef CC392_ARG_STREAM_H
#define CC392_ARG_STREAM_H

#include <optional>
#include <string>
#include <vector>

#include "textfile.h"

/// Most argument files open at once.
constexpr int ARGFILES = 10;

/// Where the arguments of a run come from, and how far each source is
/// read. The argument files still open are closed with it.
struct arg_stream {
  std::vector<std::string> envwords;  ///< the words of CC392OPT
  std::size_t envnext = 0;
  std::vector<textfile> stack;        ///< the top is read first
  std::vector<std::string> cmdline;
  std::size_t next = 0;

  arg_stream() = default;
  ~arg_stream();
  arg_stream(const arg_stream&) = delete;
  arg_stream& operator=(const arg_stream&) = delete;
};

/// The words of the CC392OPT text: separated by blanks, tabs and
/// newlines.
std::vector<std::string> arg_split(const std::string& text);

/// Starts `in` again with the words of the environment variable `name` and
/// the command-line arguments after the program name (`words[1]` to
/// `words[count-1]`).
void arg_init(arg_stream& in, const char* name, int count, const char* const* words);

/// The next argument, or none when every source is used up.
std::optional<std::string> arg_next(arg_stream& in);

/// Reads the lines of the argument file `name` ("-": standard input) next.
void arg_push(arg_stream& in, const std::string& name);

#endif
