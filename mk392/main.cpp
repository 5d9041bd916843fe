// mk392: the program builder.
#include <cstdio>
#include <new>

#include "action.h"
#include "host.h"
#include "keeprun.h"
#include "mainflow.h"
#include "mainrun.h"

int main(int argc, char** argv) {
  try {
    /// What runs that were killed left among the temporary files goes
    /// first, also when this run makes none.
    host::sweepleftovers(tempdir());
    mainrun run;
    const int status = makemain(run, argc, argv);
    /// The records go with the process, which costs nothing, instead of one
    /// by one; everything else of the run (a jobserver's fifo, ...) goes
    /// as it should.
    run.records.keepuntilexit();
    keepstateuntilexit(run);
    return status;
  } catch (const std::bad_alloc&) {
    /// The run's way out reports it like every other fatal error, unless
    /// even that finds no room.
    std::fputs("mk392: no room\n", stderr);
    return 1;
  }
}
