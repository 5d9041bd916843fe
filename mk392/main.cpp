// mk392: the program builder.
#include <cstdio>
#include <new>

#include "make.h"

int main(int argc, char** argv) {
  try {
    /// The run lives as long as the program: its records go with the
    /// process, which costs nothing, instead of one by one.
    makerun* run = new makerun;
    return makemain(*run, argc, argv);
  } catch (const std::bad_alloc&) {
    /// The run's way out reports it like every other fatal error, unless
    /// even that finds no room.
    std::fputs("mk392: no room\n", stderr);
    return 1;
  }
}
