// e2e_runner: runs one end-to-end case file (format in tests/README.md).
//
//   e2e_runner CASE.t --bin DIR --simbin DIR --etc DIR [--timeout SECONDS] [--keep]
//
// Exit status 0 when the case passes, 1 when it fails, 2 for a broken case
// file or a usage error. TOOL392_E2E_KEEP=1 in the environment is --keep.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include "runner_case.h"

namespace fs = std::filesystem;

namespace {

struct options {
  std::string casepath, bin, simbin, etc;
  int timeout = 60;
  bool keep = false;
};

[[noreturn]] void usage(const std::string& why) {
  std::cerr << "e2e_runner: " << why
            << "\nusage: e2e_runner CASE.t --bin DIR --simbin DIR --etc DIR [--timeout SECONDS] [--keep]\n";
  std::exit(2);
}

options parseargs(int argc, char** argv) {
  options o;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) usage(a + " needs a value");
      return argv[++i];
    };
    if (a == "--bin") o.bin = value();
    else if (a == "--simbin") o.simbin = value();
    else if (a == "--etc") o.etc = value();
    else if (a == "--timeout") o.timeout = std::atoi(value().c_str());
    else if (a == "--keep") o.keep = true;
    else if (a.rfind("--", 0) == 0) usage("unknown option " + a);
    else if (o.casepath.empty()) o.casepath = a;
    else usage("more than one case file");
  }
  if (o.casepath.empty() || o.bin.empty() || o.simbin.empty() || o.etc.empty()) usage("missing arguments");
  if (o.timeout <= 0) usage("bad --timeout");
  const char* keep = std::getenv("TOOL392_E2E_KEEP");
  if (keep && *keep && std::string(keep) != "0") o.keep = true;
  return o;
}

std::string readfile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void writefile(const fs::path& p, const std::string& content) {
  if (p.has_parent_path()) fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary);
  out << content;
  if (!out.flush()) throw std::runtime_error("cannot write " + p.string());
}

/// The absolute, symlink-free form, which is what the programs see as cwd.
std::string canonical(const std::string& p) {
  std::error_code ec;
  fs::path c = fs::weakly_canonical(fs::absolute(p), ec);
  return ec ? fs::absolute(p).string() : c.string();
}

/// A case may leave unreadable or unwritable directories behind.
void makeremovable(const fs::path& dir) {
  ::chmod(dir.c_str(), 0700);
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec))
    if (e.symlink_status().type() == fs::file_type::directory) makeremovable(e.path());
}

struct runresult {
  int status = -1;
  int signal = 0;  ///< the signal that ended the script, if any
  bool timedout = false;
};

/// Runs the script under /bin/sh in its own process group, with the given
/// environment, stdin from /dev/null and stdout/stderr into files.
runresult runscript(const std::string& script, const std::vector<std::string>& env, const std::string& cwd,
                    const std::string& outpath, const std::string& errpath, int timeout) {
  std::vector<char*> envp;
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  const char* argv[] = {"sh", "-c", script.c_str(), nullptr};

  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
  if (pid == 0) {
    setpgid(0, 0);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    for (int sig = 1; sig < NSIG; ++sig)
      if (sig != SIGKILL && sig != SIGSTOP) signal(sig, SIG_DFL);
    int in = open("/dev/null", O_RDONLY);
    int out = open(outpath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = open(errpath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || err < 0 || chdir(cwd.c_str()) != 0) _exit(126);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    close(in);
    close(out);
    close(err);
    execve("/bin/sh", const_cast<char**>(argv), envp.data());
    _exit(127);
  }
  setpgid(pid, pid);  // also here, so the kill below cannot miss the group

  runresult r;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout);
  auto nap = std::chrono::milliseconds(1);
  int ws = 0;
  for (;;) {
    pid_t done = waitpid(pid, &ws, WNOHANG);
    if (done == pid) break;
    if (done < 0 && errno != EINTR) throw std::runtime_error(std::string("waitpid: ") + std::strerror(errno));
    if (std::chrono::steady_clock::now() >= deadline) {
      r.timedout = true;
      kill(-pid, SIGKILL);
      waitpid(pid, &ws, 0);
      break;
    }
    std::this_thread::sleep_for(nap);
    nap = std::min(nap * 2, std::chrono::milliseconds(20));
  }
  kill(-pid, SIGKILL);  // whatever the script left running in the background
  if (WIFEXITED(ws)) {
    r.status = WEXITSTATUS(ws);
  } else if (WIFSIGNALED(ws)) {
    r.signal = WTERMSIG(ws);
    r.status = 128 + r.signal;
  }
  return r;
}

/// The processes that carry `marker` in their environment (every process a
/// case starts inherits it), zombies left out: those are already over.
std::vector<std::string> marked(const std::string& marker) {
  std::vector<std::string> found;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator("/proc", ec)) {
    const std::string pid = e.path().filename().string();
    if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
    std::string env = readfile(e.path() / "environ");
    if (env.find('\0' + marker + '\0') == std::string::npos && env.rfind(marker + '\0', 0) != 0) continue;
    std::string stat = readfile(e.path() / "stat");
    std::string::size_type close = stat.rfind(')');
    if (close == std::string::npos || close + 2 >= stat.size() || stat[close + 2] == 'Z') continue;
    std::string::size_type open = stat.find('(');
    found.push_back(pid + " (" + stat.substr(open + 1, close - open - 1) + ")");
  }
  std::sort(found.begin(), found.end());
  return found;
}

