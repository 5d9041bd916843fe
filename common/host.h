// The platform layer: every call the programs make to the operating system.
//
// mk392 and cc392 were designed for a DOS host. Everything that differs
// between hosts (program start, the command interpreter, environment,
// file status and times, temporary files, the current directory, the clock,
// the console interrupt) goes through these functions, so the rest of the
// code never calls the OS directly. This file maps them onto POSIX.
#ifndef COMMON_HOST_H
#define COMMON_HOST_H

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace host {

/// The separator in paths the programs build ('\' in a DOS build).
constexpr char pathsep = '/';

/// Separator of the elements of PATH (';' in a DOS build).
constexpr char pathlistsep = ':';

/// A file time: whole seconds, signed 32 bits.
using filetime_t = std::int32_t;

/// The time of a file that does not exist.
constexpr filetime_t NOTIME = static_cast<filetime_t>(0x80000000u);

// ---- Programs -----------------------------------------------------------

/// How a child ended.
struct childstatus {
  bool started = false;   ///< false: it could not be started; `err` tells why.
  int err = 0;            ///< errno of the failed start.
  int status = 0;         ///< exit status (0..255) when it exited.
  bool bysigint = false;  ///< it was ended by SIGINT.
  int signal = 0;         ///< the signal that ended it, 0 when it exited.
};

/// A child that could not be started has status -1; one ended by a signal
/// has status 128 plus the signal, so that no caller takes it for success.
/// The child's SIGINT is the default action, or ignored when this process
/// was started with it ignored (as under nohup or a background shell).
///
/// Starts argv[0] with argv and the current environment, searching PATH
/// the way execvp does (a name holding '/' is a path), and waits for it.
childstatus runprogram(const std::vector<std::string>& argv);

/// Runs `line` through the command interpreter (/bin/sh -c line) and waits.
childstatus runshell(const std::string& line);

/// The system's text for an errno value ("No such file or directory").
std::string errortext(int err);

// ---- Environment --------------------------------------------------------

/// The value of an environment variable; false when it is not set.
bool getenv(const std::string& name, std::string& value);

/// Puts NAME=VALUE into the program's own environment, inherited by the
/// children started afterwards. False when there is no room for it.
bool setenv(const std::string& name, const std::string& value);

/// Puts an entry of the form NAME=VALUE into the environment.
bool putenv(const std::string& entry);

/// Removes a variable from the environment.
void unsetenv(const std::string& name);

// ---- Files --------------------------------------------------------------

/// True when a file or directory of that name exists.
bool exists(const std::string& name);

/// True when `name` is a directory.
bool isdirectory(const std::string& name);

/// The modification time of a file, or NOTIME when it does not exist.
filetime_t mtime(const std::string& name);

/// Sets the file's modification time to now; false on failure.
bool touch(const std::string& name);

/// Creates an empty file (truncating one that exists); false on failure.
bool createempty(const std::string& name);

/// Deletes a file; false on failure.
bool remove(const std::string& name);

/// Creates a new file exclusively (O_CREAT|O_EXCL, mode 0600) and opens it
/// for writing. Returns nullptr with `err` set on failure; err is EEXIST
/// when something (a file, a directory, a link) already has that name.
std::FILE* createexclusive(const std::string& name, int& err);

// ---- Directory and time -------------------------------------------------

/// The current directory; empty when it cannot be read.
std::string getcwd();

/// Changes the current directory; false on failure.
bool chdir(const std::string& dir);

/// Now, in whole seconds since 1970-01-01 00:00 UTC.
filetime_t now();

/// Now, as seconds and the milliseconds within that second.
void nowms(std::uint32_t& seconds, std::uint32_t& millis);

// ---- Streams ------------------------------------------------------------

/// Joins standard error to standard output (dup2(1, 2)) unless both
/// already refer to the same open file.
void joinstderr();

// ---- The console interrupt ----------------------------------------------

using interrupthandler = void (*)(int);

/// Installs `handler` for the console interrupt (SIGINT).
void catchinterrupt(interrupthandler handler);

/// Ignores the console interrupt; returns true when it was ignored before.
bool ignoreinterrupt();

/// Restores the default action for the console interrupt.
void defaultinterrupt();

/// True when SIGINT was ignored when this process started (children then
/// keep ignoring it).
bool interruptignoredatstart();

/// Ends the process at once with `status`, without unwinding (for use in a
/// signal handler only; everything else ends through the exit exception).
[[noreturn]] void exitnow(int status);

}  // namespace host

#endif
