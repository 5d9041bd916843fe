/*
 * Runs the dependency report over small source trees in a temporary directory and compares its
 * text, or the file it appends, with the expected lines. A test first makes its files, then calls
 * dep_start, then records the steps in build order, since a later step looks up what an earlier
 * one made. The fixture changes the working directory and MK392_DEPFILE for the whole process, so
 * two of these tests cannot share a process at the same time.
 */
#include "dep_report.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "host.h"

namespace {

namespace fs = std::filesystem;

/// A report of a run in a directory of its own; the test works in it.
class dep_test : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::path(::testing::TempDir()) / "dep_report_test.XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    before_ = fs::current_path();
    fs::current_path(dir_);
    host::setenv("MK392_DEPFILE", (dir_ / "deps").string());
  }
  void TearDown() override {
    host::unsetenv("MK392_DEPFILE");
    // The directory must be left before it is deleted, or the next test would start from a working
    // directory that is gone.
    fs::current_path(before_);
    fs::remove_all(dir_);
  }
  static void touch(const std::string& name, const std::string& text = "") {
    std::ofstream(name, std::ios::binary) << text;
  }
  std::string report() const {
    std::ifstream in(dir_ / "deps", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  fs::path dir_, before_;
  dep_report dep;
  liststore nodes;
  strlist copts;  ///< the compiler's options, for its -I directories
};

TEST_F(dep_test, own_files_stand_for_what_they_were_made_from) {
  touch("main.c", "#include \"board.h\"\n");
  touch("board.h");
  touch("led.obj");
  touch("cmd.ili");
  dep_start(dep, true);
  // One source linked and located: its object and the linked object are
  // the run's own files.
  dep_source(dep, copts, "main.obj", "main.c", false);
  // The library is not in the tree, so the expected line lacks it; cc1.tmp is not there either,
  // but it stands for its own inputs.
  dep_made(dep, "cc1.tmp", {"main.obj", "led.obj", "np\\c392s.lib", "cmd.ili"}, false);
  // led.obj arrives twice, through cc1.tmp and directly, yet is expected once.
  dep_made(dep, "out\\p.out", {"cc1.tmp", "led.obj"}, true);
  EXPECT_EQ(dep_text(dep), "out/p.out: main.c board.h led.obj cmd.ili\n");
}

TEST_F(dep_test, kept_objects_get_lines_of_their_own) {
  touch("a.c");
  touch("b.src", "$INCLUDE(defs.inc)\n");
  touch("defs.inc");
  dep_start(dep, true);
  dep_source(dep, copts, "a.obj", "a.c", true);
  dep_source(dep, copts, "b.obj", "b.src", true);
  // The objects must exist before the link step is recorded, because missing inputs are left out
  // of its line.
  touch("a.obj");
  touch("b.obj");
  dep_made(dep, "a b.lno", {"a.obj", "b.obj"}, true);
  EXPECT_EQ(dep_text(dep),
            "a.obj: a.c\n"
            "b.obj: b.src defs.inc\n"
            "a\\ b.lno: a.obj b.obj\n");
  dep_write(dep);
  dep_write(dep);
  EXPECT_EQ(report(), dep_text(dep) + dep_text(dep)) << "the report is appended";
}

TEST_F(dep_test, places_looked_at_in_vain_are_reported_absent) {
  fs::create_directories("src");
  fs::create_directories("inc");
  fs::create_directories("lib");
  touch("src/a.c", "#include \"board.h\"\n#include <none.h>\n");
  touch("src/b.c", "#include \"board.h\"\n");
  touch("src/c.c", "#include \"board.h\"\n");
  touch("inc/board.h");
  touch("b.obj");
  dep_start(dep, true);
  list_add(nodes, copts, "-Ilib");
  list_add(nodes, copts, "-Iinc");
  // a.obj and b.obj stay; c.obj is the run's own, linked into p.out: its
  // places count for p.out. Each place is named once.
  dep_source(dep, copts, "a.obj", "src/a.c", true);
  dep_source(dep, copts, "b.obj", "src/b.c", true);
  dep_source(dep, copts, "c.obj", "src/c.c", false);
  dep_made(dep, "p.out", {"c.obj", "b.obj"}, true);
  // The quoted board.h is looked for beside its source, then in lib and inc; the bracketed none.h
  // skips src, so it leaves two absent places.
  EXPECT_EQ(dep_text(dep),
            "a.obj: src/a.c inc/board.h\n"
            "b.obj: src/b.c inc/board.h\n"
            "p.out: src/c.c inc/board.h b.obj\n"
            ".ABSENT: src/board.h lib/board.h lib/none.h inc/none.h\n");
}

TEST_F(dep_test, nothing_without_the_variable_or_when_phases_do_not_run) {
  touch("a.c");
  dep_start(dep, false);
  dep_source(dep, copts, "a.obj", "a.c", true);
  EXPECT_EQ(dep_text(dep), "");
  host::unsetenv("MK392_DEPFILE");
  dep_start(dep, true);
  dep_source(dep, copts, "a.obj", "a.c", true);
  dep_write(dep);
  EXPECT_EQ(dep_text(dep), "");
  EXPECT_FALSE(fs::exists(dir_ / "deps"));
}

TEST_F(dep_test, a_report_that_cannot_be_written_is_a_warning) {
  touch("a.c");
  // The directory none does not exist, so opening the file for append fails.
  host::setenv("MK392_DEPFILE", "none/deps");
  dep_start(dep, true);
  dep_source(dep, copts, "a.obj", "a.c", true);
  ::testing::internal::CaptureStderr();
  dep_write(dep);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "cc392: cannot append to \"none/deps\" (warning)\n");
}

}  // namespace
