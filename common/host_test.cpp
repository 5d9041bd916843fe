/*
 * Checks the host layer against the real system: files, times, environment, pipes, directories,
 * terminals and memory hints. Most tests work in a fresh directory under /tmp and compare what a
 * host call reports with what plain POSIX or stream calls see. Output arguments often start with a
 * stale value, so that a call which forgets to set them is caught. Tests that change state of the
 * whole process, such as the current directory, the environment or descriptors 1 and 2, put it
 * back themselves, because the tests run in one process may follow one another.
 */
#include "host.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

/// A fresh directory for each test, removed afterwards.
class HostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the name it chose over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/host_test.XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
  }
  void TearDown() override {
    std::string cmd = "rm -rf '" + dir + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
  }
  std::string file(const char* name) const { return dir + "/" + name; }
  // A missing file and an empty one both give an empty string; a test that must tell them apart
  // asks for existence as well.
  static std::string contents(const std::string& name) {
    std::ifstream in(name);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  /// Gives the file the modification time `seconds` and `nanos`.
  static void settime(const std::string& name, std::int64_t seconds, long nanos) {
    // The first entry is the access time and the second the modification time; both get the same
    // value.
    const struct timespec ts[2] = {{seconds, nanos}, {seconds, nanos}};
    ASSERT_EQ(utimensat(AT_FDCWD, name.c_str(), ts, 0), 0) << name;
  }
  std::string dir;
};

TEST_F(HostTest, CreateexclusiveRefusesFilesAndLinks) {
  int err = -1;
  std::FILE* f = host::createexclusive(file("new"), err);
  ASSERT_NE(f, nullptr);
  std::fputs("x", f);
  EXPECT_EQ(std::fclose(f), 0);
  struct stat st;
  ASSERT_EQ(stat(file("new").c_str(), &st), 0);
  // Neither the group nor others may have any permission on the new file, whatever the umask is.
  EXPECT_EQ(st.st_mode & 077, 0u);

  EXPECT_EQ(host::createexclusive(file("new"), err), nullptr);
  EXPECT_EQ(err, EEXIST);
  EXPECT_EQ(contents(file("new")), "x");

  // The link dangles: a plain creating open would follow it and make `target`. The call has to
  // refuse the link and leave `target` unmade.
  ASSERT_EQ(symlink(file("target").c_str(), file("link").c_str()), 0);
  EXPECT_EQ(host::createexclusive(file("link"), err), nullptr);
  EXPECT_EQ(err, EEXIST);
  EXPECT_FALSE(host::exists(file("target")));

  ASSERT_EQ(mkdir(file("sub").c_str(), 0700), 0);
  EXPECT_EQ(host::createexclusive(file("sub"), err), nullptr);
  EXPECT_EQ(err, EEXIST);
}

TEST_F(HostTest, ReadfileGivesTheWholeFile) {
  // The stale text shows that a failed read empties the string instead of leaving old data in it.
  std::string data = "stale";
  int err = 0;
  EXPECT_FALSE(host::readfile(file("missing"), data, err));
  EXPECT_EQ(err, ENOENT);
  EXPECT_EQ(data, "");
  EXPECT_FALSE(host::readfile(dir, data, err));
  EXPECT_EQ(err, EISDIR);

  ASSERT_TRUE(host::createempty(file("empty")));
  EXPECT_TRUE(host::readfile(file("empty"), data, err));
  EXPECT_EQ(data, "");

  /// Bytes of every value, and more than one read's worth of them.
  std::string big;
  // As 7 is odd, i * 7 runs through all 256 byte values in each 256 steps, zero bytes and line
  // ends included.
  for (int i = 0; i < 300000; ++i) big.push_back(static_cast<char>(i * 7));
  // The stream is a temporary, closed at the end of this statement, so the data is in the file
  // before it is read back.
  std::ofstream(file("big"), std::ios::binary) << big;
  EXPECT_TRUE(host::readfile(file("big"), data, err));
  EXPECT_EQ(data, big);
}

