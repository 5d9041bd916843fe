// Fuzz target: macro expansion of arbitrary text, with a few macros
// defined the way a makefile would define them.
//
// Input: the first byte chooses whether the text is expanded as the value
// of a definition (with the macro being defined as `self`) and whether the
// text itself is first taken as a definition line; the rest is the text.
#include <cstddef>
#include <cstdint>
#include <new>
#include <string>

#include "disk_fake.h"
#include "records.h"
#include "macros.h"
#include "runstop.h"
#include "sandbox.h"
#include "mainrun.h"
#include "state.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  sandbox::init("fuzz_expand");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const unsigned mode = data[0];
  std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);

  fakedisk fs;
  fs.create("main.c", 1001);
  fs.create("dir/a.obj", 1002);
  interrupted = 0;
  mainrun run;
  run.setdisk(&fs);
  sandbox::begin({});
  try {
    setmacro(run, "$", "$", 0);
    setmacro(run, "CC", "cc392", 0);
    setmacro(run, "OBJS", "main.obj dir/util.obj a.c b.asm", 0);
    setmacro(run, "EMPTY", "", 0);
    setmacro(run, "REF", "$(CC) -c $(OBJS)", 0);
    setmacro(run, "FN", "$(match .obj $(OBJS))", 0);
    setmacro(run, "@", "dir/sub/prog.out", 0);
    setmacro(run, "*", "dir/sub/prog", 0);
    setmacro(run, "<", "dir/sub/prog.c", 0);
    setmacro(run, "LOOP", "x $(LOOP)", 0);
    setmacro(run, "FIXED", "1", 1);
    if (mode & 1u) {
      definemacro(run, text, (mode & 2u) ? 1 : 0);
    } else {
      /// Expanding changes nothing a second expansion would see (records
      /// made on first lookup hold what the lookup found).
      const std::string self = "SELF";
      const std::string* selfp = (mode & 2u) ? &self : nullptr;
      std::string first = expand(run, text, selfp);
      if (expand(run, text, selfp) != first) sandbox::finding("a second expansion differs");
    }
    if (mode & 4u) expand(run, "$(REF) $(FN) $(OBJS) $(SELF) $@ $(@D) $(*F)");
  } catch (const runstop&) {
  } catch (const std::bad_alloc&) {
  }
  sandbox::end();
  return 0;
}
