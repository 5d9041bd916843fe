// The update engine's view of the file system.
#ifndef MK392_DISK_H
#define MK392_DISK_H

#include <string>

#include "host.h"

/// What the engine asks of the file system. The real one goes through the
/// platform layer; tests use an in-memory fake. Errors are errno values.
struct diskinterface {
  virtual ~diskinterface() = default;
  /// Modification time, or host::NOTIME when the file cannot be examined.
  virtual host::filetime_t stat(const std::string& name) = 0;
  /// True when a file or directory of that name exists.
  virtual bool exists(const std::string& name) = 0;
  /// Sets the file's time to now; 0 or an errno value (ENOENT: missing).
  virtual int touch(const std::string& name) = 0;
  /// Creates the file empty (truncated); 0 or an errno value.
  virtual int createempty(const std::string& name) = 0;
  /// Deletes the file; 0 or an errno value (ENOENT: it did not exist).
  virtual int remove(const std::string& name) = 0;
  /// Forgets every remembered answer (a command ran and may have changed
  /// anything).
  virtual void invalidate() {}
};

/// The disk the run uses (the real, caching one unless a test set another).
diskinterface& disk();
/// Replaces the disk (tests, fuzzing); nullptr restores the real one.
void setdisk(diskinterface* d);

#endif
