// mk392: the program builder.
#include <cstdio>
#include <new>

#include "make.h"
#include "progexit.h"
#include "token.h"

int main(int argc, char** argv) {
  try {
    return makemain(argc, argv);
  } catch (const progexit& e) {
    return e.status;
  } catch (const std::bad_alloc&) {
    /// Reported like every other fatal error (with the makefile position
    /// while one is read, removing a half-made target), unless even that
    /// finds no room.
    try {
      error(1, "no room");
    } catch (const progexit& e) {
      return e.status;
    } catch (...) {
    }
    std::fputs("mk392: no room\n", stderr);
    return 1;
  }
}
