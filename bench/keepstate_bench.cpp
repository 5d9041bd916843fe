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
//   save      writing the whole state compact (after a change), synced
//   load      reading it back, as every run with the state does
//   log       reading the log that a run killed before it wrote the state
//             compact leaves (every object recorded in a frame of its own)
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
// decide only. Last, the hash of a file's bytes, in milliseconds per MB.
// The tree is removed afterwards.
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

/// The files as a run asks them: times through the cache, bytes read.
struct benchfiles : keepfiles {
  explicit benchfiles(diskinterface& disk) : disk(disk) {}
  host::filestatus status(const std::string& name) override {
    const host::filetime_t t = disk.stat(name);
    host::filestatus st;
    st.exists = t != host::NOTIME;
    st.time = st.exists ? t : 0;
    return st;
  }
  bool hash(const std::string& name, host::filestatus& st, contenthash& h) override {
    if (!disk.readbytes(name, bytes, st)) return false;
    h = hashbytes(bytes.data(), bytes.size());
    return true;
  }
  std::uint64_t generation() override { return 1; }
  diskinterface& disk;
  std::string bytes;
};

std::vector<keptreport> reportsof(const std::vector<std::string>& names) {
  std::vector<keptreport> out;
  for (const std::string& n : names) out.push_back({n, keptkind::read});
  return out;
}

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

  hostdisk files;
  cachingdisk cache(files);
  benchfiles asked(cache);
  std::vector<linesum> sums;
  for (int i = 0; i < n; ++i) sums.push_back(sumlines({lineof(i)}));
  /// The log a killed run leaves: each object in a frame of its own.
  const double logload = [&] {
    ::unlink(keepstatename);
    {
      keepstate full;
      full.load(keepstatename, keepstate::access::readwrite);
      for (int i = 0; i < n; ++i) full.record(objectof(i), sums[i], {}, reportsof(filesof(i)), 1000, asked);
    }
    return median(runs, [&] {
      keepstate s;
      s.load(keepstatename, keepstate::access::readwrite);
      if (s.size() != static_cast<std::size_t>(n)) std::abort();
    });
  }();

  keepstate full;
  full.load(keepstatename, keepstate::access::readwrite);
  const double save = median(runs, [&] {
    full.record(objectof(0), sumlines({std::to_string(seconds())}), {}, reportsof(filesof(0)), 1000, asked);
    full.compactnow();
  });
  full.record(objectof(0), sums[0], {}, reportsof(filesof(0)), 1000, asked);
  full.compactnow();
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
  for (const std::string& src : sources) cache.stat(src);
  const double decide = median(runs, [&] {
    int outofdate = 0;
    for (int i = 0; i < n; ++i) outofdate += s.decide(s.find(objects[i]), sums[i], {}, asked).outofdate() ? 1 : 0;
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
  std::printf("%7d %9.0f %8.3f %8.3f %8.3f %8.3f %8.3f %10.2f\n", n, static_cast<double>(st.st_size) / 1024,
              per(save), per(load), per(logload), per(decide), per(floor), (load + decide) / floor);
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
  std::printf("%7s %9s %8s %8s %8s %8s %8s %10s\n", "N", "size", "save", "load", "log", "decide", "stat",
              "(l+d)/stat");
  for (int n : sizes) bench(n, runs);
  /// The hash of a file's bytes, in memory, per MB.
  std::string mb(64u << 20, 'x');
  for (std::size_t k = 0; k < mb.size(); k += 64) mb[k] = static_cast<char>(k * 31);
  const double hashed = median(runs, [&] {
    if (hashbytes(mb.data(), mb.size()).low == 42) std::abort();
  });
  std::printf("hash (XXH3 128): %.3f ms per MB\n", hashed * 1e3 / 64);
  return 0;
}
