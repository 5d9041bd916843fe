// ptyrun: runs a program on a pseudo-terminal of its own, as if a user sat
// at it, for end-to-end tests of what the programs do at a terminal.
//
//   ptyrun [--cols N] [--rows N] [--raw] [--job] [--on FILE TEXT]... [--] PROGRAM [ARG...]
//
// The program leads a new session whose controlling terminal is the
// pseudo-terminal (so it is the terminal's foreground job, and Ctrl-C
// there reaches its whole process group); the terminal does not echo
// input. With --job the session is led by a process that stands for a
// user's shell: the program runs as its foreground job, in a process group
// of its own, and when the program has ended the terminal is taken back,
// so that what the program left running in its group goes on running (a
// session leader that ends would hang the terminal up on it). Everything
// the program writes to the terminal is copied to standard output, CR LF
// turned into LF unless --raw is given. `--on FILE TEXT` types TEXT at the
// terminal once FILE exists (C escapes: \n, \r, a doubled backslash, and
// \NNN in octal, so \003 is Ctrl-C). The exit status is the program's, or
// 128 plus the signal that ended it.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct trigger {
  std::string file;
  std::string text;
  bool done = false;
};

[[noreturn]] void usage(const char* why) {
  std::fprintf(stderr,
               "ptyrun: %s\nusage: ptyrun [--cols N] [--rows N] [--raw] [--job] [--on FILE TEXT]... "
               "[--] PROGRAM [ARG...]\n",
               why);
  std::exit(2);
}

std::string unescape(const char* s) {
  std::string out;
  for (; *s != '\0'; ++s) {
    if (*s != '\\' || s[1] == '\0') {
      out += *s;
      continue;
    }
    ++s;
    if (*s == 'n') {
      out += '\n';
    } else if (*s == 'r') {
      out += '\r';
    } else if (*s >= '0' && *s <= '7') {
      int v = 0;
      for (int i = 0; i < 3 && *s >= '0' && *s <= '7'; ++i, ++s) v = v * 8 + (*s - '0');
      --s;
      out += static_cast<char>(v);
    } else {
      out += *s;
    }
  }
  return out;
}

void writeall(int fd, const char* p, std::size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return;
    p += w;
    n -= static_cast<std::size_t>(w);
  }
}

/// The session leader of --job, as a shell without job control messages:
/// the program becomes the terminal's foreground job in a group of its own;
/// once it has ended, the leader takes the terminal back and ends with the
/// program's status (128 plus the signal that ended it).
[[noreturn]] void runjob(char** args) {
  pid_t prog = ::fork();
  if (prog < 0) _exit(126);
  if (prog == 0) {
    ::setpgid(0, 0);
    /// A group that is not yet the foreground one may not take the
    /// terminal unless SIGTTOU is held back.
    sigset_t ttou, old;
    sigemptyset(&ttou);
    sigaddset(&ttou, SIGTTOU);
    ::sigprocmask(SIG_BLOCK, &ttou, &old);
    ::tcsetpgrp(0, ::getpid());
    ::sigprocmask(SIG_SETMASK, &old, nullptr);
    ::execvp(args[0], args);
    _exit(127);
  }
  ::setpgid(prog, prog);
  ::signal(SIGTTOU, SIG_IGN);
  int status = 0;
  while (::waitpid(prog, &status, 0) < 0 && errno == EINTR) {
  }
  ::tcsetpgrp(0, ::getpgrp());
  if (WIFEXITED(status)) _exit(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) _exit(128 + WTERMSIG(status));
  _exit(1);
}

}  // namespace

int main(int argc, char** argv) {
  unsigned short cols = 80, rows = 24;
  bool raw = false;
  bool job = false;
  std::vector<trigger> triggers;
  int i = 1;
  for (; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--") {
      ++i;
      break;
    }
    if (a == "--raw") {
      raw = true;
    } else if (a == "--job") {
      job = true;
    } else if (a == "--cols" && i + 1 < argc) {
      cols = static_cast<unsigned short>(std::atoi(argv[++i]));
    } else if (a == "--rows" && i + 1 < argc) {
      rows = static_cast<unsigned short>(std::atoi(argv[++i]));
    } else if (a == "--on" && i + 2 < argc) {
      trigger t;
      t.file = argv[i + 1];
      t.text = unescape(argv[i + 2]);
      triggers.push_back(t);
      i += 2;
    } else if (a.rfind("--", 0) == 0) {
      usage(("unknown option " + a).c_str());
    } else {
      break;
    }
  }
  if (i >= argc) usage("no program");

  int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
    std::perror("ptyrun: pseudo-terminal");
    return 2;
  }
  const char* slavename = ::ptsname(master);
  if (slavename == nullptr) {
    std::perror("ptyrun: ptsname");
    return 2;
  }
  std::string slavepath = slavename;

  pid_t pid = ::fork();
  if (pid < 0) {
    std::perror("ptyrun: fork");
    return 2;
  }
  if (pid == 0) {
    ::setsid();
    int slave = ::open(slavepath.c_str(), O_RDWR);
    if (slave < 0) _exit(126);
    ::ioctl(slave, TIOCSCTTY, 0);
    struct termios tio {};
    if (::tcgetattr(slave, &tio) == 0) {
      tio.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL);
      ::tcsetattr(slave, TCSANOW, &tio);
    }
    struct winsize ws {};
    ws.ws_col = cols;
    ws.ws_row = rows;
    ::ioctl(slave, TIOCSWINSZ, &ws);
    ::dup2(slave, 0);
    ::dup2(slave, 1);
    ::dup2(slave, 2);
    if (slave > 2) ::close(slave);
    ::signal(SIGINT, SIG_DFL);
    ::signal(SIGTERM, SIG_DFL);
    ::signal(SIGHUP, SIG_DFL);
    if (job) runjob(argv + i);
    ::execvp(argv[i], argv + i);
    _exit(127);
  }

  int status = 0;
  bool ended = false;
  bool lastcr = false;
  std::string out;
  for (;;) {
    for (trigger& t : triggers) {
      struct stat st;
      if (!t.done && ::stat(t.file.c_str(), &st) == 0) {
        writeall(master, t.text.data(), t.text.size());
        t.done = true;
      }
    }
    struct pollfd p {master, POLLIN, 0};
    int n = ::poll(&p, 1, ended ? 50 : 10);
    if (n > 0 && (p.revents & (POLLIN | POLLHUP | POLLERR))) {
      char buf[4096];
      ssize_t got = ::read(master, buf, sizeof buf);
      if (got > 0) {
        out.clear();
        for (ssize_t k = 0; k < got; ++k) {
          char c = buf[k];
          if (!raw) {
            /// CR LF is how the terminal ends a line; a lone CR stays.
            if (lastcr && c != '\n') out += '\r';
            lastcr = c == '\r';
            if (lastcr) continue;
          }
          out += c;
        }
        writeall(1, out.data(), out.size());
        continue;
      }
      if (got < 0 && errno == EINTR) continue;
      if (ended) break;  // EIO: nothing has the terminal open any more
    } else if (ended && n == 0) {
      break;
    }
    if (!ended) {
      pid_t w = ::waitpid(pid, &status, WNOHANG);
      if (w == pid) ended = true;
    }
  }
  if (lastcr) writeall(1, "\r", 1);
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return 1;
}
