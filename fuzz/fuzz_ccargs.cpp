// Fuzz target: a whole cc392 run whose phases are stand-ins.
//
// Input: one command-line word a line, then optional sections (see
// sandbox.h):
//   === file NAME     an argument file ("-f NAME") or a file named
//                     in one
//   === env CC392OPT  the words read before the command line (any other
//                     variable works the same way: TMPDIR, CC392BIN)
//   === env STATUS    the exit status every phase reports (default 0)
// The phases do not run: the starter checks that each phase finds its
// argument file and reports STATUS.
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "host.h"
#include "driver.h"
#include "sandbox.h"

namespace {

int phasestatus = 0;

bool isfile(const std::string& name) {
  struct stat st;
  return ::stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

host::childstatus fakephase(const std::vector<std::string>& vector) {
  /// What the phase is handed must be there when it starts.
  std::string argfile;
  if (vector.size() == 3 && vector[1] == "-f") argfile = vector[2];
  if (vector.size() == 2 && vector[1].size() > 1 && vector[1][0] == '@')
    argfile = vector[1].substr(1);
  if (!argfile.empty() && !isfile(argfile)) {
    sandbox::finding(vector[0] + " started without its argument file " + argfile);
  }
  host::childstatus st;
  st.started = true;
  st.status = phasestatus;
  return st;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  sandbox::init("fuzz_ccargs");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  sandbox::input in = sandbox::split(reinterpret_cast<const char*>(data), size);

  std::vector<std::string> words = {"cc392"};
  std::size_t pos = 0;
  while (pos < in.head.size()) {
    std::size_t eol = in.head.find('\n', pos);
    if (eol == std::string::npos) eol = in.head.size();
    words.push_back(in.head.substr(pos, eol - pos));
    pos = eol + 1;
  }
  std::vector<const char*> argv;
  for (const std::string& w : words) argv.push_back(w.c_str());
  argv.push_back(nullptr);

  sandbox::begin(in.files);
  phasestatus = 0;
  for (const auto& [name, value] : in.env) {
    if (name == "STATUS")
      phasestatus = std::atoi(value.c_str()) & 0xff;
    else
      setenv(name.c_str(), value.c_str(), 1);
  }
  drv_main(static_cast<int>(words.size()), argv.data(), fakephase);
  sandbox::end();
  return 0;
}
