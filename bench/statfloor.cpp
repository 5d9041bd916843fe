// statfloor: the floor of a null build that asks one file at a time. It
// reads a list of names (one a line) and asks the file system for the
// status of each, in the order given, one after another: the stat calls a
// make utility makes for a build whose files it then only compares.
//
//   statfloor [-j THREADS] LIST
//
// With -j the names are shared out among THREADS threads instead (pieces
// of 64 names taken in turn), to show how far stat calls scale. Prints
// nothing; the status is 0 (a name that is missing counts like any other).
#include <sys/stat.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

[[noreturn]] void usage() {
  std::fprintf(stderr, "usage: statfloor [-j THREADS] LIST\n");
  std::exit(2);
}

std::atomic<std::size_t> next{0};
std::atomic<long> found{0};

void statall(const std::vector<const char*>& names) {
  long here = 0;
  for (;;) {
    std::size_t begin = next.fetch_add(64);
    if (begin >= names.size()) break;
    std::size_t end = begin + 64 < names.size() ? begin + 64 : names.size();
    for (std::size_t i = begin; i < end; ++i) {
      struct stat st;
      if (::stat(names[i], &st) == 0) ++here;
    }
  }
  found += here;
}

}  // namespace

int main(int argc, char** argv) {
  int threads = 1;
  int i = 1;
  if (i + 1 < argc && std::strcmp(argv[i], "-j") == 0) {
    threads = std::atoi(argv[i + 1]);
    i += 2;
  }
  if (i + 1 != argc || threads < 1) usage();
  /// The list is read whole and cut in place, so the floor is the stat
  /// calls and hardly anything else.
  std::FILE* in = std::fopen(argv[i], "rb");
  if (in == nullptr) {
    std::fprintf(stderr, "statfloor: cannot open %s\n", argv[i]);
    return 2;
  }
  std::string text;
  char buf[1 << 16];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, in)) > 0;) text.append(buf, n);
  std::fclose(in);
  std::vector<const char*> names;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    if (end < text.size()) text[end] = '\0';  // the last name ends with the text
    names.push_back(text.c_str() + at);
    at = end + 1;
  }

  if (threads == 1) {
    for (const char* n : names) {
      struct stat st;
      if (::stat(n, &st) == 0) ++found;
    }
  } else {
    std::vector<std::thread> pool;
    for (int t = 1; t < threads; ++t) pool.emplace_back(statall, std::cref(names));
    statall(names);
    for (std::thread& t : pool) t.join();
  }
  return found >= 0 ? 0 : 1;
}