/// What a case left running after its script ended and its process group
/// was killed: processes that left the group (a command in a group of its
/// own that nobody ended). A process that is still on its way out gets a
/// moment; the ones that stay are reported and killed.
std::vector<std::string> leftrunning(const std::string& marker) {
  std::vector<std::string> left;
  for (int i = 0; i < 100; ++i) {
    left = marked(marker);
    if (left.empty()) return left;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  for (const std::string& p : left) kill(std::atoi(p.c_str()), SIGKILL);
  return left;
}

std::vector<std::string> leftovers(const fs::path& tmp) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(tmp, ec)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

/// The exit status of a skipped case (CTest's SKIP_RETURN_CODE).
constexpr int skipstatus = 77;

int runcase(const options& o) {
  if (!fs::is_regular_file(o.casepath)) {
    std::cerr << o.casepath << ": cannot read the case file\n";
    return 2;
  }
  e2e::testcase c;
  try {
    c = e2e::parsecase(readfile(o.casepath));
  } catch (const e2e::caseerror& e) {
    std::cerr << o.casepath << ": " << e.what() << "\n";
    return 2;
  }

  /// A peer program that is not installed skips the case, with the reason.
  for (const std::string& program : c.needs) {
    bool found = false;
    for (const char* dir : {"/usr/local/bin", "/usr/bin", "/bin", "/usr/sbin"})
      found = found || access((std::string(dir) + "/" + program).c_str(), X_OK) == 0;
    if (!found) {
      std::cout << "SKIP " << o.casepath << ": " << program << " is not installed\n";
      return skipstatus;
    }
  }

  const char* tmpdir = std::getenv("TMPDIR");
  std::string tmpl = std::string(tmpdir && *tmpdir ? tmpdir : "/tmp") + "/e2e.XXXXXX";
  if (!mkdtemp(tmpl.data())) {
    std::cerr << "e2e_runner: mkdtemp " << tmpl << ": " << std::strerror(errno) << "\n";
    return 2;
  }
  const fs::path root = canonical(tmpl);
  const fs::path work = root / "work";
  fs::create_directories(work / "home");
  fs::create_directories(work / "tmp");

  e2e::placeholders p;
  p.paths = {{"@WORK@", work.string()},
             {"@BIN@", canonical(o.bin)},
             {"@SIMBIN@", canonical(o.simbin)},
             {"@ETC@", canonical(o.etc)}};
  for (const auto& [name, given] : {std::pair{"@BIN@", o.bin}, {"@SIMBIN@", o.simbin}, {"@ETC@", o.etc}})
    if (fs::absolute(given).string() != canonical(given)) p.paths.emplace_back(name, fs::absolute(given).string());

  for (const e2e::casefile& f : c.files) writefile(work / f.name, f.content);

  std::vector<std::string> passthrough;  // sanitizer settings only, they do not change behaviour
  for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
    if (const char* v = std::getenv(name)) passthrough.push_back(std::string(name) + "=" + v);
  /// Every process of the case inherits this, so that the ones left
  /// running can be found afterwards.
  const std::string marker = "TOOL392_E2E_CASE=" + root.string();
  passthrough.push_back(marker);
  std::vector<std::string> env = e2e::buildenv(c, p, passthrough);

  const fs::path outpath = root / "stdout", errpath = root / "stderr";
  runresult r = runscript(c.run, env, work.string(), outpath.string(), errpath.string(), o.timeout);

  e2e::tempnamer names;
  std::string out = names.mask(p.mask(readfile(outpath)));
  std::string err = names.mask(p.mask(readfile(errpath)));

  std::string report;
  if (r.timedout)
    report += "timed out after " + std::to_string(o.timeout) + " s; the process group was killed\n";
  if (r.status != c.status) {
    report += "exit status: expected " + std::to_string(c.status) + ", actual " + std::to_string(r.status);
    if (r.signal) report += " (killed by signal " + std::to_string(r.signal) + ")";
    report += "\n";
  }
  std::vector<std::string> running = leftrunning(marker);
  if (!running.empty()) {
    report += "left running after the case ended:";
    for (const std::string& n : running) report += " " + n;
    report += "\n";
  }
  report += e2e::compare("stdout", c.out, out);
  report += e2e::compare("stderr", c.err, err);
  if (!c.keeptmp) {
    std::vector<std::string> left = leftovers(work / "tmp");
    if (!left.empty()) {
      report += "left behind in TMPDIR (@WORK@/tmp):";
      for (const std::string& n : left) report += " " + names.mask(n);
      report += "\n";
    }
  }

  if (report.empty()) {
    if (o.keep) {
      std::cout << "pass; work directory kept: " << work.string() << "\n";
    } else {
      makeremovable(root);
      fs::remove_all(root);
    }
    return 0;
  }
  std::istringstream lines(c.description);
  std::string about;
  while (about.find_first_not_of(" \t") == std::string::npos && std::getline(lines, about)) {
  }
  std::cout << "FAIL " << o.casepath << "\n";
  if (about.find_first_not_of(" \t") != std::string::npos) std::cout << "  " << about << "\n";
  std::cout << report;
  std::cout << "work directory kept: " << work.string() << " (@WORK@); raw output in " << outpath.string()
            << " and " << errpath.string() << "\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  options o = parseargs(argc, argv);
  try {
    return runcase(o);
  } catch (const std::exception& e) {
    std::cerr << "e2e_runner: " << o.casepath << ": " << e.what() << "\n";
    return 2;
  }
}
