// Writes the tree of the null-build benchmark: N C sources, their objects
// (newer than the sources), the program (newer than every object), and
// equivalent build files, one object per source through a .c.obj suffix
// rule (ninja: one build statement per object) and one link rule that
// depends on all objects:
//   mk392.mk     for mk392 -r -f mk392.mk
//   gnu.mk       for make -r -f gnu.mk (GNU make) and bmake -r -f gnu.mk
//   build.ninja  for ninja -f build.ninja
//   names.txt    the 2N + 1 names whose status a make utility asks for,
//                one a line, in the order mk392 asks (for statfloor)
//
// usage: nullbuild_gen DIR N
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

void touchat(const fs::path& p, fs::file_time_type t) {
  std::ofstream(p).put('\n');
  fs::last_write_time(p, t);
}

std::string objname(int i) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "src/f%06d", i);
  return buf;
}

/// The object list as continued lines, ten names a line.
std::string objlist(int n) {
  std::string text = "OBJS =";
  for (int i = 0; i < n; ++i) {
    if (i % 10 == 0 && i != 0) text += " \\\n\t";
    text += ' ';
    text += objname(i) + ".obj";
  }
  return text + "\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: nullbuild_gen DIR N\n");
    return 2;
  }
  fs::path dir = argv[1];
  int n = std::atoi(argv[2]);
  if (n <= 0) {
    std::fprintf(stderr, "nullbuild_gen: N must be positive\n");
    return 2;
  }
  fs::create_directories(dir / "src");

  auto now = fs::file_time_type::clock::now();
  auto sources = now - std::chrono::hours(48);
  auto objects = now - std::chrono::hours(24);
  for (int i = 0; i < n; ++i) {
    touchat(dir / (objname(i) + ".c"), sources);
    touchat(dir / (objname(i) + ".obj"), objects);
  }
  touchat(dir / "prog", now - std::chrono::hours(1));

  const std::string list = objlist(n);
  std::ofstream(dir / "mk392.mk") << ".SUFFIXES: .c .obj\n"
                                  << ".c.obj:\n\tcc392 -c -o $@ $<\n"
                                  << list << "prog: $(OBJS)\n\tcc392 -o prog $(OBJS)\n";
  std::ofstream(dir / "gnu.mk") << ".SUFFIXES:\n.SUFFIXES: .c .obj\n"
                                << ".c.obj:\n\tcc392 -c -o $@ $<\n"
                                << list << "prog: $(OBJS)\n\tcc392 -o prog $(OBJS)\n";

  /// The link's objects go through a response file: a command line of
  /// them all would be too long to start.
  std::string ninja = "rule cc\n  command = cc392 -c -o $out $in\n"
                      "rule link\n  command = cc392 -o $out -f $out.rsp\n"
                      "  rspfile = $out.rsp\n  rspfile_content = $in\n";
  std::string objs, names = "prog\n";
  for (int i = 0; i < n; ++i) {
    const std::string o = objname(i);
    ninja += "build " + o + ".obj: cc " + o + ".c\n";
    objs += " " + o + ".obj";
    names += o + ".obj\n" + o + ".c\n";
  }
  ninja += "build prog: link" + objs + "\ndefault prog\n";
  std::ofstream(dir / "build.ninja") << ninja;
  std::ofstream(dir / "names.txt") << names;
  return 0;
}
