// File times asked ahead of the walk: the walk gives the same answers and
// output with them as without, asks the disk nothing that was asked ahead,
// and after a command asks what it asks without them.
#include "prefetch.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "mainflow_testing.h"

namespace {

using list = std::vector<std::string>;

/// What a run of the goals showed and asked.
struct runview {
  bool exited = false;
  int status = 0;
  std::string out, err;
  list ran, locals;
  list ahead;   ///< what the disk was asked before the walk
  list before;  ///< what the walk asked before the first command or change
  list after;   ///< what it was asked from then on
};

struct filespec {
  const char* name;
  filetime_t time;
};

struct runcase {
  const char* what;
  std::string makefile;
  std::vector<filespec> files;
  list goals;
  const char* options = "";  ///< letters: d (each one more), n, q, t, k
  list justmade = {};        ///< -W names
};

/// Passes everything on to the fake disk and notes how much it had been
/// asked when the first command ran or a file was first changed, the
/// points where the cache is dropped.
struct notingdisk : diskinterface {
  explicit notingdisk(fakedisk& fs) : fs(fs) {}
  host::filetime_t stat(const std::string& name) override { return fs.stat(name); }
  bool exists(const std::string& name) override { return fs.exists(name); }
  int touch(const std::string& name) override { return note(), fs.touch(name); }
  int createempty(const std::string& name) override { return note(), fs.createempty(name); }
  int remove(const std::string& name) override { return note(), fs.remove(name); }
  void invalidate() override {
    note();
    fs.invalidate();
  }
  std::unique_ptr<timebatch> asktimes(const batchplan& plan,
                                      const volatile std::sig_atomic_t& stop) override {
    return fs.asktimes(plan, stop);
  }
  void note() {
    if (!changed) cut = fs.asked.size();
    changed = true;
  }
  fakedisk& fs;
  bool changed = false;
  std::size_t cut = 0;
};

class prefetchtest : public enginetest {
 protected:
  /// Runs `c` on a fresh state, through the cache, with the times asked
  /// ahead (`ahead`, with no minimum) or not.
  runview runwith(const runcase& c, bool ahead) {
    TearDown();
    SetUp();
    read(c.makefile);
    for (const filespec& f : c.files) fs.create(f.name, f.time);
    for (const char* o = c.options; *o != '\0'; ++o) {
      if (*o == 'd') ++fresh->run.opts.debug;
      if (*o == 'n') fresh->run.opts.dryrun = true;
      if (*o == 'q') fresh->run.opts.question = fresh->run.opts.dryrun = true;
      if (*o == 't') fresh->run.opts.touch = true;
      if (*o == 'k') fresh->run.opts.keepgoing = true;
    }
    for (const std::string& w : c.justmade) addtarget(fresh->run, w)->time = fresh->run.now;
    failing = {"fails.obj"};
    notingdisk noting(fs);
    cachingdisk cache(noting);
    fresh->run.setdisk(&cache);
    runview v;
    if (ahead) prefetchtimes(fresh->run, c.goals, 0);
    v.ahead = fs.asked;
    const std::size_t walkstart = fs.asked.size();
    outcome o = runcaptured(fresh->run, [&] {
      for (const std::string& g : c.goals) maketarget(fresh->run, g, 1);
    });
    fresh->run.setdisk(&fs);
    v.exited = o.exited;
    v.status = o.status;
    v.out = o.out;
    v.err = o.err;
    v.ran = ran;
    v.locals = locals;
    const std::size_t cut = noting.changed ? noting.cut : fs.asked.size();
    v.before.assign(fs.asked.begin() + static_cast<std::ptrdiff_t>(walkstart),
                    fs.asked.begin() + static_cast<std::ptrdiff_t>(cut));
    v.after.assign(fs.asked.begin() + static_cast<std::ptrdiff_t>(cut), fs.asked.end());
    return v;
  }
};

const char* const suffixes = ".SUFFIXES: .c .asm .src .obj\n.c.obj:\n\tcc $<\n"
                             ".asm.obj:\n\tasm $<\n.src.obj:\n\tsrc $<\n";

const runcase cases[] = {
    {"null build through a suffix rule",
     ".SUFFIXES: .c .obj\n.c.obj:\n\tcc $<\nprog : a.obj b.obj\n\tlink\n",
     {{"a.c", 100}, {"b.c", 100}, {"a.obj", 200}, {"b.obj", 200}, {"prog", 300}},
     {"prog"}, "dd"},
    {"a newer source in the middle",
     ".SUFFIXES: .c .obj\n.c.obj:\n\tcc $<\nprog : a.obj b.obj c.obj\n\tlink\n",
     {{"a.c", 100}, {"b.c", 250}, {"c.c", 100}, {"a.obj", 200}, {"b.obj", 200}, {"c.obj", 200},
      {"prog", 300}},
     {"prog"}, "d"},
    {"later suffixes when the first sources are missing",
     std::string(suffixes) + "prog : a.obj b.obj c.obj\n\tlink\n",
     {{"a.c", 100}, {"b.asm", 100}, {"c.src", 400}, {"a.obj", 200}, {"b.obj", 200}, {"c.obj", 200},
      {"prog", 300}},
     {"prog"}, "dd"},
    {"rules without commands and a shared header",
     ".SUFFIXES: .c .obj\n.c.obj:\n\tcc $<\nprog : a.obj b.obj\n\tlink\n"
     "a.obj : ../src/a.c all.h\nb.obj : all.h\n",
     {{"../src/a.c", 100}, {"b.c", 100}, {"all.h", 250}, {"a.obj", 200}, {"b.obj", 200},
      {"prog", 300}},
     {"prog"}, "dd"},
    {"sources made from sources",
     ".SUFFIXES: .y .c .obj\n.c.obj:\n\tcc $<\n.y.c:\n\tyacc $<\nprog : p.obj q.obj\n\tlink\n",
     {{"p.y", 100}, {"p.c", 150}, {"p.obj", 200}, {"q.y", 250}, {"q.c", 150}, {"q.obj", 200},
      {"prog", 300}},
     {"prog"}, "dd"},
    {"-W and a goal named twice",
     ".SUFFIXES: .c .obj\n.c.obj:\n\tcc $<\nprog : a.obj b.obj\n\tlink\n",
     {{"a.c", 100}, {"b.c", 100}, {"a.obj", 200}, {"b.obj", 200}, {"prog", 300}},
     {"prog", "b.obj", "prog"}, "d", {"a.obj"}},
    {".DEFAULT for what nothing else makes",
     "prog : gone a.x\n\tlink\n.DEFAULT:\n\tdefault $@\n",
     {{"a.x", 100}, {"prog", 300}},
     {"prog"}, "dd"},
    {"a missing file nothing makes",
     ".SUFFIXES: .c .obj\n.c.obj:\n\tcc $<\nprog : a.obj b.obj\n\tlink\n",
     {{"a.c", 100}, {"a.obj", 200}, {"prog", 300}},
     {"prog"}, "dd"},
    {"a cycle",
     "prog : a\n\tlink\na : b\n\tmake a\nb : a\n\tmake b\n",
     {{"a", 100}, {"b", 100}},
     {"prog"}, ""},
    {"dry run", ".SUFFIXES: .c .obj\n.c.obj:\n\tcc $<\nprog : a.obj b.obj\n\tlink\n",
     {{"a.c", 250}, {"b.c", 100}, {"a.obj", 200}, {"b.obj", 200}, {"prog", 300}},
     {"prog"}, "dn"},
    {"question", ".SUFFIXES: .c .obj\n.c.obj:\n\tcc $<\nprog : a.obj\n\tlink\n",
     {{"a.c", 250}, {"a.obj", 200}, {"prog", 300}},
     {"prog"}, "q"},
    {"touch", ".SUFFIXES: .c .obj\n.c.obj:\n\tcc $<\nprog : a.obj b.obj\n\tlink\n",
     {{"a.c", 250}, {"b.c", 100}, {"a.obj", 200}, {"b.obj", 200}, {"prog", 300}},
     {"prog"}, "dt"},
    {"keep going past a failure",
     ".SUFFIXES: .c .obj\n.c.obj:\n\tcc $<\nprog : fails.obj b.obj\n\tlink\n",
     {{"fails.c", 250}, {"b.c", 100}, {"fails.obj", 200}, {"b.obj", 200}, {"prog", 300}},
     {"prog"}, "dk"},
};

TEST_F(prefetchtest, TheWalkShowsAndAsksTheSameAndNothingAskedAhead) {
  for (const runcase& c : cases) {
    SCOPED_TRACE(c.what);
    const runview serial = runwith(c, false);
    const runview ahead = runwith(c, true);
    EXPECT_EQ(ahead.exited, serial.exited);
    EXPECT_EQ(ahead.status, serial.status);
    EXPECT_EQ(ahead.out, serial.out);
    EXPECT_EQ(ahead.err, serial.err);
    EXPECT_EQ(ahead.ran, serial.ran);
    EXPECT_EQ(ahead.locals, serial.locals);
    /// Every file the walk asks about before its first command was asked
    /// ahead, once; after a command the cache is dropped as always, and
    /// the walk asks again just what it asks without the answers ahead.
    EXPECT_TRUE(serial.ahead.empty());
    EXPECT_EQ(ahead.before, list{});
    const std::set<std::string> asked(ahead.ahead.begin(), ahead.ahead.end());
    EXPECT_EQ(asked.size(), ahead.ahead.size());
    for (const std::string& n : serial.before) EXPECT_EQ(asked.count(n), 1u) << n;
    EXPECT_EQ(ahead.after, serial.after);
  }
}

/// A null build of `n` objects through a suffix rule: its makefile.
std::string nullbuild(fakedisk& fs, int n) {
  std::string makefile = ".SUFFIXES: .c .obj\n.c.obj:\n\tcc $<\nprog :";
  for (int i = 0; i < n; ++i) {
    const std::string o = "src/f" + std::to_string(i);
    makefile += " " + o + ".obj";
    fs.create(o + ".c", 100);
    fs.create(o + ".obj", 200);
  }
  fs.create("prog", 300);
  return makefile + "\n\tlink\n";
}

TEST_F(prefetchtest, ALargeBuildIsAskedOnThePoolBeforeTheWalk) {
  read(nullbuild(fs, 3000));
  cachingdisk cache(fs);
  fresh->run.setdisk(&cache);
  const bool pool = host::poolsize() > 1;
  if (pool) fs.waitfortwoaskers();
  prefetchtimes(fresh->run, {"prog"});
  fs.beforeask = nullptr;
  const list ahead = fs.asked;
  const std::set<std::thread::id> threads(fs.askers.begin(), fs.askers.end());
  EXPECT_EQ(result("prog"), 1);
  fresh->run.setdisk(&fs);
  EXPECT_TRUE(ran.empty());
  EXPECT_EQ(ahead.size(), 6001u);  // prog, every object and every source, once
  EXPECT_EQ(std::set<std::string>(ahead.begin(), ahead.end()).size(), 6001u);
  EXPECT_EQ(fs.asked, ahead);  // the walk asked nothing more
  if (pool) {
    EXPECT_GT(threads.size(), 1u);
  }
}

TEST_F(prefetchtest, ASmallBuildAsksNothingAhead) {
  read(nullbuild(fs, 100));
  cachingdisk cache(fs);
  fresh->run.setdisk(&cache);
  prefetchtimes(fresh->run, {"prog"});
  EXPECT_TRUE(fs.asked.empty());
  EXPECT_EQ(result("prog"), 1);
  fresh->run.setdisk(&fs);
  EXPECT_EQ(fs.asked.size(), 201u);
  EXPECT_EQ(std::set<std::thread::id>(fs.askers.begin(), fs.askers.end()),
            std::set<std::thread::id>{std::this_thread::get_id()});
}

TEST_F(prefetchtest, AnInterruptStopsTheAskingAndTheWalkEndsTheRun) {
  read(nullbuild(fs, 3000));
  cachingdisk cache(fs);
  fresh->run.setdisk(&cache);
  interrupted = 1;
  prefetchtimes(fresh->run, {"prog"});
  EXPECT_TRUE(fs.asked.empty());
  outcome o = make("prog");
  fresh->run.setdisk(&fs);
  EXPECT_TRUE(o.exited);
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.err, "\nmk392: ***Interrupt.\n");
  EXPECT_TRUE(fs.asked.empty());
}

}  // namespace
