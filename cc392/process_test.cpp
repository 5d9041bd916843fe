/*
 * Checks the life of the driver's temporary files, the search path of phase programs and the
 * reading of a child's status. Each test runs with TMPDIR pointing at a new directory, so "the
 * directory is empty" proves that nothing was left behind. A drv_file goes from tmp_name (a name
 * only) to tmp_claim or tmp_create (the driver's own file) to file_remove or cleanup, with
 * `present` deciding what may be deleted. Phases are replaced by callbacks that return a prepared
 * childstatus, so no real program is started.
 */
#include "process.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "driver_testing.h"

namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

/// A private TMPDIR for each test.
class system_test : public drv_fixture {
 protected:
  void SetUp() override {
    /// Unique per process: the cases of this suite run in parallel.
    std::string tmpl = (fs::path(::testing::TempDir()) / "process_test.XXXXXX").string();
    // mkdtemp writes the final name over the X's in place, so `tmpl` holds the directory only
    // after this call.
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    // Read before TMPDIR is replaced; the flag lets TearDown tell an unset variable from an empty
    // one.
    had_tmpdir_ = host::getenv("TMPDIR", old_tmpdir_);
    host::setenv("TMPDIR", dir_.string());
  }
  void TearDown() override {
    if (had_tmpdir_) host::setenv("TMPDIR", old_tmpdir_);
    else host::unsetenv("TMPDIR");
    host::unsetenv("CC392BIN_S_SYSTEM_TEST");
    fs::remove_all(dir_);
  }
  fs::path dir_;
  bool had_tmpdir_ = false;
  std::string old_tmpdir_;
};

TEST_F(system_test, temporary_names_are_made_in_tmpdir_and_files_when_claimed) {
  drv_file fa, fb;
  tmp_name(fa);
  tmp_name(fb);
  std::string a = fa.name, b = fb.name;
  EXPECT_TRUE(fa.set && !fa.present);
  EXPECT_NE(a, b);
  EXPECT_EQ(fs::path(a).parent_path(), dir_);
  EXPECT_EQ(fs::path(a).filename().string().substr(0, 2), "cc");
  EXPECT_EQ(fs::path(a).extension(), ".tmp");
  EXPECT_TRUE(fs::is_empty(dir_)) << "a name alone makes no file";
  tmp_claim(fa);
  EXPECT_TRUE(fa.present);
  EXPECT_EQ(fa.name, a);
  EXPECT_TRUE(fs::exists(a));
  EXPECT_FALSE(fs::exists(b));
}

TEST_F(system_test, a_missing_tmpdir_fails_only_when_a_file_is_needed) {
  host::setenv("TMPDIR", (dir_ / "none").string());
  drv_file f;
  // Only composes a name, so the missing directory goes unnoticed until tmp_claim tries to create
  // the file and ends through fatal with status 2.
  tmp_name(f);
  EXPECT_EQ(fs::path(f.name).parent_path(), dir_ / "none");
  ::testing::internal::CaptureStderr();
  int status = 0;
  try {
    tmp_claim(f);
  } catch (const progexit& e) {
    status = e.status;
  }
  EXPECT_EQ(status, 2);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "cc392: cannot create \"" + f.name + "\"\n");
}

TEST_F(system_test, a_planted_file_is_never_written) {
  fs::path planted = dir_ / "planted.tmp";
  std::ofstream(planted) << "theirs";
  drv_file f;
  // Leaves `present` at 0, so tmp_create must create the file exclusively. That fails because the
  // name is taken, and a new name is made; with `present` at 1 it would open the planted file for
  // writing.
  drv_file_set(f, planted.string());
  std::FILE* s = tmp_create(f);
  std::fputs("ours", s);
  std::fclose(s);
  EXPECT_NE(f.name, planted.string()) << "a new name was made";
  EXPECT_EQ(slurp(planted), "theirs");
  EXPECT_EQ(slurp(f.name), "ours");
  EXPECT_TRUE(f.present);
}

TEST_F(system_test, a_planted_link_is_never_followed) {
  fs::path target = dir_ / "target";
  std::ofstream(target) << "theirs";
  fs::path link = dir_ / "link.tmp";
  fs::create_symlink(target, link);
  drv_file f;
  drv_file_set(f, link.string());
  // Exclusive creation counts the link itself as a taken name, so the target is neither opened nor
  // emptied.
  tmp_claim(f);
  EXPECT_NE(f.name, link.string());
  EXPECT_EQ(slurp(target), "theirs");
}

TEST_F(system_test, a_removed_file_is_made_again_under_its_name) {
  drv_file f;
  tmp_name(f);
  std::string name = f.name;
  // Clears only `present`; name and `set` stay, so the claim below creates the file under the same
  // name.
  file_remove(f);
  EXPECT_FALSE(fs::exists(name));
  tmp_claim(f);
  EXPECT_EQ(f.name, name);
  EXPECT_TRUE(fs::exists(name));
}

