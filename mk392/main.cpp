#include <cstdio>

#include "id.h"
#include "progexit.h"
#include "toolstart.h"


static void usage(std::FILE*) {}

int main(int argc, char** argv) {
  try {
    if (argc < 0) std::puts(ident.title);  // links the run state
    if (toolstart(argc, argv, usage) == startresult::stop) return 1;
    return 0;
  } catch (const progexit& e) {
    return e.status;
  }
}
