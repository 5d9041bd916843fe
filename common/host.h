// The platform layer: every call the programs make to the operating system.
//
// mk392 and cc392 were designed for a DOS host. Everything that differs
// between hosts (program start, the command interpreter, environment,
// file status and times, temporary files, the current directory, the clock,
// the console interrupt, the threads that ask about many files at once)
// goes through these functions, so the rest of the code never calls the OS
// directly. This file maps them onto POSIX.
#ifndef COMMON_HOST_H
#define COMMON_HOST_H

#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace host {

/// The separator in paths the programs build ('\' in a DOS build).
constexpr char pathsep = '/';

/// Separator of the elements of PATH (';' in a DOS build).
constexpr char pathlistsep = ':';

/// A file time: nanoseconds since 1970-01-01 00:00 UTC, signed 64 bits,
/// as fine as the file system keeps them. Two edits within one second are
/// two times, and the range (1678 to 2262) does not end in 2038.
using filetime_t = std::int64_t;

/// The time of a file that does not exist: below every real time.
constexpr filetime_t NOTIME = INT64_MIN;

/// The newest time a file can have; a file time beyond it reads as this.
constexpr filetime_t LASTTIME = INT64_MAX - 1;

/// One second in filetime_t units.
constexpr filetime_t onesecond = 1000000000;

/// The time `seconds` and `nanos` after 1970 (nanos 0..999999999),
/// brought into the range NOTIME + 1 .. LASTTIME.
filetime_t filetimeof(std::int64_t seconds, long nanos);

// ---- Programs -----------------------------------------------------------

/// How a child ended.
struct childstatus {
  bool started = false;   ///< false: it could not be started; `err` tells why.
  int err = 0;            ///< errno of the failed start.
  int status = 0;         ///< exit status (0..255) when it exited.
  bool bysigint = false;  ///< it was ended by SIGINT.
  int signal = 0;         ///< the signal that ended it, 0 when it exited.
};

/// Where a child's standard streams come from and go to; -1 leaves a
/// stream as this process has it.
struct childstreams {
  int in = -1;
  int out = -1;
  int err = -1;
};

/// A child that was started and has not been waited for yet.
struct child {
  int pid = 0;
  int slot = -1;  ///< its place in the table the stop signals are passed on to
};

/// Starts argv[0] with argv and the current environment, searching PATH
/// the way execvp does (a name holding '/' is a path). The file found for
/// a name is remembered until PATH changes, so a build that runs one
/// program many times searches once.
///
/// The child's stop signals are at their default action, or ignored when
/// this process was started with them ignored (as under nohup). Outside an
/// interactive run (standard input the terminal and this process its
/// foreground job) the child leads a process group of its own, so that a
/// stop signal passed on to it also reaches what it starts.
///
/// False with `err` set when the program could not be started.
bool startprogram(const std::vector<std::string>& argv, const childstreams& streams,
                  child& c, int& err);

/// The file startprogram would start for the program `name`: a name
/// holding '/' as it is, any other the first executable file of its name
/// along PATH (unset: the system's default, an empty element the current
/// directory); empty when there is none. It shares startprogram's memory
/// of the files found.
std::string programfile(const std::string& name);

/// Waits for `c` to end; `c` is then no longer running.
childstatus waitchild(child& c);

/// Waits for any child started by startprogram to end; `c` receives its
/// pid (and is then no longer running). False when none is running.
bool waitanychild(child& c, childstatus& status);

/// Makes a copy of this process (fork) that goes on from here, a child of
/// this one. What was written before is flushed first, so that it is
/// written once. In this process `c` is the copy, a running child like one
/// that startprogram started: stop signals are passed on to it (it leads a
/// process group of its own where a program would), and waitchild,
/// waitanychild and endedchild reap it. In the copy the result is true
/// with c.pid 0; there no child runs (those in the table are the
/// original's), and childendfd is a pipe of the copy's own. The copy ends
/// with exitnow. On Linux the copy is sent SIGTERM when the original ends
/// before it (killed, say), so it stops as on a stop signal. False with
/// `err` when no copy can be made.
bool forkcopy(child& c, int& err);

