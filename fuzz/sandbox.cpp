// The sandbox of the fuzz targets; see sandbox.h.
#include "sandbox.h"

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Confines one fuzz input at a time by defining fopen, open, execve and other C library calls
// itself, so that the programs linked with it reach these versions. init comes first and sets up
// the directories and both environments; each input then runs between begin and end. Only in that
// span is active set, and the wrappers then refuse, fake or report calls that reach outside;
// otherwise they forward them. A started child or a file left behind ends in finding, which
// aborts.
extern char** environ;

namespace sandbox {
namespace {

bool active = false;
/// Set by a child that is about to run a program. A child started with
/// vfork shares this memory, so the input's run sees it when it is over.
volatile bool childexec = false;
int opensleft = 0;
std::vector<memfile> served;
std::string tmp;
std::string home;
std::string workdir;
std::string startdir;
/// Standard error as the process got it: the fuzzer may close fd 2 later
/// (-close_fd_mask), but a finding must be seen.
int reportfd = 2;
std::vector<std::pair<std::string, std::string>> baseenv;
/// The fuzzer's own environment, back in place between inputs (its fork
/// mode keeps its files in TMPDIR).
std::vector<std::pair<std::string, std::string>> fuzzerenv;

using fopenfn = FILE* (*)(const char*, const char*);
using forkfn = pid_t (*)();
using execvefn = int (*)(const char*, char* const*, char* const*);
using spawnfn = int (*)(pid_t*, const char*, const posix_spawn_file_actions_t*,
                        const posix_spawnattr_t*, char* const*, char* const*);
using dup2fn = int (*)(int, int);
using openfn = int (*)(const char*, int, ...);
using unlinkfn = int (*)(const char*);
using utimensatfn = int (*)(int, const char*, const struct timespec*, int);

// Finds the definition that follows this one in the library search order, the C library's. Calling
// fopen by name inside the fopen below would only call itself again.
template <typename F>
F next(const char* name) {
  void* p = dlsym(RTLD_NEXT, name);
  if (p == nullptr) {
    std::fprintf(stderr, "sandbox: no %s in the C library\n", name);
    std::abort();
  }
  return reinterpret_cast<F>(p);
}

std::string makedir(const std::string& path) {
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
    std::perror(path.c_str());
    std::abort();
  }
  return path;
}

/// Where the fuzzer writes the inputs it keeps (FUZZ392_ARTIFACTS, its
/// -artifact_prefix): a crash or time-out is written while the input runs.
std::string artifacts;

bool underartifacts(const char* name) {
  return !artifacts.empty() && std::strncmp(name, artifacts.c_str(), artifacts.size()) == 0 &&
         std::strstr(name, "..") == nullptr;
}

// name[n] can be read because n equal characters came before it. The slash keeps out neighbours:
// with tmp as /d/tmp, /d/tmp/a passes, while /d/tmpx and /d/tmp itself do not. A name with two
// dots in a row is refused, even a..b.
bool undertmp(const char* name) {
  std::size_t n = tmp.size();
  return std::strncmp(name, tmp.c_str(), n) == 0 && name[n] == '/' &&
         std::strstr(name, "..") == nullptr;
}

void setenvironment(const std::vector<std::pair<std::string, std::string>>& env) {
  ::clearenv();
  for (const auto& [name, value] : env) ::setenv(name.c_str(), value.c_str(), 1);
}

/// Empties the temporary directory; returns what was in it.
std::vector<std::string> sweeptmp() {
  std::vector<std::string> left;
  DIR* d = ::opendir(tmp.c_str());
  if (d == nullptr) return left;
  while (dirent* e = ::readdir(d)) {
    std::string n = e->d_name;
    if (n == "." || n == "..") continue;
    left.push_back(n);
  }
  ::closedir(d);
  for (const std::string& n : left) ::unlink((tmp + "/" + n).c_str());
  return left;
}

}  // namespace

void finding(const std::string& what) {
  // Lets the fuzzer's own handling of the abort write its files without the wrappers in the way.
  active = false;
  std::string line = "==FINDING== " + what + "\n";
  ssize_t n = ::write(reportfd, line.data(), line.size());
  (void)n;
  std::abort();
}

