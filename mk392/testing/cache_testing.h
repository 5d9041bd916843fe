// Helpers of the result cache's tests: a temporary directory, and a real
// nginx serving the remote caches' protocol (WebDAV PUT) on 127.0.0.1 at a
// free port, its files in a temporary directory, stopped with the object.
#ifndef MK392_CACHE_TESTING_H
#define MK392_CACHE_TESTING_H

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

extern char** environ;

namespace cachetesting {

/// A directory of its own under /tmp, removed with its contents.
struct tempdir {
  std::string path;
  tempdir() {
    char tmpl[] = "/tmp/mk392cache.XXXXXX";
    if (mkdtemp(tmpl) != nullptr) path = tmpl;
  }
  ~tempdir() {
    if (!path.empty()) std::system(("rm -rf '" + path + "'").c_str());
  }
};

inline void writefile(const std::string& name, const std::string& text) {
  std::ofstream(name, std::ios::binary) << text;
}

inline std::string readtext(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

/// A port on 127.0.0.1 that nothing listens on now.
inline int freeport() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  int port = 0;
  if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
    port = ntohs(a.sin_port);
  close(fd);
  return port;
}

inline bool accepts(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<uint16_t>(port));
  const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  close(fd);
  return ok;
}

/// The nginx program, or empty when the machine has none.
inline std::string findnginx() {
  for (const char* p : {"/usr/sbin/nginx", "/usr/local/sbin/nginx", "/usr/bin/nginx"})
    if (access(p, X_OK) == 0) return p;
  return std::string();
}

/// Starts nginx (`program`) in the foreground, one process, serving `root`
/// for GET and PUT on 127.0.0.1 at a free port, its configuration, logs
/// and temporary files in `dir`; `extra` goes into its server block (an
/// auth_basic, a header check). Its pid once it listens, with `port`;
/// 0 when it did not start.
inline pid_t startnginx(const std::string& program, const std::string& dir,
                        const std::string& root, const std::string& extra, int& port) {
  for (int attempt = 0; attempt < 5; ++attempt) {
    port = freeport();
    const std::string conf = dir + "/nginx.conf";
    writefile(conf, "daemon off;\nmaster_process off;\nworker_processes 1;\n"
                    "pid " + dir + "/nginx.pid;\nerror_log " + dir + "/error.log;\n"
                    "events { worker_connections 64; }\n"
                    "http {\n access_log off;\n client_body_temp_path " + dir + "/body;\n"
                    " proxy_temp_path " + dir + "/proxy;\n fastcgi_temp_path " + dir +
                    "/fastcgi;\n uwsgi_temp_path " + dir + "/uwsgi;\n scgi_temp_path " + dir +
                    "/scgi;\n"
                    " server {\n  listen 127.0.0.1:" + std::to_string(port) + ";\n"
                    "  root " + root + ";\n  client_max_body_size 0;\n"
                    "  dav_methods PUT;\n  create_full_put_path on;\n  dav_access user:rw;\n" +
                    extra + "\n }\n}\n");
    const char* argv[] = {program.c_str(), "-p", dir.c_str(), "-c", conf.c_str(), nullptr};
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    pid_t p = 0;
    if (posix_spawn(&p, program.c_str(), &fa, nullptr, const_cast<char**>(argv), environ) != 0) p = 0;
    posix_spawn_file_actions_destroy(&fa);
    if (p == 0) return 0;
    /// Listening within five seconds, or it lost the port to another.
    for (int i = 0; i < 500; ++i) {
      if (accepts(port)) return p;
      int status = 0;
      if (waitpid(p, &status, WNOHANG) == p) {
        p = 0;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (p != 0) {
      kill(p, SIGKILL);
      waitpid(p, nullptr, 0);
    }
  }
  return 0;
}

/// nginx serving a temporary directory, stopped with the object.
class nginx {
 public:
  explicit nginx(const std::string& extra = std::string()) {
    /// A proxy of the environment is no way to this machine's own server.
    setenv("no_proxy", "127.0.0.1,localhost", 1);
    program = findnginx();
    if (program.empty() || dir.path.empty()) return;
    root = dir.path + "/files";
    mkdir(root.c_str(), 0700);
    pid = startnginx(program, dir.path, root, extra, port);
  }
  ~nginx() { stop(); }
  nginx(const nginx&) = delete;
  nginx& operator=(const nginx&) = delete;

  /// Why it cannot serve: empty when it does.
  std::string absent() const {
    if (program.empty()) return "nginx is not installed (Debian's package nginx)";
    if (pid == 0) return "nginx did not start: " + readtext(dir.path + "/error.log");
    return std::string();
  }
  void stop() {
    if (pid == 0) return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    pid = 0;
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port); }

  tempdir dir;
  std::string program;
  std::string root;  ///< what it serves: root/ac/HASH, root/cas/HASH
  int port = 0;

 private:
  pid_t pid = 0;
};

}  // namespace cachetesting

#endif
