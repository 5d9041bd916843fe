// The console interrupt, the single way out and the removal of a
// half-made target.
#include <cerrno>
#include <cstdio>

#include "disk.h"
#include "id.h"
#include "jobs.h"
#include "make.h"
#include "progexit.h"
#include "progress.h"

void onintr(int) {
  /// Everything else happens in the main flow at its interrupt checks.
  interrupted = 1;
}

std::string removetargetfile(const std::string& name) {
  if (rule* precious = findrule(".PRECIOUS")) {
    for (const target* d : precious->deps)
      if (d->name == name) return std::string();
  }
  int err = disk().remove(name);
  if (err == 0) return name + " removed.";
  if (err != ENOENT) return name + " could not be removed.";
  return std::string();
}

void removetarget() {
  if (!hascurtarget) return;
  const std::string message = removetargetfile(curtarget);
  if (!message.empty()) std::fprintf(stderr, "%s: %s\n", ident.progname, message.c_str());
  hascurtarget = false;
  curtarget.clear();
}

void quit(int status) {
  progresshide();
  /// The commands that run in a parallel build are waited for, reported
  /// and their blocks written before anything else.
  if (mk.jobtab != nullptr) mk.jobtab->drain();
  /// An interrupted run never ends as a success, also when the interrupt
  /// came after the last point that looks at it.
  if (interrupted) {
    std::fprintf(stderr, "\n%s: ***Interrupt.\n", ident.progname);
    if (status == 0) status = 1;
  }
  removetarget();
  progressleave(status);
  std::fflush(stdout);
  std::fflush(stderr);
  throw progexit{status};
}