// Line breaks go between the lines of a section, not after them, so the break before a section
// line is dropped: the lines a, b, "=== file X", c give a head that ends with b, and a file X
// holding just c. Lines after an unknown section word are skipped.
input split(const char* data, std::size_t size) {
  input in;
  std::string text(data, size);
  std::string* into = &in.head;
  std::size_t pos = 0;
  bool first = true;
  // pos may equal the size: a text ending in a line break has one more, empty line, and adding
  // that line puts the last break back.
  while (pos <= text.size()) {
    std::size_t eol = text.find('\n', pos);
    std::size_t end = eol == std::string::npos ? text.size() : eol;
    std::string line = text.substr(pos, end - pos);
    if (line.compare(0, 4, "=== ") == 0) {
      std::string rest = line.substr(4);
      if (rest.compare(0, 5, "file ") == 0) {
        in.files.push_back({rest.substr(5), std::string()});
        // The next push_back may move this element, but into is set anew right after it.
        into = &in.files.back().text;
      } else if (rest.compare(0, 4, "env ") == 0) {
        into = &in.env[rest.substr(4)];
      } else if (rest == "args" || rest.compare(0, 5, "args ") == 0) {
        in.args.push_back(rest.size() > 5 ? rest.substr(5) : std::string());
        into = nullptr;
      } else {
        into = nullptr;
      }
      first = true;
    } else if (into != nullptr) {
      if (!first) *into += '\n';
      *into += line;
      first = false;
    }
    if (eol == std::string::npos) break;
    pos = eol + 1;
  }
  return in;
}

std::vector<std::string> words(const std::string& line) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) out.push_back(line.substr(start, i - start));
  }
  return out;
}

void init(const char* prefix) {
  const char* base = std::getenv("FUZZ392_DIR");
  std::string root = base != nullptr && *base != '\0' ? base : "/tmp";
  char templ[4096];
  std::snprintf(templ, sizeof templ, "%s/%s.XXXXXX", root.c_str(), prefix);
  if (::mkdtemp(templ) == nullptr) {
    std::perror("mkdtemp");
    std::abort();
  }
  workdir = templ;
  tmp = makedir(workdir + "/tmp");
  home = makedir(workdir + "/home");
  makedir(workdir + "/work");
  // Until here workdir held the root of the new tree. The work directory is a sibling of tmp, so
  // sweeptmp does not see what lies in it.
  workdir += "/work";
  char here[4096];
  if (::getcwd(here, sizeof here) == nullptr) std::abort();
  startdir = here;
  reportfd = ::dup(2);
  if (const char* a = std::getenv("FUZZ392_ARTIFACTS")) artifacts = a;
  if (std::freopen("/dev/null", "r", stdin) == nullptr) std::abort();
  baseenv = {{"TMPDIR", tmp},
             {"HOME", home},
             {"COPYRIGHT", "VORTANE"},
             {"LC_ALL", "C"},
             {"PATH", "/nonexistent-fuzz392"}};
  for (char** e = environ; *e != nullptr; ++e) {
    const char* eq = std::strchr(*e, '=');
    if (eq == nullptr) continue;
    fuzzerenv.emplace_back(std::string(*e, static_cast<std::size_t>(eq - *e)), eq + 1);
  }
}

void begin(const std::vector<memfile>& files, int maxopens) {
  served = files;
  opensleft = maxopens;
  // Standard input stays open across inputs; an end of file met by one would still be flagged for
  // the next.
  std::clearerr(stdin);
  if (::chdir(workdir.c_str()) != 0) std::abort();
  setenvironment(baseenv);
  active = true;
}

// active goes off first, so the clean-up is not restricted. The findings come last, once
// directory, environment and TMPDIR are back in order; a file left behind hides a started child,
// since finding does not return.
void end() {
  active = false;
  served.clear();
  std::fflush(stdout);
  std::fflush(stderr);
  /// The fuzzer reads and writes its corpus relative to where it started.
  if (::chdir(startdir.c_str()) != 0) std::abort();
  setenvironment(fuzzerenv);
  std::vector<std::string> left = sweeptmp();
  if (!left.empty()) finding("left in TMPDIR: " + left[0]);
  if (childexec) finding("a child process was started");
}

}  // namespace sandbox

using namespace sandbox;