/// Once a stop signal has been caught: ends what the commands that have
/// ended left running (a shell's `cmd &`), with what those processes
/// started, as the end of a command after the signal does: SIGTERM, then
/// SIGKILL after a grace time, and waits for them. On Linux this process
/// adopts what its commands leave (it is a child subreaper), so that is
/// every adopted process still in this process's session and the process
/// groups they are in; a daemon (a session of its own) is left alone.
/// Nothing happens before a stop signal.
void endleftovers();

/// A descriptor that becomes readable when a child started here ends, so
/// that one wait (waitreadable, a jobserver's take) can watch it beside
/// others; endedchild empties it. -1 when it cannot be made.
int childendfd();

/// Reaps a child started here that has ended, without waiting: false when
/// none has.
bool endedchild(child& c, childstatus& status);

/// Waits until one of `fds` can be read or has been closed at its other
/// end: its index. Signals that come meanwhile are handled and the wait
/// goes on.
std::size_t waitreadable(const std::vector<int>& fds);

/// startprogram and waitchild in one. A child that could not be started
/// has status -1; one ended by a signal has status 128 plus the signal, so
/// that no caller takes it for success.
childstatus runprogram(const std::vector<std::string>& argv);

/// Runs `line` through the command interpreter (/bin/sh -c line) and waits.
childstatus runshell(const std::string& line);

/// The number of processors online (at least 1).
int processors();

/// A file for reading and writing that no directory lists, in `dir` (the
/// current directory when empty): it is gone once it is closed, also when
/// the program is killed. -1 with errno on failure.
int anonymousfile(const std::string& dir);

/// True when the two descriptors refer to one file.
bool samefile(int fd1, int fd2);

/// Lets this process have `count` files open when its limit is lower (up
/// to the hard limit): a parallel build keeps files open for every target
/// that runs. Children inherit the limit, so it is raised only as far as
/// needed. The limit it then has.
int morefiles(int count);

/// The number of descriptors this process has open.
int openfiles();

/// A hint that the memory [data, data + size), about to be filled, is best
/// kept in large pages where the system has them: a table of many
/// megabytes then costs a few page faults instead of one for each page.
/// Changes no byte; where there are none it does nothing.
void largepages(void* data, std::size_t size);

/// The names in directory `dir` (without "." and ".."), appended to
/// `names`, each ended by a NUL. False with `err` when it cannot be read.
bool readnames(const std::string& dir, std::string& names, int& err);

/// True when `fd` is a terminal.
bool isterminal(int fd);

/// The width in columns of the terminal on `fd`; 0 when `fd` is no
/// terminal or the terminal does not tell.
int terminalcolumns(int fd);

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

/// Every NAME=VALUE entry of the environment, in its order.
std::vector<std::string> environment();

// ---- Files --------------------------------------------------------------

/// True when a file or directory of that name exists.
bool exists(const std::string& name);

/// True when `name` is a directory.
bool isdirectory(const std::string& name);

/// The modification time of a file, to the nanosecond, or NOTIME when it
/// does not exist.
filetime_t mtime(const char* name);
inline filetime_t mtime(const std::string& name) { return mtime(name.c_str()); }

/// Sets the file's modification and access times to now, as the file
/// system's clock gives it (to the nanosecond); false on failure.
bool touch(const std::string& name);

/// Creates an empty file (truncating one that exists); false on failure.
bool createempty(const std::string& name);

/// Deletes a file; false on failure.
bool remove(const std::string& name);

/// Creates a new file exclusively (O_CREAT|O_EXCL, mode 0600) and opens it
/// for writing. Returns nullptr with `err` set on failure; err is EEXIST
/// when something (a file, a directory, a link) already has that name.
std::FILE* createexclusive(const std::string& name, int& err);

