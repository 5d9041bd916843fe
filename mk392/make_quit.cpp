// The console interrupt, the single way out and the removal of a
// half-made target.
#include <cerrno>
#include <cstdio>

#include "disk.h"
#include "id.h"
#include "make.h"
#include "progexit.h"

void onintr(int) {
  /// Everything else happens in the main flow at its interrupt checks.
  interrupted = 1;
}

void removetarget() {
  if (!hascurtarget) return;
  if (rule* precious = findrule(".PRECIOUS")) {
    for (const target* d : precious->deps) {
      if (d->name == curtarget) {
        hascurtarget = false;
        break;
      }
    }
  }
  if (hascurtarget) {
    int err = disk().remove(curtarget);
    if (err == 0)
      std::fprintf(stderr, "%s: %s removed.\n", ident.progname, curtarget.c_str());
    else if (err != ENOENT)
      std::fprintf(stderr, "%s: %s could not be removed.\n", ident.progname, curtarget.c_str());
  }
  hascurtarget = false;
  curtarget.clear();
}

void quit(int status) {
  /// An interrupted run never ends as a success, also when the interrupt
  /// came after the last point that looks at it.
  if (interrupted) {
    std::fprintf(stderr, "\n%s: ***Interrupt.\n", ident.progname);
    if (status == 0) status = 1;
  }
  removetarget();
  std::fflush(stdout);
  std::fflush(stderr);
  throw progexit{status};
}
