// The first step of both programs: "-V", "-?", "--help", "--version" and
// the version header.
#include "toolstart.h"

#include <cstring>
#include <string>

#include "host.h"
#include "id.h"

namespace {

/// The words that end the run at once, each with its flag.
struct startword {
  const char* word;
  bool* flag;
};

bool headerwanted() {
  std::string copyright;
  return !host::getenv("COPYRIGHT", copyright) || copyright != "VORTANE";
}

}  // namespace

startresult toolstart(int count, const char* const* words, usageprinter usage) {
  bool version = false, help = false, longversion = false, longhelp = false;
  const startword table[] = {
      {"-V", &version}, {"-?", &help}, {"--version", &longversion}, {"--help", &longhelp}};
  for (int i = 1; i < count; ++i) {
    if (words[i] == nullptr) continue;
    for (const startword& s : table)
      if (std::strcmp(words[i], s.word) == 0) *s.flag = true;
  }
  if (version || help) {
    /// The short forms keep their meaning whatever else is given.
    if (version || headerwanted()) printheader();
    if (help && usage != nullptr) usage(stdout);
    return startresult::stop;
  }
  if (longversion) {
    /// Asked for: on standard output, once, whatever COPYRIGHT says.
    std::fputs(headertext().c_str(), stdout);
  } else if (headerwanted()) {
    printheader();
  }
  if (longhelp && usage != nullptr) usage(stdout);
  return longversion || longhelp ? startresult::done : startresult::cont;
}

bool addchildenv() {
  /// Every program of the family started from here shows no header.
  return host::setenv("COPYRIGHT", "VORTANE") && host::setenv("WSTUBVRT", "QUIET") &&
         host::setenv("LOAD386", "QUIET");
}