TEST_F(HostTest, ReadregularReadsARegularFileAloneAndNeverWaits) {
  std::ofstream(file("plain")) << "a.obj: a.c\n";
  ASSERT_EQ(::symlink(file("plain").c_str(), file("link").c_str()), 0);
  ASSERT_EQ(::mkfifo(file("fifo").c_str(), 0600), 0);
  ASSERT_EQ(::symlink(file("fifo").c_str(), file("fifolink").c_str()), 0);
  ASSERT_EQ(::mkdir(file("dir").c_str(), 0700), 0);
  const struct {
    const char* name;
    host::regularread want;
    const char* data;
  } cases[] = {
      {"plain", host::regularread::done, "a.obj: a.c\n"},
      {"missing", host::regularread::missing, ""},
      {"link", host::regularread::other, ""},
      // A fifo with no writer would hold an open for reading for ever.
      {"fifo", host::regularread::other, ""},
      {"fifolink", host::regularread::other, ""},
      {"dir", host::regularread::other, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts with stale data, so the empty strings in the table also prove that a
    // refused name clears the result.
    std::string data = "stale";
    int err = 0;
    EXPECT_EQ(host::readregular(file(c.name), data, err), c.want);
    EXPECT_EQ(data, c.data);
  }
  std::string data;
  int err = 0;
  EXPECT_EQ(host::readregular("/dev/null", data, err), host::regularread::other);
  // The text is 11 bytes long with its line end: a limit of 11 still admits it, and 10 in the next
  // call is one too few and leaves no partial data.
  EXPECT_EQ(host::readregular(file("plain"), data, err, 11), host::regularread::done);
  EXPECT_EQ(host::readregular(file("plain"), data, err, 10), host::regularread::toolarge);
  EXPECT_EQ(data, "");
  ASSERT_EQ(::chmod(file("plain").c_str(), 0), 0);
  // The superuser may read a file of mode 0, so the refusal can be expected only of other users.
  if (::geteuid() != 0) {
    EXPECT_EQ(host::readregular(file("plain"), data, err), host::regularread::failed);
    EXPECT_EQ(err, EACCES);
  }
  // Whatever it is, the name goes; a link goes, not what it names.
  for (const char* name : {"link", "fifolink", "fifo", "dir", "plain"}) {
    SCOPED_TRACE(name);
    // The links come before the things they name: `fifo` and `plain` can be removed later in the
    // loop only if removing their links left them in place.
    EXPECT_TRUE(host::removeentry(file(name)));
    struct stat st;
    EXPECT_NE(::lstat(file(name).c_str(), &st), 0);
  }
  EXPECT_FALSE(host::removeentry(file("plain")));
  EXPECT_EQ(errno, ENOENT);
}

TEST_F(HostTest, ReplacefileSwapsInTheNewFile) {
  std::ofstream(file("state")) << "old";
  int err = 0;
  // The new contents are built under a second name in the same directory, since a rename cannot
  // cross file systems.
  std::FILE* f = host::createexclusive(file("state.0"), err);
  ASSERT_NE(f, nullptr);
  std::fputs("new", f);
  EXPECT_TRUE(host::syncfile(f));
  EXPECT_EQ(std::fclose(f), 0);
  // Until the rename, a reader of `state` still finds the old contents, although the new file is
  // complete.
  EXPECT_EQ(contents(file("state")), "old");
  EXPECT_TRUE(host::replacefile(file("state.0"), file("state")));
  EXPECT_EQ(contents(file("state")), "new");
  EXPECT_FALSE(host::exists(file("state.0")));
  // The source is gone after the first call. The second must fail without harming the file that is
  // in place.
  EXPECT_FALSE(host::replacefile(file("state.0"), file("state")));
  EXPECT_EQ(errno, ENOENT);
  EXPECT_EQ(contents(file("state")), "new");
}

TEST_F(HostTest, FileTimesAndStatus) {
  const std::string f = file("f");
  EXPECT_EQ(host::mtime(f), host::NOTIME);
  EXPECT_FALSE(host::exists(f));
  // Touching a missing file fails and does not create it, unlike the shell command of that name.
  EXPECT_FALSE(host::touch(f));
  EXPECT_FALSE(host::exists(f));

  ASSERT_TRUE(host::createempty(f));
  EXPECT_TRUE(host::exists(f));
  EXPECT_FALSE(host::isdirectory(f));
  EXPECT_TRUE(host::isdirectory(dir));
  settime(f, 1000000, 123456789);
  EXPECT_EQ(host::mtime(f), 1000000 * host::onesecond + 123456789);

  /// The file system's clock may be a tick behind the fine one.
  const host::filetime_t before = host::now();
  EXPECT_TRUE(host::touch(f));
  const host::filetime_t after = host::now();
  // One twentieth of a second, 50 ms, is allowed for a file system stamp that lags behind the
  // clock read just before.
  EXPECT_GE(host::mtime(f), before - host::onesecond / 20);
  EXPECT_LE(host::mtime(f), after);

  EXPECT_TRUE(host::remove(f));
  EXPECT_FALSE(host::remove(f));
  EXPECT_EQ(host::mtime(f), host::NOTIME);
}

TEST_F(HostTest, FileTimesKeepNanosecondsAndGoPast2038) {
  const std::string a = file("a"), b = file("b");
  ASSERT_TRUE(host::createempty(a));
  ASSERT_TRUE(host::createempty(b));
  const struct {
    std::int64_t seconds;
    long nanos;
  } before[] = {
      {1799000999, 100000000},  // an edit 0.3 s after it in the next line
      {0x7fffffff, 999999999},  // the last second of 32 bits, then past it
      {4102444800, 0},          // 2100
      {-5, 500000000},          // before 1970
  }, later[] = {
      {1799000999, 400000000},
      {0x80000000, 0},
      {4102444800, 1},
      {-5, 500000001},
  };
  // The first pair lies 0.3 s apart and the others a single nanosecond, so any rounding would make
  // the two times of a pair equal. Nanoseconds count forward before 1970 too: -5 s and 500000000
  // ns is -4.5 s, or -4500000000.
  for (std::size_t i = 0; i < std::size(before); ++i) {
    SCOPED_TRACE(i);
    settime(a, before[i].seconds, before[i].nanos);
    settime(b, later[i].seconds, later[i].nanos);
    EXPECT_EQ(host::mtime(a), before[i].seconds * host::onesecond + before[i].nanos);
    EXPECT_EQ(host::mtime(b), later[i].seconds * host::onesecond + later[i].nanos);
    EXPECT_LT(host::mtime(a), host::mtime(b));
    // Even a time before 1970 must stay above the value that stands for a missing file.
    EXPECT_GT(host::mtime(a), host::NOTIME);
  }
}

TEST(HostTimeTest, TimesOutsideTheRangeStayInsideIt) {
  // 9300000000 s would be 9.3e18 ns, more than the 9.22e18 a signed 64-bit number holds, so the
  // result stops at the last time. The next line still fits and must come through exactly.
  EXPECT_EQ(host::filetimeof(9300000000, 0), host::LASTTIME);
  EXPECT_EQ(host::filetimeof(9223372035, 999999999), 9223372035999999999);
  EXPECT_EQ(host::filetimeof(INT64_MAX, 999999999), host::LASTTIME);
  // Too early a time stops one above NOTIME, so that an existing file is never taken for a missing
  // one.
  EXPECT_EQ(host::filetimeof(-9300000000, 0), host::NOTIME + 1);
  EXPECT_EQ(host::filetimeof(INT64_MIN, 0), host::NOTIME + 1);
  // One second before 1970 plus 999999999 ns is -1 ns: an ordinary negative time, not an error
  // value.
  EXPECT_EQ(host::filetimeof(-1, 999999999), -1);
}

TEST_F(HostTest, EnvironmentReachesChildren) {
  ASSERT_TRUE(host::setenv("HOST392_TEST", "a b"));
  std::string v;
  ASSERT_TRUE(host::getenv("HOST392_TEST", v));
  EXPECT_EQ(v, "a b");
  // The shell compares the value itself, and its exit status 0 shows that the child received it
  // with the space intact.
  EXPECT_EQ(host::runshell("test \"$HOST392_TEST\" = 'a b'").status, 0);
  // The name ends at the first '='; the second one belongs to the value.
  ASSERT_TRUE(host::putenv("HOST392_TEST=c=d"));
  ASSERT_TRUE(host::getenv("HOST392_TEST", v));
  EXPECT_EQ(v, "c=d");
  host::unsetenv("HOST392_TEST");
  EXPECT_FALSE(host::getenv("HOST392_TEST", v));
  // The expansion gives "set" even for a variable that is empty, so this passes only if the
  // variable is really gone from the child's environment.
  EXPECT_EQ(host::runshell("test -z \"${HOST392_TEST+set}\"").status, 0);

  // A name may be neither empty nor contain '=', and an entry for putenv needs its '='.
  EXPECT_FALSE(host::setenv("", "x"));
  EXPECT_FALSE(host::setenv("A=B", "x"));
  EXPECT_FALSE(host::putenv("HOST392_NOVALUE"));

  /// Every entry, as NAME=VALUE.
  ASSERT_TRUE(host::setenv("HOST392_TEST", "e f"));
  const std::vector<std::string> entries = host::environment();
  EXPECT_EQ(std::count(entries.begin(), entries.end(), "HOST392_TEST=e f"), 1);
  host::unsetenv("HOST392_TEST");
  const std::vector<std::string> after = host::environment();
  // Exactly one entry has gone, so removing the variable left neither a duplicate nor a gap in the
  // list.
  EXPECT_EQ(after.size() + 1, entries.size());
}

/// A pipe is read without waiting: what is there, nothing (-1) while a
/// writer is left, and 0 once every writer has gone.
TEST_F(HostTest, PipeIsReadWithoutWaiting) {
  int r = -1, w = -1;
  ASSERT_TRUE(host::openpipe(r, w));
  EXPECT_NE(::fcntl(r, F_GETFD) & FD_CLOEXEC, 0);
  // Both ends close on exec: a program started meanwhile would otherwise keep the write end open,
  // and the reader would never see the end.
  EXPECT_NE(::fcntl(w, F_GETFD) & FD_CLOEXEC, 0);
  // The leading x shows that reading appends to the string and does not replace it.
  std::string got = "x";
  EXPECT_EQ(host::readnow(r, got), -1);
  ASSERT_TRUE(host::appendto(w, "ab"));
  ASSERT_TRUE(host::appendto(w, "cd"));
  // Two writes come back as one run of 4 bytes, because a pipe keeps no boundaries between them.
  EXPECT_EQ(host::readnow(r, got), 4);
  EXPECT_EQ(got, "xabcd");
  EXPECT_EQ(host::readnow(r, got), -1);
  ASSERT_TRUE(host::appendto(w, "e"));
  // The writer goes while a byte is still in the pipe: that byte is delivered first, and only the
  // next read reports the end with 0.
  host::closefile(w);
  EXPECT_EQ(host::readnow(r, got), 1);
  EXPECT_EQ(host::readnow(r, got), 0);
  EXPECT_EQ(got, "xabcde");
  host::closefile(r);
}

TEST_F(HostTest, CurrentDirectory) {
  const std::string start = host::getcwd();
  ASSERT_FALSE(start.empty());
  ASSERT_TRUE(host::chdir(dir));
  // The current directory is reported without links, so the expected name is resolved too, in case
  // /tmp is itself a link. realpath allocates the string, which is why it is freed here.
  char* real = realpath(dir.c_str(), nullptr);
  EXPECT_EQ(host::getcwd(), real);
  std::free(real);
  EXPECT_FALSE(host::chdir(file("missing")));
  // Later tests share this process, and the directory left here is about to be removed.
  ASSERT_TRUE(host::chdir(start));
}

TEST_F(HostTest, JoinstderrSendsErrorsToOutput) {
  // Text still buffered would otherwise be written after the switch and land in the test's files.
  std::fflush(stdout);
  std::fflush(stderr);
  int saved1 = dup(1), saved2 = dup(2);
  std::FILE* out = std::fopen(file("out").c_str(), "w");
  std::FILE* err = std::fopen(file("err").c_str(), "w");
  dup2(fileno(out), 1);
  dup2(fileno(err), 2);
  host::joinstderr();
  // Plain writes go straight to the descriptors, with no stdio buffer to change their order. `out`
  // was not opened for appending, so "two" follows "one" only if both descriptors share one file
  // offset.
  ssize_t n = write(1, "one\n", 4);
  n += write(2, "two\n", 4);
  EXPECT_EQ(n, 8);
  dup2(saved1, 1);
  dup2(saved2, 2);
  close(saved1);
  close(saved2);
  std::fclose(out);
  std::fclose(err);
  EXPECT_EQ(contents(file("out")), "one\ntwo\n");
  EXPECT_EQ(contents(file("err")), "");
}

TEST_F(HostTest, TerminalAndItsWidth) {
  // O_NOCTTY keeps the new terminal from becoming the controlling terminal of the test process.
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  int terminal = open(ptsname(master), O_RDWR | O_NOCTTY);
  ASSERT_GE(terminal, 0);
  struct winsize ws {};
  // Width and height differ, so a call that returned the rows would give 5 and fail.
  ws.ws_col = 37;
  ws.ws_row = 5;
  ASSERT_EQ(ioctl(terminal, TIOCSWINSZ, &ws), 0);
  EXPECT_TRUE(host::isterminal(terminal));
  EXPECT_EQ(host::terminalcolumns(terminal), 37);
  close(terminal);
  close(master);

  /// A file is no terminal and has no width.
  int fd = open(file("plain").c_str(), O_RDWR | O_CREAT, 0600);
  ASSERT_GE(fd, 0);
  EXPECT_FALSE(host::isterminal(fd));
  EXPECT_EQ(host::terminalcolumns(fd), 0);
  close(fd);
}

TEST_F(HostTest, CopyoutGivesTheLastByte) {
  int fd = host::anonymousfile(dir);
  ASSERT_GE(fd, 0);
  std::FILE* out = std::fopen(file("out").c_str(), "w");
  ASSERT_NE(out, nullptr);
  // With nothing to copy there is no last byte, and the result is -1.
  EXPECT_EQ(host::copyout(fd, out), -1);
  ASSERT_TRUE(host::appendto(fd, "no end\xff"));
  // The byte 0xff must come back as 255. Held in a signed char it would turn into -1 and look like
  // an empty file.
  EXPECT_EQ(host::copyout(fd, out), 0xff);
  // Without emptying, the second copy could repeat the first text; the contents checked at the end
  // hold each text once.
  host::emptyfile(fd);
  ASSERT_TRUE(host::appendto(fd, "line\n"));
  EXPECT_EQ(host::copyout(fd, out), '\n');
  std::fclose(out);
  host::closefile(fd);
  EXPECT_EQ(contents(file("out")), "no end\xffline\n");
}

TEST_F(HostTest, OpenappendWritesAtTheEndWhoeverWroteLast) {
  // Each opening has an offset of its own. Without append mode, "two" would be written at offset
  // 0, over "one".
  int a = host::openappend(file("log"));
  int b = host::openappend(file("log"));
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  ASSERT_TRUE(host::appendto(a, "one\n"));
  ASSERT_TRUE(host::appendto(b, "two\n"));
  ASSERT_TRUE(host::appendto(a, "three\n"));
  host::closefile(a);
  host::closefile(b);
  EXPECT_EQ(contents(file("log")), "one\ntwo\nthree\n");
  // Only the file is created when missing, not the directory it should be in.
  EXPECT_EQ(host::openappend(file("none/log")), -1);
}

TEST(HostClockTest, NowmsAgreesWithNow) {
  // Milliseconds start at 1000, a value out of range, so the check below fails if the call leaves
  // them unset.
  std::uint32_t s = 0, ms = 1000;
  const host::filetime_t before = host::now();
  host::nowms(s, ms);
  const host::filetime_t after = host::now();
  EXPECT_LT(ms, 1000u);
  const host::filetime_t then = static_cast<host::filetime_t>(s) * host::onesecond + ms * 1000000;
  // Cutting to whole milliseconds can put `then` just under `before`: 5.0009 s becomes 5.000 s.
  // One millisecond, 1000000 ns, makes up for that.
  EXPECT_GE(then + 1000000, before);
  EXPECT_LE(then, after);
  EXPECT_GT(after, 1700000000 * host::onesecond);
}

}  // namespace

