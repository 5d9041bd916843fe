// Fuzz target: the plan against the update engine, on the fake disk.
//
// Input: bytes decoded into a world (mk392/walkfuzz_testing.h): a makefile
// over a small pool of names (suffix list, suffix rules, rules with and
// without commands, .DEFAULT), file times (older than the start of the
// run, as old, or dated after it), -W targets, goals (one named twice now
// and then), the state of earlier builds with other flags (.KEEPSTATE),
// and the order in which the commands of a parallel run end. A finding is
// a disagreement: planning changed a record, a macro or the disk; the plan
// names other targets than the engine runs, or other commands, or an order
// the engine does not keep; the plan and the engine end the run
// differently; a dry run differs from the real run; -q answers otherwise
// than the real run ran; a parallel run starts other targets, starts one
// before what it needs has ended, or ends otherwise than the serial run.
#include <cstddef>
#include <cstdint>
#include <new>

#include "host.h"
#include "sandbox.h"
#include "walkfuzz_testing.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  sandbox::init("fuzz_walk");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const walkfuzz::world w = walkfuzz::decode(data, size);
  walkfuzz::verdict v;
  sandbox::begin({});
  try {
    v = walkfuzz::check(w);
  } catch (const std::bad_alloc&) {
  }
  /// A parallel run that keeps its state took report files in TMPDIR, and
  /// marked them beside them for as long as the process lives: the marks
  /// go with the input, as they would with the program.
  host::endmarks();
  sandbox::end();
  if (!v.fault.empty()) sandbox::finding(v.fault + "\n" + w.describe());
  return 0;
}