/// Reads the whole file into `data` (one open, one size query and, for a
/// file that does not grow meanwhile, one read). False with `err` set on
/// failure (ENOENT: no such file; EISDIR: a directory).
bool readfile(const std::string& name, std::string& data, int& err);

/// What readregular found.
enum class regularread {
  done,     ///< a regular file, read
  missing,  ///< nothing of that name
  other,    ///< something that is no regular file: a link, fifo, device, directory
  toolarge, ///< a regular file larger than the limit, not read
  failed,   ///< a regular file that could not be read (err)
};

/// Reads a regular file as far as it reached when it was opened, without
/// following a symbolic link and without waiting for anything in its
/// place (a fifo or a device is opened without blocking and not read), so
/// that what another process put there can neither hold the caller nor
/// make it read without end; nor, with `limit`, read more than that many
/// bytes (a sparse file of any size is quickly made).
regularread readregular(const std::string& name, std::string& data, int& err,
                        std::uint64_t limit = UINT64_MAX);

/// Removes what has the name `name`, a file, a link (not what it points
/// to) or an empty directory; false with errno set on failure.
bool removeentry(const std::string& name);

/// Writes what `f` buffers and waits until the file's contents are on the
/// disk (fflush, fsync); false with errno set on failure.
bool syncfile(std::FILE* f);

/// Gives the file `from` the name `to` in one step, replacing a file of
/// that name (rename): whoever opens `to` finds the old file or the new
/// one, never a mix. Both in one directory. False with errno set.
bool replacefile(const std::string& from, const std::string& to);

// ---- The temporary files of a run ------------------------------------------

/// A run marks every temporary name it takes, beside the file, in a
/// directory of its own (DIR/.tool392-UID/PID) that stays locked for as
/// long as the run (the process, a copy of it, or a program it started and
/// what that left running) lives, so that a later
/// run can tell what a run that no longer exists (killed, or cut off by a
/// power loss) left behind and remove it, never what a live run holds.

/// Marks `path`, a temporary name this run takes, before its file is made.
/// The first mark in a directory looks at what dead runs left there
/// (sweepleftovers). Without a way to mark, the name is not looked after.
/// False when the name is marked already: a copy of this run (made by
/// fork), which shares its marks, is taking it, and it is left to that
/// one, mark and all.
bool marktemp(const std::string& path);

/// Takes the mark of `path` away: its file is gone, or the name was given
/// up.
void unmarktemp(const std::string& path);

/// Removes what runs that no longer exist left in `dir` (the current
/// directory when empty): the files they marked, unless a live run marked
/// the same name, and their marks. Once per directory and process.
void sweepleftovers(const std::string& dir);

/// Removes the marks this process still holds, not their files: a file is
/// removed by the code that made it, and a name it let go may be another
/// program's by now. It runs at exit and in exitnow; system calls alone,
/// so a signal handler may end with it.
void endmarks();

// ---- File times asked on several threads ---------------------------------------

/// The most threads that ask about files at once: the online processors
/// (no more than this process may run on), at most 16.
int poolsize();

/// File times asked on a pool of threads while the caller goes on: each
/// name handed in is asked by the next thread that is free, and finish()
/// waits for the last answer. Stat calls on different files scale almost
/// linearly across cores, so many files are examined in the time of a few.
///
/// The threads start as the names come in, one for each `pernames` names
/// up to `threads` in all (the calling thread counts as one and asks what
/// is left in finish), so a short batch starts none. They block every
/// signal, so a stop signal is handled by the calling thread as at any
/// other time, and they have all ended when finish() returns. `stop` (set
/// by that handler) is read on the calling thread alone, as it hands in
/// names and in finish(); once it is set no thread starts on more names.
class timequeue {
 public:
  /// What asks for one name's time (mtime unless given).
  using askfn = filetime_t (*)(void* job, const char* name);

