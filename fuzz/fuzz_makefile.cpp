// Fuzz target: a whole mk392 run with -n over a makefile from the input.
//
// Input: the makefile, then optional sections (see sandbox.h):
//   === file NAME   a file that include, -f and the default rules file can
//                   open; it is also on the fake disk, one second newer
//                   than the file before it
//   === args WORDS  more command-line words (options, goals, mac=def)
//   === env NAME    an environment variable (MAKEFLAGS, MAKE, ...)
// Nothing runs: -n is always given, commands are only shown, the disk is
// a fake one and a started child process counts as a finding.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "disk_fake.h"
#include "records.h"
#include "mainflow.h"
#include "mainrun.h"
#include "sandbox.h"
#include "state.h"
#include "tempname.h"

namespace {

std::string defaultrules;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  sandbox::init("fuzz_makefile");
  std::ifstream rules(TOOL392_DEFAULT_RULES, std::ios::binary);
  std::ostringstream text;
  text << rules.rdbuf();
  defaultrules = text.str();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  sandbox::input in = sandbox::split(reinterpret_cast<const char*>(data), size);

  std::vector<sandbox::memfile> files;
  files.push_back({"makefile", in.head});
  fakedisk fs;
  host::filetime_t time = 1000;
  for (const sandbox::memfile& f : in.files) {
    files.push_back(f);
    fs.create(f.name, ++time);
  }
  files.push_back({"mk392.mk", defaultrules});

  std::vector<std::string> words = {"mk392", "-n"};
  for (const std::string& line : in.args)
    for (const std::string& w : sandbox::words(line)) words.push_back(w);
  std::vector<const char*> argv;
  for (const std::string& w : words) argv.push_back(w.c_str());
  argv.push_back(nullptr);

  interrupted = 0;
  resettempname();
  sandbox::begin(files);
  for (const auto& [name, value] : in.env) setenv(name.c_str(), value.c_str(), 1);
  try {
    mainrun run;
    run.setdisk(&fs);
    makemain(run, static_cast<int>(words.size()), argv.data());
  } catch (const std::bad_alloc&) {
  }
  sandbox::end();
  return 0;
}
