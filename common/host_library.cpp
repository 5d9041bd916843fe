// Loading shared libraries on a POSIX host.
#include "host_library.h"

#include <dlfcn.h>

#include <mutex>

namespace host {

namespace {

/// dlerror's text is the thread's last failure; the lock keeps two
/// threads that fail at once from reading each other's.
std::mutex loading;

std::string lasterror(const std::string& otherwise) {
  const char* text = dlerror();
  return text != nullptr ? text : otherwise;
}

}  // namespace

void* openlibrary(const std::string& name, std::string& error) {
  std::lock_guard<std::mutex> hold(loading);
  void* library = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) error = lasterror(name + ": cannot be loaded");
  return library;
}

void* librarysymbol(void* library, const std::string& symbol, std::string& error) {
  std::lock_guard<std::mutex> hold(loading);
  (void)dlerror();
  void* address = dlsym(library, symbol.c_str());
  if (address == nullptr) error = lasterror(symbol + ": not found");
  return address;
}

}  // namespace host
