// A test tool: a remote result cache for the end-to-end cases, nginx with
// WebDAV PUT on 127.0.0.1 at a free port.
//
//   cacheserver start DIR [EXTRA]   serves DIR/files; prints its URL and
//                                   returns once it listens (EXTRA: lines
//                                   for its server block)
//   cacheserver stop DIR            ends it and waits until it has gone
//
// The server stays in the process group of the case, so the runner ends
// it too when a case fails before its stop.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "cache_testing.h"

namespace {

/// Whether `pid` still runs (a process that has ended and waits to be
/// reaped by whoever adopted it does not).
bool running(pid_t pid) {
  if (kill(pid, 0) != 0) return false;
  const std::string stat = cachetesting::readtext("/proc/" + std::to_string(pid) + "/stat");
  const std::size_t close = stat.rfind(')');
  return close == std::string::npos || close + 2 >= stat.size() || stat[close + 2] != 'Z';
}

int fail(const std::string& text) {
  std::fprintf(stderr, "cacheserver: %s\n", text.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace cachetesting;
  if (argc < 3) return fail("usage: cacheserver start DIR [EXTRA] | stop DIR");
  const std::string what = argv[1], dir = argv[2];
  if (what == "start") {
    const std::string program = findnginx();
    if (program.empty()) return fail("nginx is not installed");
    const std::string root = dir + "/files";
    mkdir(dir.c_str(), 0700);
    mkdir(root.c_str(), 0700);
    int port = 0;
    const pid_t pid = startnginx(program, dir, root, argc > 3 ? argv[3] : "", port);
    if (pid == 0) return fail("nginx did not start: " + readtext(dir + "/error.log"));
    writefile(dir + "/server.pid", std::to_string(pid) + "\n");
    std::printf("http://127.0.0.1:%d\n", port);
    return 0;
  }
  if (what == "stop") {
    const pid_t pid = static_cast<pid_t>(std::atol(readtext(dir + "/server.pid").c_str()));
    if (pid <= 0) return fail("no server in " + dir);
    if (kill(pid, SIGTERM) != 0) return fail("cannot stop it: " + std::string(std::strerror(errno)));
    /// It is no child of this process: wait until it has gone.
    for (int i = 0; i < 1000 && running(pid); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return 0;
  }
  return fail("usage: cacheserver start DIR [EXTRA] | stop DIR");
}