TEST_F(system_test, prog_path_joins_the_directory) {
  const char* var = "CC392BIN_S_SYSTEM_TEST";
  EXPECT_EQ(prog_path(var, "c392"), "c392");
  // A colon counts as a separator, so "d:" gives "d:c392" without a backslash. Blanks around the
  // value are dropped, and a value of blanks alone counts as unset, which leaves the bare name.
  const std::pair<const char*, const char*> cases[] = {
      {"/opt/bin", "/opt/bin/c392"}, {"/opt/bin/", "/opt/bin/c392"},
      {"d:", "d:c392"},              {"d:\\bin\\", "d:\\bin\\c392"},
      {" \t/x\t ", "/x/c392"},       {" \t ", "c392"},
  };
  for (auto [value, path] : cases) {
    host::setenv(var, value);
    EXPECT_EQ(prog_path(var, "c392"), path) << value;
  }
}

struct status_case {
  host::childstatus child;
  int status;  ///< returned, or the status of the way out
  // True when run_program must leave by throwing progexit instead of returning.
  bool ends;
  const char* message;
};

// Status 7 is returned as it is, and signal 15 gives 128 + 15 = 143. A plain status 3 and an
// interrupt both end the run with 3, so the 130 of the interrupted child is never returned. A
// child that did not start is fatal with 2.
TEST_F(system_test, run_program_reads_the_child_status) {
  host::childstatus exited7;
  exited7.started = true;
  exited7.status = 7;
  host::childstatus three = exited7;
  three.status = 3;
  host::childstatus interrupted = exited7;
  interrupted.status = 130;
  interrupted.signal = 2;
  interrupted.bysigint = true;
  host::childstatus terminated = exited7;
  terminated.status = 143;
  terminated.signal = 15;
  host::childstatus missing;
  missing.err = 2;
  const status_case cases[] = {
      {exited7, 7, false, ""},
      {terminated, 143, false, ""},
      {three, 3, true, ""},
      {interrupted, 3, true, ""},
      {missing, 2, true, "cc392: cannot execute \"nope\"\n"},
  };
  for (const status_case& c : cases) {
    auto start = [&](const std::vector<std::string>&) { return c.child; };
    ::testing::internal::CaptureStderr();
    // Outside 0..255, so it cannot be mistaken for a returned status.
    int got = -1;
    bool ended = false;
    try {
      got = run_program(start, {"nope"});
    } catch (const progexit& e) {
      got = e.status;
      ended = true;
    }
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.message);
    EXPECT_EQ(got, c.status);
    EXPECT_EQ(ended, c.ends);
  }
}

// tmp_args has a name but no file, so cleanup passes over it. The object needs only `set`, not
// `present`, because a phase writes it and not the driver.
TEST_F(system_test, cleanup_removes_the_temporary_files) {
  run_files& files = run().files;
  tmp_name(files.tmp_out);
  tmp_name(files.tmp_args);
  tmp_name(files.tmp_fmt);
  tmp_claim(files.tmp_out);
  tmp_claim(files.tmp_fmt);
  drv_file_set(files.lone_obj, (dir_ / "main.obj").string());
  std::ofstream(dir_ / "main.obj") << "obj";
  EXPECT_FALSE(fs::is_empty(dir_));
  cleanup(files);
  EXPECT_TRUE(fs::is_empty(dir_));
}

TEST_F(system_test, a_fatal_end_of_a_run_removes_its_files) {
  // The assembler's object stands for the lone source's, which the run
  // removes; the linker cannot be started.
  for (const char* var : {"CC392OPT", "CC392BIN", "MK392_DEPFILE"}) host::unsetenv(var);
  fs::path before = fs::current_path();
  // The driver is given relative names, so main.c and main.obj must land in the directory checked
  // at the end. The working directory belongs to the whole process and is put back before the
  // checks.
  fs::current_path(dir_);
  std::ofstream("main.c") << "int x;\n";
  int started = 0;
  auto start = [&](const std::vector<std::string>& vector) {
    host::childstatus child;
    child.started = vector[0] != "l392";
    if (vector[0] == "a392") std::ofstream("main.obj") << "obj";
    if (child.started) ++started;
    return child;
  };
  const char* words[] = {"cc392", "main.c"};
  ::testing::internal::CaptureStderr();
  int status = drv_main(2, words, start);
  std::string err = ::testing::internal::GetCapturedStderr();
  // The source belongs to the test, so it must go before the directory can count as empty.
  fs::remove("main.c");
  fs::current_path(before);
  EXPECT_EQ(status, 2);
  EXPECT_NE(err.find("cc392: cannot execute \"l392\"\n"), std::string::npos) << err;
  EXPECT_EQ(started, 2);
  EXPECT_TRUE(fs::is_empty(dir_)) << "no temporary file and no object are left";
}

TEST_F(system_test, a_name_the_driver_let_go_is_not_removed) {
  // Another program may take a temporary name once the driver removed its
  // file; neither a later removal nor the way out may delete that file.
  drv_file& tmp_out = run().files.tmp_out;
  tmp_name(tmp_out);
  tmp_claim(tmp_out);
  file_remove(tmp_out);
  // Takes the freed name without the driver's knowledge. `present` is already 0, so neither the
  // second file_remove nor cleanup may touch the file, although `set` is still 1.
  std::ofstream(tmp_out.name) << "theirs";
  file_remove(tmp_out);
  EXPECT_EQ(slurp(tmp_out.name), "theirs");
  cleanup(run().files);
  EXPECT_EQ(slurp(tmp_out.name), "theirs");
}

}  // namespace
