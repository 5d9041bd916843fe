// The console interrupt, the way out of a run and the removal of a
// half-made target.
#include <cerrno>
#include <cstdio>

#include "enginerun.h"
#include "buildstatus.h"
#include "state.h"
#include "host.h"
#include "id.h"
#include "action.h"
#include "cache_run.h"
#include "keeprun.h"
#include "mainflow.h"
#include "progress.h"
#include "sequence.h"
#include "messages.h"

void onintr(int) {
  /// Everything else happens in the main flow at its interrupt checks.
  interrupted = 1;
}

void removetarget(commandrun& run) {
  if (!run.curtarget) return;
  const std::string message = removetargetfile(run, *run.curtarget);
  if (!message.empty()) run.status->tell(std::string(ident.progname) + ": " + message.c_str() + "\n");
  run.curtarget.reset();
}

void wayout(enginerun& run, runstop& stop) {
  run.status->hide();
  if (!stop.message.empty()) {
    writemessage(run, stop.message);
    stop.message.clear();
  }
  /// The commands that run in a parallel build are waited for, reported
  /// and their blocks written before anything else.
  if (run.jobs != nullptr && run.jobs->drain()) stop.noticed = true;
  /// An interrupted run never ends as a success, also when the interrupt
  /// came after the last point that looks at it.
  if (interrupted && !stop.noticed) {
    run.status->tell("\n" + std::string(ident.progname) + ": ***Interrupt.\n");
    stop.noticed = true;
    if (stop.status == 0) stop.status = 1;
  }
  /// What the commands that ended before the signal left running is ended
  /// with the run.
  if (interrupted) host::endleftovers();
  removetarget(run);
  /// What was kept before the run stopped is not lost.
  savekeeping(run);
  removelatereports(run);
  closecaching(run);
  if (run.level == 0) run.status->leave(stop.status);
  std::fflush(stdout);
  std::fflush(stderr);
}