  timequeue(int threads, std::size_t pernames, const volatile std::sig_atomic_t& stop,
            askfn ask = nullptr, void* job = nullptr);
  /// Ends the threads, asking nothing more.
  ~timequeue();
  timequeue(const timequeue&) = delete;
  timequeue& operator=(const timequeue&) = delete;

  /// Hands in `name` (NUL-terminated; it must stay put until finish()).
  void add(const char* name);
  /// The names handed in so far.
  std::size_t size() const;
  /// Waits until every name has been asked about, the calling thread
  /// helping, and ends the threads. False when `stop` was set before all
  /// were asked about; the answers are then incomplete.
  bool finish();
  /// The answer for the k-th name handed in (from 0), after finish().
  filetime_t time(std::size_t k) const;

 private:
  struct state;
  std::unique_ptr<state> s;
};

// ---- Directory and time -------------------------------------------------

/// The current directory; empty when it cannot be read.
std::string getcwd();

/// Changes the current directory; false on failure.
bool chdir(const std::string& dir);

/// Now, to the nanosecond, on the scale of file times.
filetime_t now();

/// Now, as seconds and the milliseconds within that second.
void nowms(std::uint32_t& seconds, std::uint32_t& millis);

// ---- Streams ------------------------------------------------------------

/// Joins standard error to standard output (dup2(1, 2)) unless both
/// already refer to the same open file.
void joinstderr();

/// The name of the file that takes any output and gives none.
inline constexpr const char* nullfile = "/dev/null";

/// A descriptor open for reading on /dev/null (the same one each time).
int nullinput();

/// Writes `text` at the end of what `fd` holds; false on failure.
bool appendto(int fd, const std::string& text);

/// Opens `name` for appending (O_APPEND, created when missing): each
/// appendto then lands at the end of the file, also when other processes
/// append to it at the same time. -1 on failure.
int openappend(const std::string& name);

/// Writes everything the file `fd` holds, from its start, to `out`: the
/// last byte written, or -1 when there was nothing.
int copyout(int fd, std::FILE* out);

/// Empties the file `fd`; what is written next goes to its start.
void emptyfile(int fd);

/// Closes a descriptor.
void closefile(int fd);

/// A pipe whose ends are closed on exec; reading its read end never waits
/// (readnow). False with errno set.
bool openpipe(int& readfd, int& writefd);

/// Appends what `fd` holds now to `into`, without waiting: the number of
/// bytes read, 0 when every writer has closed its end and nothing is left,
/// -1 when nothing is there now.
long readnow(int fd, std::string& into);

/// Makes `out` standard output and `err` standard error.
void setoutput(int out, int err);

// ---- Stop signals ---------------------------------------------------------

/// What a stop signal (SIGINT, the console interrupt; SIGTERM; SIGHUP) runs
/// after it has been passed on. It runs as a signal handler.
using stophandler = void (*)(int sig);

/// Catches each stop signal that was not ignored when this process started;
/// one that was stays ignored, here and in the children. A caught signal is
/// first passed on to every running child: to the process group of a child
/// that leads one, and to a child in this process's group only when the
/// signal was sent by a process (one from the terminal reached it already).
/// Then `handler` runs.
void catchstops(stophandler handler);

/// True when `sig` was ignored when this process started.
bool ignoredatstart(int sig);

/// Reads at most `size` bytes from `fd` as read() does, but a stop signal
/// whose handler sets `stop` ends the wait for input: then the result is
/// -1 with errno EINTR. (A caught signal would otherwise restart the read,
/// and a pipe that never ends would keep the program waiting.)
long readinput(int fd, char* buf, std::size_t size, const volatile std::sig_atomic_t& stop);

/// Ends the process at once with `status`, without unwinding: for use in a
/// signal handler, or at the end of a copy made by forkcopy, which must not
/// unwind into the frames of the work it was copied from. Everything else
/// ends through the exit exception. The temporary files this process
/// marked go first (endmarks); a copy's marks of the original's stay.
[[noreturn]] void exitnow(int status);

}  // namespace host

#endif