extern "C" FILE* fopen(const char* name, const char* mode) {
  static fopenfn real = next<fopenfn>("fopen");
  if (!active || underartifacts(name)) return real(name, mode);
  if (opensleft <= 0) {
    errno = EMFILE;
    return nullptr;
  }
  // Counted before the name is looked at, so an open refused below uses one up too: with the
  // default of 6, six reads of missing names make the seventh fail with EMFILE.
  --opensleft;
  if (undertmp(name)) return real(name, mode);
  if (mode[0] != 'r' || std::strchr(mode, '+') != nullptr) {
    errno = EACCES;
    return nullptr;
  }
  // The first entry with exactly this name wins. fuzz_makefile puts its default rules last, so an
  // input's own section named mk392.mk is served instead of them.
  for (memfile& f : served) {
    if (f.name != name) continue;
    // fmemopen may refuse a size of zero; /dev/null is at its end at once.
    if (f.text.empty()) return real("/dev/null", mode);
    // The stream reads the text in place, so served must not change while it is open.
    return fmemopen(f.text.data(), f.text.size(), "r");
  }
  errno = ENOENT;
  return nullptr;
}

extern "C" pid_t fork() {
  static forkfn real = next<forkfn>("fork");
  if (active) finding("a child process was started");
  return real();
}

/// The programs start children with vfork and execve: the child notes that
/// it got this far and ends without running anything.
extern "C" int execve(const char* path, char* const argv[], char* const envp[]) {
  if (active) {
    // Aborting here would end only the child; the flag lets end report it in the parent. _exit
    // skips the stdio buffers and exit handlers, which a vfork child shares with its parent.
    childexec = true;
    _exit(127);
  }
  static execvefn real = next<execvefn>("execve");
  return real(path, argv, envp);
}

/// Children started through posix_spawn are findings as well.
extern "C" int posix_spawn(pid_t* pid, const char* path, const posix_spawn_file_actions_t* actions,
                           const posix_spawnattr_t* attr, char* const argv[], char* const envp[]) {
  static spawnfn real = next<spawnfn>("posix_spawn");
  if (active) finding("a child process was started");
  return real(pid, path, actions, attr, argv, envp);
}

extern "C" int posix_spawnp(pid_t* pid, const char* file, const posix_spawn_file_actions_t* actions,
                            const posix_spawnattr_t* attr, char* const argv[], char* const envp[]) {
  static spawnfn real = next<spawnfn>("posix_spawnp");
  if (active) finding("a child process was started");
  return real(pid, file, actions, attr, argv, envp);
}

// For descriptors 0 to 2 an active input is told the call succeeded, though nothing was
// duplicated, so it carries on as usual.
extern "C" int dup2(int oldfd, int newfd) {
  static dup2fn real = next<dup2fn>("dup2");
  /// The fuzzer's own messages go to standard error: the input may not
  /// redirect it.
  if (active && newfd >= 0 && newfd <= 2) return newfd;
  return real(oldfd, newfd);
}

/// Files are made, changed and removed only in the temporary directory.
extern "C" int open(const char* name, int flags, ...) {
  static openfn real = next<openfn>("open");
  mode_t mode = 0;
  if (flags & (O_CREAT | O_TMPFILE)) {
    va_list ap;
    va_start(ap, flags);
    mode = static_cast<mode_t>(va_arg(ap, int));
    va_end(ap);
  }
  // Read-only opens pass for any name and, unlike those through fopen, are not counted.
  if (active && (flags & (O_CREAT | O_TRUNC | O_WRONLY | O_RDWR)) && !undertmp(name) &&
      !underartifacts(name)) {
    errno = EACCES;
    return -1;
  }
  return real(name, flags, mode);
}

extern "C" int unlink(const char* name) {
  static unlinkfn real = next<unlinkfn>("unlink");
  // Outside tmp the file is reported as missing, even when it exists.
  if (active && !undertmp(name)) {
    errno = ENOENT;
    return -1;
  }
  return real(name);
}

extern "C" int utimensat(int dir, const char* name, const struct timespec* times, int flags) {
  static utimensatfn real = next<utimensatfn>("utimensat");
  if (active && !undertmp(name)) {
    errno = EACCES;
    return -1;
  }
  return real(dir, name, times, flags);
}
