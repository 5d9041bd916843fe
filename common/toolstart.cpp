// The first step of both programs: "-V", "-?", "--help", "--version" and
// the version header.
#include "toolstart.h"

#include <cstring>
#include <string>

#include "host.h"
#include "id.h"

namespace {

/// The words that end the run at once, found among words 1..count-1.
struct startwords {
  bool version = false, help = false, longversion = false, longhelp = false;

  startwords(int count, const char* const* words) {
    const struct {
      const char* word;
      bool* flag;
    } table[] = {{"-V", &version}, {"-?", &help}, {"--version", &longversion},
                 {"--help", &longhelp}};
    for (int i = 1; i < count; ++i) {
      /// Each of them begins with '-'.
      if (words[i] == nullptr || words[i][0] != '-') continue;
      for (const auto& s : table)
        if (std::strcmp(words[i], s.word) == 0) *s.flag = true;
    }
  }

  startresult decision() const {
    if (version || help) return startresult::stop;
    return longversion || longhelp ? startresult::done : startresult::cont;
  }
};

bool headerwanted() {
  std::string copyright;
  return !host::getenv("COPYRIGHT", copyright) || copyright != "VORTANE";
}

}  // namespace

startresult startdecision(int count, const char* const* words) {
  return startwords(count, words).decision();
}

startresult toolstart(int count, const char* const* words, usageprinter usage) {
  const startwords w(count, words);
  if (w.version || w.help) {
    /// The short forms keep their meaning whatever else is given.
    if (w.version || headerwanted()) printheader();
    if (w.help && usage != nullptr) usage(stdout);
    return w.decision();
  }
  if (w.longversion) {
    /// Asked for: on standard output, once, whatever COPYRIGHT says.
    std::fputs(headertext().c_str(), stdout);
  } else if (headerwanted()) {
    printheader();
  }
  if (w.longhelp && usage != nullptr) usage(stdout);
  return w.decision();
}

bool addchildenv() {
  /// Every program of the family started from here shows no header.
  return host::setenv("COPYRIGHT", "VORTANE") && host::setenv("WSTUBVRT", "QUIET") &&
         host::setenv("LOAD386", "QUIET");
}
