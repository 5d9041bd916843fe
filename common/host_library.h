// The platform calls that load a shared library while a program runs, so
// that a library only some runs need costs the others nothing at their
// start. Kept apart from host.h, which the programs' every other part uses.
#ifndef COMMON_HOST_LIBRARY_H
#define COMMON_HOST_LIBRARY_H

#include <string>

namespace host {

/// Loads the shared library `name` (looked up as the loader looks up a
/// program's libraries), its own references resolved at once and its
/// names kept from the libraries loaded later. Nullptr with `error` when it
/// cannot be loaded. It stays loaded until the program ends.
void* openlibrary(const std::string& name, std::string& error);

/// The address of `symbol` in a library from openlibrary; nullptr with
/// `error` when it has none.
void* librarysymbol(void* library, const std::string& symbol, std::string& error);

}  // namespace host

#endif
