// The simulated phase programs: log the call, obey the test's rules, write
// the output file the words name.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "progexit.h"
#include "simphase.h"

namespace {

std::string progname;

[[noreturn]] void fail(const std::string& message, int status) {
  std::cerr << progname << ": " << message << '\n';
  throw progexit{status};
}

std::optional<std::string> env(const char* name) {
  const char* v = std::getenv(name);
  if (v == nullptr || *v == '\0') return std::nullopt;
  return std::string(v);
}

/// The whole content of a regular file, none when it cannot be read.
std::optional<std::string> readfile(const std::string& name) {
  int fd = ::open(name.c_str(), O_RDONLY);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return std::nullopt;
  }
  std::string content;
  char buf[8192];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    content.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return content;
}

bool writeall(int fd, const std::string& data) {
  std::size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

/// Appends the log line with one write, so that the lines of phases run
/// one after another never mix.
void writelog(const std::string& line) {
  std::optional<std::string> log = env("SIM392_LOG");
  if (!log) return;
  int fd = ::open(log->c_str(), O_WRONLY | O_APPEND | O_CREAT, 0644);
  if (fd < 0) fail("cannot open " + *log, 1);
  bool ok = writeall(fd, line + "\n");
  if (::close(fd) != 0) ok = false;
  if (!ok) fail("cannot write " + *log, 1);
}

/// Appends "PROG PID WHAT" to the file named by SIM392_PIDS: "start" and
/// the parent's pid when the call begins, "exit" and the status when it
/// ends by itself. A test can so signal the phase or the program that
/// started it, and tell a phase that a signal ended (no exit line) from
/// one that ended on its own.
void writepids(const std::string& what) {
  std::optional<std::string> file = env("SIM392_PIDS");
  if (!file) return;
  int fd = ::open(file->c_str(), O_WRONLY | O_APPEND | O_CREAT, 0644);
  if (fd < 0) return;
  writeall(fd, progname + " " + std::to_string(::getpid()) + " " + what + "\n");
  ::close(fd);
}

void writefile(const std::string& name, const std::string& data) {
  int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) fail("cannot create " + name, 1);
  bool ok = writeall(fd, data);
  if (::close(fd) != 0) ok = false;
  if (!ok) fail("cannot write " + name, 1);
}

/// The rule of the environment variable `var` that applies to this call.
std::optional<std::string> rulevalue(const char* var, const std::vector<std::string>& texts) {
  std::optional<std::string> list = env(var);
  if (!list) return std::nullopt;
  std::optional<std::vector<simphase::rule>> rules = simphase::parserules(*list);
  if (!rules) fail(std::string("bad rule in ") + var + ": " + *list, 2);
  const simphase::rule* r = simphase::findrule(*rules, progname, texts);
  if (r == nullptr) return std::nullopt;
  return r->value;
}

/// The SECONDS of a rule of `var`.
double secondsof(const char* var, const std::string& value) {
  char* end = nullptr;
  double seconds = std::strtod(value.c_str(), &end);
  if (value.empty() || *end != '\0' || !(seconds >= 0))
    fail(std::string("bad time in ") + var + ": " + value, 2);
  return seconds;
}

/// Leaves a process running in the background, as a shell's `&` does in a
/// script: SIGINT ignored, in the phase's process group. It only sleeps
/// (it does not give up when its parent goes away), so a test sees whether
/// whoever ends the phase ends it too.
void background(const std::string& value) {
  const double seconds = secondsof("SIM392_BACKGROUND", value);
  std::cout.flush();
  pid_t pid = ::fork();
  if (pid != 0) return;
  ::signal(SIGINT, SIG_IGN);
  writepids("background " + std::to_string(::getppid()));
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  ::_exit(0);
}

