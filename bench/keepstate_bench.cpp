// keepstate_bench: what the state of a build costs a null build, next to
// the stat calls that null build makes anyway.
//
//   keepstate_bench [-r RUNS] [N ...]      (default N: 10000 100000)
//
// For each N it makes a tree under TMPDIR of N sources and 200 headers and
// a state of N objects, each remembering its command line, its source and
// 10 of the headers (as a firmware tree's objects do), and times, as the
// median of RUNS runs (default 5):
//
//   save      writing the whole state (after a change), synced to the disk
//   load      reading it back, as every run with the state does
//   decide    deciding every object from the state through the file time
//             cache, the sources already in it (as the walk of a null build
//             finds them after the batch of file times)
//   stat      the floor of the null build without the state: the 2N + 1
//             stat calls of sources, objects and the program, one after
//             another (as statfloor makes them)
//
// and prints the time of each per object and the ratio of load + decide to
// the stat floor: what the state adds to the least a null build costs. A
// run that changes nothing writes nothing, so a null build pays load and
// decide only. The tree is removed afterwards.
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "disk.h"
#include "host.h"
#include "keepstate.h"

namespace {

constexpr int headers = 200;
constexpr int perobject = 10;

double seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

template <class F>
double median(int runs, F f) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    const double start = seconds();
    f();
    times.push_back(seconds() - start);
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

std::string sourceof(int i) { return "src/m" + std::to_string(i) + ".c"; }
std::string objectof(int i) { return "obj/m" + std::to_string(i) + ".obj"; }
std::string headerof(int k) { return "inc/h" + std::to_string(k) + ".h"; }
std::string lineof(int i) { return "cc392 -c -Iinc -DMODEL=s -o " + objectof(i) + " " + sourceof(i); }

std::vector<std::string> filesof(int i) {
  std::vector<std::string> files{sourceof(i)};
  for (int k = 0; k < perobject; ++k) files.push_back(headerof((i * 7 + k * 13) % headers));
  return files;
}

void makefile(const std::string& name) {
  if (!host::createempty(name)) {
    std::fprintf(stderr, "keepstate_bench: cannot create %s\n", name.c_str());
    std::exit(2);
  }
}

void bench(int n, int runs) {
  char tmpl[4096];
  const char* tmp = std::getenv("TMPDIR");
  std::snprintf(tmpl, sizeof tmpl, "%s/keepstate_bench.XXXXXX", tmp != nullptr && *tmp ? tmp : "/tmp");
  if (::mkdtemp(tmpl) == nullptr || !host::chdir(tmpl)) {
    std::fprintf(stderr, "keepstate_bench: cannot make a directory under %s\n", tmpl);
    std::exit(2);
  }
  ::mkdir("src", 0777);
  ::mkdir("obj", 0777);
  ::mkdir("inc", 0777);
  for (int k = 0; k < headers; ++k) makefile(headerof(k));
  for (int i = 0; i < n; ++i) makefile(sourceof(i));
  makefile("prog");

  keepstate full;
  full.load(keepstatename, keepstate::access::readwrite);
  for (int i = 0; i < n; ++i) full.record(objectof(i), sumlines({lineof(i)}), filesof(i));
  std::vector<linesum> sums;
  for (int i = 0; i < n; ++i) sums.push_back(sumlines({lineof(i)}));

  const double save = median(runs, [&] {
    full.record(objectof(0), sumlines({std::to_string(seconds())}), filesof(0));
    full.save();
  });
  full.record(objectof(0), sums[0], filesof(0));
  full.save();
  struct stat st {};
  ::stat(keepstatename, &st);

  const double load = median(runs, [&] {
    keepstate s;
    s.load(keepstatename, keepstate::access::readwrite);
    if (s.size() != static_cast<std::size_t>(n)) std::abort();
  });

  keepstate s;
  s.load(keepstatename, keepstate::access::readwrite);
  std::vector<std::string> objects, sources;
  for (int i = 0; i < n; ++i) {
    objects.push_back(objectof(i));
    sources.push_back(sourceof(i));
  }
  const host::filetime_t now = host::now() + 10 * host::onesecond;
  hostdisk files;
  cachingdisk cache(files);
  for (const std::string& src : sources) cache.stat(src);
  const double decide = median(runs, [&] {
    int outofdate = 0;
    for (int i = 0; i < n; ++i)
      outofdate += s.decide(s.find(objects[i]), now, sums[i], cache).outofdate() ? 1 : 0;
    if (outofdate != 0) std::abort();
  });

  std::vector<std::string> names;
  for (int i = 0; i < n; ++i) {
    names.push_back(objects[i]);
    names.push_back(sources[i]);
  }
  names.push_back("prog");
  const double floor = median(runs, [&] {
    for (const std::string& name : names) {
      struct stat sb;
      ::stat(name.c_str(), &sb);
    }
  });

  auto per = [n](double t) { return t * 1e6 / n; };
  std::printf("%7d %9.0f %8.3f %8.3f %8.3f %8.3f %10.2f\n", n, static_cast<double>(st.st_size) / 1024,
              per(save), per(load), per(decide), per(floor), (load + decide) / floor);
  std::fflush(stdout);

  const std::string dir = tmpl;
  host::chdir("/");
  const std::string cmd = "rm -rf '" + dir + "'";
  if (std::system(cmd.c_str()) != 0) std::fprintf(stderr, "keepstate_bench: cannot remove %s\n", dir.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 5;
  int i = 1;
  if (i + 1 < argc && std::strcmp(argv[i], "-r") == 0) {
    runs = std::atoi(argv[i + 1]);
    i += 2;
  }
  std::vector<int> sizes;
  for (; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
  if (sizes.empty()) sizes = {10000, 100000};
  if (runs < 1 || std::count_if(sizes.begin(), sizes.end(), [](int n) { return n < 1; }) != 0) {
    std::fprintf(stderr, "usage: keepstate_bench [-r RUNS] [N ...]\n");
    return 2;
  }
  std::printf("objects  state KiB  save and load and decide, microseconds per object; the stat floor\n");
  std::printf("%7s %9s %8s %8s %8s %8s %10s\n", "N", "size", "save", "load", "decide", "stat", "(l+d)/stat");
  for (int n : sizes) bench(n, runs);
  return 0;
}
