// pairtime: times two commands side by side, A B A B ..., and reports the
// median wall time of each and the ratio A/B, so that a comparison holds
// on a shared machine whose speed drifts from run to run.
//
//   pairtime [-n RUNS] [-w WARMUP] [-o FILE] A-WORD... -- B-WORD...
//
// The words are run as they are (no shell), with standard input from
// /dev/null and standard output and standard error into FILE (default
// /dev/null). A command that fails stops the benchmark. The figures:
// median seconds of A and of B, the ratio of the medians, and the median
// and range of the ratios of the pairs.
#include <fcntl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

[[noreturn]] void usage() {
  std::fprintf(stderr, "usage: pairtime [-n RUNS] [-w WARMUP] [-o FILE] A-WORD... -- B-WORD...\n");
  std::exit(2);
}

double now() {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

/// One run of the command: its wall time in seconds.
double runonce(std::vector<char*>& argv, const char* out) {
  double start = now();
  pid_t pid = fork();
  if (pid < 0) {
    std::perror("pairtime: fork");
    std::exit(1);
  }
  if (pid == 0) {
    int in = open("/dev/null", O_RDONLY);
    int o = open(out, O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (in < 0 || o < 0) _exit(126);
    dup2(in, 0);
    dup2(o, 1);
    dup2(o, 2);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
  }
  double took = now() - start;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "pairtime: %s failed (status %d)\n", argv[0], status);
    std::exit(1);
  }
  return took;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 11, warmup = 2;
  const char* out = "/dev/null";
  int i = 1;
  for (; i < argc && argv[i][0] == '-' && std::strcmp(argv[i], "--") != 0; i += 2) {
    if (i + 1 >= argc) usage();
    if (std::strcmp(argv[i], "-n") == 0) runs = std::atoi(argv[i + 1]);
    else if (std::strcmp(argv[i], "-w") == 0) warmup = std::atoi(argv[i + 1]);
    else if (std::strcmp(argv[i], "-o") == 0) out = argv[i + 1];
    else usage();
  }
  std::vector<char*> a, b;
  for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) a.push_back(argv[i]);
  for (++i; i < argc; ++i) b.push_back(argv[i]);
  if (a.empty() || b.empty() || runs < 1) usage();
  a.push_back(nullptr);
  b.push_back(nullptr);

  for (int k = 0; k < warmup; ++k) {
    runonce(a, out);
    runonce(b, out);
  }
  std::vector<double> ta, tb, ratio;
  for (int k = 0; k < runs; ++k) {
    /// Each pair starts with the other command in turn, so neither always
    /// runs on a machine the other has just warmed.
    double x, y;
    if (k % 2 == 0) {
      x = runonce(a, out);
      y = runonce(b, out);
    } else {
      y = runonce(b, out);
      x = runonce(a, out);
    }
    ta.push_back(x);
    tb.push_back(y);
    ratio.push_back(x / y);
  }
  std::sort(ratio.begin(), ratio.end());
  std::printf("A %.4f s  B %.4f s  A/B %.3f  (pairs: median %.3f, %.3f to %.3f; %d runs)\n", median(ta),
              median(tb), median(ta) / median(tb), median(ratio), ratio.front(), ratio.back(), runs);
  return 0;
}