/// Sleeps in short steps and gives up when the parent went away (the
/// driver was interrupted), so that no orphan writes into a directory that
/// its test has already removed.
void sleepfor(const std::string& value) {
  const double seconds = secondsof("SIM392_SLEEP", value);
  pid_t parent = ::getppid();
  auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (::getppid() != parent) throw progexit{3};
  }
}

void applystatus(const std::string& value) {
  if (value == "INT") {
    // Ends like a program hit by the console interrupt, even when the
    // caller started it with the interrupt ignored.
    ::signal(SIGINT, SIG_DFL);
    ::raise(SIGINT);
    throw progexit{3};
  }
  int n = 0;
  auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
  if (value.empty() || ec != std::errc() || ptr != value.data() + value.size())
    fail("bad status in SIM392_STATUS: " + value, 2);
  if (n != 0) throw progexit{n & 0xFF};
}

void run(int argc, char** argv) {
  progname = simphase::basename(argc > 0 ? argv[0] : "");
  std::optional<simphase::phase> p = simphase::phasebyname(progname);
  if (!p) fail("unknown phase program name", 2);
  writepids("start " + std::to_string(::getppid()));

  std::vector<std::string> words(argv + 1, argv + argc);
  // The arguments as the phase sees them: an argument file's lines stand
  // in place of "-f FILE" (c392) or "@FILE" (m392, a392, l392).
  std::vector<std::string> args;
  std::vector<simphase::argfile> files;
  std::string unreadable;
  for (std::size_t i = 0; i < words.size(); ++i) {
    std::string name;
    if (*p == simphase::phase::c392 && words[i] == "-f" && i + 1 < words.size()) {
      name = words[++i];
    } else if (!simphase::isformatter(*p) && *p != simphase::phase::c392 && words[i].size() > 1 &&
               words[i][0] == '@') {
      name = words[i].substr(1);
    } else {
      args.push_back(words[i]);
      continue;
    }
    std::optional<std::string> content = readfile(name);
    if (!content) {
      if (unreadable.empty()) unreadable = name;
      continue;
    }
    simphase::argfile f{name, simphase::splitlines(*content)};
    args.insert(args.end(), f.lines.begin(), f.lines.end());
    files.push_back(std::move(f));
  }

  writelog(simphase::logline(progname, words, files));

  std::vector<std::string> texts = words;
  for (const simphase::argfile& f : files) texts.insert(texts.end(), f.lines.begin(), f.lines.end());
  if (std::optional<std::string> s = rulevalue("SIM392_BACKGROUND", texts)) background(*s);
  if (std::optional<std::string> s = rulevalue("SIM392_SLEEP", texts)) sleepfor(*s);
  if (std::optional<std::string> s = rulevalue("SIM392_STATUS", texts)) applystatus(*s);

  if (!unreadable.empty()) fail("cannot open " + unreadable, 1);
  std::optional<simphase::plan> pl = simphase::planfor(*p, args);
  if (!pl) fail("no input file", 1);

  std::vector<simphase::input> inputs;
  for (std::size_t i = 0; i < pl->inputs.size(); ++i) {
    std::optional<std::string> content = readfile(pl->inputs[i]);
    if (!content && !pl->optional[i]) fail("cannot open " + pl->inputs[i], 1);
    inputs.push_back({pl->inputs[i], std::move(content)});
  }

  std::string out;
  switch (*p) {
    case simphase::phase::ihex392: out = simphase::intelhex(*inputs[0].content); break;
    case simphase::phase::srec392: out = simphase::srecord(*inputs[0].content); break;
    case simphase::phase::ieee392: out = simphase::ieeeabs(*inputs[0].content); break;
    default: out = simphase::textoutput(progname, pl->mode, inputs); break;
  }
  writefile(pl->output, out);
}

}  // namespace

int main(int argc, char** argv) {
  int status = 0;
  try {
    run(argc, argv);
  } catch (const progexit& e) {
    status = e.status;
  }
  if (!progname.empty()) writepids("exit " + std::to_string(status));
  return status;
}
