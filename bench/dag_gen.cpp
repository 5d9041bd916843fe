// Writes the makefiles of the scheduling benchmark (sched.sh): a graph of
// jobs whose commands only sleep, and no files, so that every run makes
// every job, in the same words for mk392 and GNU make (DIR/makefile).
//
//   wide     200 jobs of 0.1 s, then a chain of 20 jobs of 0.1 s listed
//            after them
//   random   300 jobs of one to three commands of 0.05 s each, each job
//            needing up to three of the ten jobs before it, so that
//            long chains run through the graph (the same graph each time)
//
// Prints the critical path, the total work, and the lower bound of the
// wall time at -j4 and at -j8, max(critical path, total work / N), in
// seconds: "critical total bound4 bound8".
//
// usage: dag_gen DIR wide|random
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct job {
  int commands = 1;
  double step = 0.1;  ///< seconds of each command
  std::vector<int> needs;
};

/// A small generator of its own, so the graph is the same everywhere.
std::uint32_t nextrandom(std::uint64_t& s) {
  s = s * 6364136223846793005ull + 1442695040888963407ull;
  return static_cast<std::uint32_t>(s >> 33);
}

std::string name(int i) { return "j" + std::to_string(i); }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: dag_gen DIR wide|random\n");
    return 2;
  }
  const std::string dir = argv[1], shape = argv[2];
  std::vector<job> jobs;
  if (shape == "wide") {
    jobs.resize(220);
    for (int i = 201; i < 220; ++i) jobs[static_cast<std::size_t>(i)].needs = {i - 1};
  } else if (shape == "random") {
    std::uint64_t seed = 392;
    jobs.resize(300);
    for (int i = 0; i < 300; ++i) {
      job& j = jobs[static_cast<std::size_t>(i)];
      j.commands = 1 + static_cast<int>(nextrandom(seed) % 3);
      j.step = 0.05;
      const int count = static_cast<int>(nextrandom(seed) % 4);
      for (int k = 0; k < count && i > 0; ++k) {
        const int back = 1 + static_cast<int>(nextrandom(seed) % 10);
        if (i - back >= 0 && std::find(j.needs.begin(), j.needs.end(), i - back) == j.needs.end())
          j.needs.push_back(i - back);
      }
    }
  } else {
    std::fprintf(stderr, "dag_gen: unknown shape %s\n", shape.c_str());
    return 2;
  }

  /// The jobs that nothing needs are the goal's dependencies, in order.
  std::vector<bool> needed(jobs.size(), false);
  for (const job& j : jobs)
    for (int d : j.needs) needed[static_cast<std::size_t>(d)] = true;
  std::ofstream out(dir + "/makefile");
  out << "all:";
  for (std::size_t i = 0; i < jobs.size(); ++i)
    if (!needed[i]) out << ' ' << name(static_cast<int>(i));
  out << "\n";
  double total = 0, critical = 0;
  std::vector<double> finish(jobs.size(), 0);
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    const job& j = jobs[i];
    out << name(static_cast<int>(i)) << ":";
    double start = 0;
    for (int d : j.needs) {
      out << ' ' << name(d);
      start = std::max(start, finish[static_cast<std::size_t>(d)]);
    }
    out << "\n";
    char step[32];
    std::snprintf(step, sizeof step, "%g", j.step);
    for (int c = 0; c < j.commands; ++c) out << "\t@sleep " << step << "\n";
    const double took = j.commands * j.step;
    total += took;
    finish[i] = start + took;
    critical = std::max(critical, finish[i]);
  }
  std::printf("%.3f %.3f %.3f %.3f\n", critical, total, std::max(critical, total / 4),
              std::max(critical, total / 8));
  return 0;
}
