// Running phase programs, the environment, temporary files, interrupts and
// the way out of the driver.
#ifndef CC392_PROCESS_H
#define CC392_PROCESS_H

#include <csignal>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host.h"

/// A file name the driver may have to remove on its way out. The flag
/// `set` is what the interrupt handler trusts: the name is complete
/// whenever it is 1. `present` says that the driver itself created the
/// file under this name and has not removed it since; only such a file is
/// removed as a temporary file, so a name that another program took after
/// the driver let it go is never touched.
struct drv_file {
  std::string name;
  volatile std::sig_atomic_t set = 0;
  volatile std::sig_atomic_t present = 0;
};

/// The files a run may have to remove on its way out: its intermediate
/// files, and the object of a lone source, which is removed at exit.
struct run_files {
  drv_file tmp_out, tmp_args, tmp_fmt, lone_obj;
};

/// Removes what the run leaves behind; called on every way out, also from
/// the interrupt handler (so it allocates nothing).
void cleanup(const run_files& files);

/// The program starter: it starts a vector and waits for it.
using program_starter =
    std::function<host::childstatus(const std::vector<std::string>&)>;

/// Gives `file` a name (not yet marked present).
void drv_file_set(drv_file& file, const std::string& name);

/// Forgets the name; the file is not touched.
void drv_file_clear(drv_file& file);

/// The path under which the phase program `name` is started: the value of
/// `var` (when set) with a separator unless it ends in one, then `name`.
std::string prog_path(const char* var, const std::string& name);

/// Starts the program of vector[0] with `start` and waits for it; returns
/// its status (0..255). An interrupted phase or status 3 ends the run with
/// 3; a program that cannot be started is fatal.
int run_program(const program_starter& start, const std::vector<std::string>& vector);

/// A new temporary name "cc...tmp" in TMPDIR for `file`. The file itself
/// is made by tmp_claim or tmp_create when a phase is about to use it, so
/// a run that starts no phase needs no temporary directory.
void tmp_name(drv_file& file);

/// Makes sure the file of a temporary name is the driver's own before a
/// phase writes it: when it is not made yet or was removed, it is created
/// exclusively, and when something else took the name meanwhile, a new
/// name is made.
void tmp_claim(drv_file& file);

/// Like tmp_claim, and opens the file for writing.
std::FILE* tmp_create(drv_file& file);

/// The child environment entries, and the interrupt handler, which removes
/// `files` (until interrupt_release).
void env_init(const run_files& files);

/// The interrupt handler no longer removes the files of the run: the run
/// has ended and removed them itself.
void interrupt_release();

/// An environment value without leading and trailing blanks and tabs;
/// none when unset or empty.
std::optional<std::string> env_get(const char* name);

/// Deletes a file; failures are ignored.
void file_remove(const std::string& name);

/// Deletes the temporary file of `file` when the driver made it and it is
/// still the driver's (`present`); the name stays for a later claim.
void file_remove(drv_file& file);

/// The way out of the run with `status`; drv_main catches it and removes
/// the run's files (cleanup).
[[noreturn]] void drv_exit(int status);

/// An interrupt seen by the main flow: the way out with status 3.
[[noreturn]] void on_interrupt();

/// `dir`, a separator and `name`.
std::string lib_path(const std::string& dir, const std::string& name);

/// While one of these lives, an interrupt is only noted; interrupt_check
/// acts on it afterwards. Held around a phase (the phase sees the
/// interrupt itself and the driver cleans up once it has ended) and while
/// a temporary file is being made.
struct interrupt_hold {
  interrupt_hold();
  ~interrupt_hold();
  interrupt_hold(const interrupt_hold&) = delete;
  interrupt_hold& operator=(const interrupt_hold&) = delete;
};

/// Acts on an interrupt noted while held.
void interrupt_check();

/// True when an interrupt was noted while held and not yet acted on.
bool interrupt_pending();

#endif
