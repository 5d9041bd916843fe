// mk392: the program builder.
#include <cstdio>
#include <cstdlib>
#include <new>

#include "action.h"
#include "host.h"
#include "keeprun.h"
#include "mainflow.h"
#include "mainrun.h"

int main(int argc, char** argv) {
  /// The records of the run, handed over at its end. main ends through
  /// exit, which leaves main's own objects as they are: the records go
  /// with the process, which costs nothing, instead of one by one.
  recordstore kept;
  int status = 1;
  try {
    /// What runs that were killed left among the temporary files goes
    /// first, also when this run makes none.
    host::sweepleftovers(tempdir());
    mainrun run;
    status = makemain(run, argc, argv);
    /// Everything else of the run (a jobserver's fifo, ...) goes as it
    /// should.
    run.records.handover(kept);
    keepstateuntilexit(run);
  } catch (const std::bad_alloc&) {
    /// The run's way out reports it like every other fatal error, unless
    /// even that finds no room.
    std::fputs("mk392: no room\n", stderr);
    status = 1;
  }
  std::exit(status);
}
