// The first step of both programs: "-V", "-?" and the version header.
#include "toolstart.h"

#include <cstring>
#include <string>

#include "host.h"
#include "id.h"

startresult toolstart(int count, const char* const* words, usageprinter usage) {
  bool version = false, help = false;
  for (int i = 1; i < count; ++i) {
    if (words[i] == nullptr) continue;
    if (std::strcmp(words[i], "-V") == 0) version = true;
    if (std::strcmp(words[i], "-?") == 0) help = true;
  }
  std::string copyright;
  if (version || !host::getenv("COPYRIGHT", copyright) || copyright != "VORTANE")
    printheader();
  if (help && usage != nullptr) usage(stdout);
  return version || help ? startresult::stop : startresult::cont;
}

bool addchildenv() {
  /// Every program of the family started from here shows no header.
  return host::setenv("COPYRIGHT", "VORTANE") && host::setenv("WSTUBVRT", "QUIET") &&
         host::setenv("LOAD386", "QUIET");
}
