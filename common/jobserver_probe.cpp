// A client of the jobserver in MAKEFLAGS, for the tests: a program that
// GNU make, or a test standing in for mk392, starts as one of its jobs.
//
//   jobserver_probe gnu|ninja OUT
//
// picks the jobserver word of MAKEFLAGS as GNU make does (the last
// --jobserver-auth or --jobserver-fds word before "--") or as ninja 1.13
// does (the last such word of all), joins, takes every token it can
// without waiting and writes "tokens N" to OUT, or "error TEXT" when the
// jobserver cannot be used. The tokens go back as it ends.
#include <cstdio>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>

#include "host.h"
#include "jobserver.h"

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  const bool gnu = std::strcmp(argv[1], "gnu") == 0;
  std::string flags;
  host::getenv("MAKEFLAGS", flags);
  std::istringstream words(flags);
  std::string word, chosen;
  while (words >> word) {
    if (gnu && word == "--") break;
    if (word.rfind("--jobserver-auth=", 0) == 0 || word.rfind("--jobserver-fds=", 0) == 0) chosen = word;
  }
  std::string error;
  std::unique_ptr<host::jobserver> js = host::jobserver::join(chosen, error);
  std::FILE* out = std::fopen(argv[2], "w");
  if (out == nullptr) return 2;
  if (js == nullptr) {
    std::fprintf(out, "error %s\n", error.c_str());
  } else {
    while (js->trytake()) {
    }
    std::fprintf(out, "tokens %d\n", js->tokens());
  }
  std::fclose(out);
  return 0;
}