/// The hint of large pages changes no byte, inside the range or around it,
/// for a range of any size and place, and the memory is written as before.
TEST(HostMemory, LargePagesKeepEveryByte) {
  std::vector<std::uint64_t> table(9u << 17);  // 9 MB
  // The multiplier is odd, so every index gets a different value and a moved or repeated block
  // would show.
  for (std::size_t i = 0; i < table.size(); ++i) table[i] = i * 0x9e3779b97f4a7c15ull;
  const std::size_t bytes = table.size() * sizeof table[0];
  host::largepages(table.data(), bytes);
  // This range starts off any page boundary, and the next is smaller than a page and starts 24
  // bytes in. The call has to cope with ranges that hold no whole large page.
  host::largepages(reinterpret_cast<char*>(table.data()) + 4097, bytes / 2);
  host::largepages(table.data() + 3, 100);
  host::largepages(nullptr, 0);
  // A null start with a size is passed as well: it must do no harm.
  host::largepages(nullptr, bytes);
  for (std::size_t i = 0; i < table.size(); ++i)
    ASSERT_EQ(table[i], i * 0x9e3779b97f4a7c15ull) << i;
  std::vector<std::uint64_t> later;
  later.reserve(table.size());
  // The memory is reserved but holds no elements yet; sizeof does not evaluate its operand, so
  // later[0] is never read. The elements pushed next fit the reserve and land in the very memory
  // that was hinted.
  host::largepages(later.data(), later.capacity() * sizeof later[0]);
  for (std::size_t i = 0; i < table.size(); ++i) later.push_back(~table[i]);
  for (std::size_t i = 0; i < table.size(); ++i) ASSERT_EQ(later[i], ~table[i]) << i;
}
