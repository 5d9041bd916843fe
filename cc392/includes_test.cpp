/*
 * Checks the scan for include lines at two levels: include_lines on bare text through a table, and
 * include_files on real trees of files in a temporary directory. The fixture writes a tree, scans
 * it from one source and cuts the directory's name off the results, so that expectations stay
 * short. Its cache lives as long as one test: a second scan sees what the first one read, which
 * some tests rely on and the table of absent places has to undo. The order of names is checked
 * throughout, as the walk goes depth first and reports files as it reaches them.
 */
#include "includes.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "driver_testing.h"

namespace {

namespace fs = std::filesystem;
using words = std::vector<std::string>;

/// The names `text` gives, angled ones written <name>.
words names(const std::string& text, include_lang lang) {
  words out;
  // Wrapping angled names lets one list of words check both the name and the `angled` flag.
  for (const include_line& l : include_lines(text, lang))
    out.push_back(l.angled ? "<" + l.name + ">" : l.name);
  return out;
}

struct line_case {
  const char* text;
  include_lang lang;
  words expected;
};

// gtest finds this by the type of its argument. Without it the struct would be printed as raw
// bytes, pointers included, which differ from run to run.
void PrintTo(const line_case& c, std::ostream* out) { *out << ::testing::PrintToString(c.text); }

class include_lines_test : public ::testing::TestWithParam<line_case> {};

TEST_P(include_lines_test, lines_that_name_files) {
  const line_case& c = GetParam();
  EXPECT_EQ(names(c.text, c.lang), c.expected) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    table, include_lines_test,
    ::testing::Values(
        line_case{"#include \"a.h\"\n#include <b.h>\n", include_lang::c, {"a.h", "<b.h>"}},
        line_case{"  #  include\t\"a.h\"  /* x */\r\n#include\"b.h\"", include_lang::c,
                  {"a.h", "b.h"}},
        // Every line counts, also in a false branch or a comment.
        line_case{"#if 0\n#include \"off.h\"\n#endif\n/*\n#include <c.h>\n*/\n",
                  include_lang::c, {"off.h", "<c.h>"}},
        // Only a line that begins with "#" is a directive; a macro name
        // cannot be followed; empty and unterminated names are none.
        line_case{"int x; #include \"no.h\"\n#include HDR\n#include \"\"\n"
                  "#include \"open\n#includes \"x.h\"\n#include_next <n.h>\n#define include\n",
                  include_lang::c, {}},
        line_case{"#include \"sub\\dir\\x.h\"\n", include_lang::c, {"sub/dir/x.h"}},
        // C lines mean nothing in an assembler source, and the reverse.
        line_case{"#include \"a.h\"\n", include_lang::assembler, {}},
        line_case{"$INCLUDE(a.inc)\n", include_lang::c, {}},
        line_case{"$INCLUDE(a.inc)\n$include (b.inc)\n  $Include( 'c.inc' )\n$IC(d.inc)\n",
                  include_lang::assembler, {"a.inc", "b.inc", "c.inc", "d.inc"}},
        // Several controls on one line; a comment ends them.
        line_case{"$NOLIST INCLUDE(e.inc) LIST PAGELENGTH(60) IC(\"f.inc\")\n"
                  "$TITLE('a;b (c)') INCLUDE(g.inc) ; INCLUDE(no.inc)\n",
                  include_lang::assembler, {"e.inc", "f.inc", "g.inc"}},
        line_case{"; $INCLUDE(no.inc)\n\tMOV R0, #1 ; INCLUDE(no.inc)\n"
                  "INCLUDE(no.inc)\n$INCLUDEX(no.inc)\n$INCLUDE\n$INCLUDE(no.inc\n$INCLUDE()\n",
                  include_lang::assembler, {}},
        line_case{"$INCLUDE(..\\common\\defs.inc)\n", include_lang::assembler,
                  {"../common/defs.inc"}}),
    [](const ::testing::TestParamInfo<line_case>& info) {
      // gtest wants a name that is unique within the suite, so the index is handed over along with
      // the text.
      return case_name(info.index, info.param.text);
    });

/// A tree of files in a directory of its own; names are given relative to
/// it and come back so.
class include_files_test : public ::testing::Test {
 protected:
  // mkdtemp writes the final name over the X's in place, so it needs a string that can be changed.
  // The "/" at the end lets the other methods put a relative name directly behind root_ and cut it
  // off again by length.
  void SetUp() override {
    std::string tmpl = (fs::path(::testing::TempDir()) / "includes_test.XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    root_ = tmpl + "/";
  }
  void TearDown() override { fs::remove_all(root_); }

  // Adds to the tree or overwrites; files of an earlier call stay. Parent directories are made as
  // needed, so "d.h/keep" makes d.h a directory. The stream is a temporary and closes at the end
  // of its statement, so the text is on disk before a scan.
  void files(const std::map<std::string, std::string>& tree) {
    for (const auto& [name, text] : tree) {
      fs::create_directories(fs::path(root_ + name).parent_path());
      std::ofstream(root_ + name, std::ios::binary) << text;
    }
  }

  // Goes through cache_, so a file already read in this test keeps its first contents, and one
  // noted as missing stays missing. The whole result is kept in last_ for absent(), which
  // therefore speaks of the latest scan.
  words scan(const std::string& source, const words& dirs = {},
             include_lang lang = include_lang::c) {
    words full;
    for (const std::string& d : dirs) full.push_back(root_ + d);
    last_ = include_files(cache_, root_ + source, lang, full);
    return relative(last_.files);
  }
  /// The places the last scan looked at in vain.
  words absent() const { return relative(last_.absent); }

  // Every name must lie below root_. A name relative to the current directory fails the check, and
  // substr throws if it is shorter than root_; such results have to be compared without this
  // method.
  words relative(const words& names) const {
    words out;
    for (const std::string& f : names) {
      EXPECT_EQ(f.compare(0, root_.size(), root_), 0) << f;
      out.push_back(f.substr(root_.size()));
    }
    return out;
  }

  std::string root_;
  include_cache cache_;
  include_scan last_;
};

TEST_F(include_files_test, quoted_names_first_beside_the_source_angled_only_in_dirs) {
  files({{"src/main.c", "#include \"a.h\"\n#include <b.h>\n#include <c.h>\n"},
         {"src/a.h", ""},
         {"src/c.h", "only beside the source: <c.h> is not found here"},
         {"inc/a.h", "shadowed by src/a.h"},
         {"inc/b.h", ""}});
  // inc/a.h is never looked at because src/a.h comes first. <c.h> is tried as inc/c.h alone, so
  // src/c.h does not count.
  EXPECT_EQ(scan("src/main.c", {"inc"}), (words{"src/main.c", "src/a.h", "inc/b.h"}));
}

TEST_F(include_files_test, directories_are_searched_in_order) {
  files({{"main.c", "#include \"x.h\"\n#include <y.h>\n"},
         {"one/y.h", ""},
         {"two/x.h", ""},
         {"two/y.h", "after one"},
         {"three/x.h", "after two"}});
  // "two/" already ends in a separator and must not get a second one. x.h is missing beside the
  // source and in one, so two/x.h wins over three/x.h.
  EXPECT_EQ(scan("main.c", {"one", "two/", "three"}), (words{"main.c", "two/x.h", "one/y.h"}));
}

TEST_F(include_files_test, followed_transitively_from_the_including_files_directory) {
  files({{"src/main.c", "#include <sub/top.h>\n#include \"none.h\"\n#include \"last.h\"\n"},
         {"inc/sub/top.h", "#include \"near.h\"\n#include \"local.h\"\n"},
         {"inc/sub/near.h", "#include \"../far.h\"\n"},
         {"inc/far.h", ""},
         {"src/local.h", "found beside the source when not beside top.h"},
         {"src/last.h", "#include <sub/near.h>\n"}});
  // top.h's own includes come before last.h. "../far.h" in inc/sub is cleaned to inc/far.h, and
  // local.h is found only at the second place, the source's directory. last.h reaches near.h
  // again, which adds nothing.
  EXPECT_EQ(scan("src/main.c", {"inc"}),
            (words{"src/main.c", "inc/sub/top.h", "inc/sub/near.h", "inc/far.h",
                   "src/local.h", "src/last.h"}));
}

TEST_F(include_files_test, cycles_end_and_each_file_comes_once) {
  files({{"main.c", "#include \"a.h\"\n#include \"./a.h\"\n#include \"main.c\"\n"},
         {"a.h", "#include \"sub/b.h\"\n"},
         {"sub/b.h", "#include \"../a.h\"\n#include \"b.h\"\n"}});
  // "./a.h" and "sub/../a.h" are both cleaned to a.h, which has been seen. The source counts as
  // seen from the start, so its include of itself adds nothing.
  EXPECT_EQ(scan("main.c"), (words{"main.c", "a.h", "sub/b.h"}));
}

TEST_F(include_files_test, a_source_that_cannot_be_read_gives_nothing) {
  files({{"dir.c/x", ""}});
  EXPECT_EQ(scan("none.c"), words{});
  // A directory fails either at fopen or, where that succeeds, at the first read, which sets the
  // stream's error flag. Both ways leave the entry without lines.
  EXPECT_EQ(scan("dir.c"), words{});
}

TEST_F(include_files_test, names_written_with_backslashes) {
  files({{"main.c", "#include \"sub\\x.h\"\n#include <lib\\y.h>\n"},
         {"sub/x.h", ""},
         {"inc/lib/y.h", ""}});
  EXPECT_EQ(scan("main.c", {"inc"}), (words{"main.c", "sub/x.h", "inc/lib/y.h"}));
}

TEST_F(include_files_test, assembler_includes_beside_the_file_then_the_source) {
  files({{"src/vec.asm", "$INCLUDE(defs.inc)\n$include (common.inc)\n#include \"no.h\"\n"},
         {"src/defs.inc", "$IC(sub\\more.inc)\n"},
         {"src/sub/more.inc", "$INCLUDE(deeper.inc)\n$INCLUDE(defs.inc)\n"},
         {"src/sub/deeper.inc", ""},
         {"src/common.inc", ""},
         {"src/no.h", ""},
         {"inc/common.inc", "the -I directories are the compiler's"}});
  // defs.inc named in src/sub is not there and is found again as src/defs.inc, already seen. The
  // "#include" line has no "$" and is passed over although src/no.h exists.
  EXPECT_EQ(scan("src/vec.asm", {"inc"}, include_lang::assembler),
            (words{"src/vec.asm", "src/defs.inc", "src/sub/more.inc", "src/sub/deeper.inc",
                   "src/common.inc"}));
  // The second scan shares the cache but starts a new set of seen files, so common.inc is listed
  // again.
  files({{"src/start.src", "$INCLUDE(common.inc)\n"}});
  EXPECT_EQ(scan("src/start.src", {}, include_lang::assembler),
            (words{"src/start.src", "src/common.inc"}));
}

TEST_F(include_files_test, assembler_names_are_also_looked_for_in_the_current_directory) {
  files({{"src/vec.asm", "$INCLUDE(top.inc)\n"}, {"top.inc", ""}});
  fs::path before = fs::current_path();
  // The current directory belongs to the whole process, so it is put back before the results are
  // checked and before TearDown removes the tree.
  fs::current_path(root_);
  words found;
  const include_scan scan = include_files(cache_, "src/vec.asm", include_lang::assembler, {});
  found = scan.files;
  const words absent = scan.absent;
  fs::current_path(before);
  EXPECT_EQ(found, (words{"src/vec.asm", "top.inc"}));
  // The source's directory is also that of the file that names top.inc, so src/top.inc is tried
  // twice but noted once.
  EXPECT_EQ(absent, (words{"src/top.inc"}));
}

TEST_F(include_files_test, each_file_is_read_once_per_cache) {
  files({{"a.c", "#include \"common.h\"\n"},
         {"b.c", "#include \"common.h\"\n"},
         {"common.h", ""},
         {"late.h", ""}});
  EXPECT_EQ(scan("a.c"), (words{"a.c", "common.h"}));
  // common.h now names late.h, but the cache still holds its empty first reading. Only the fresh
  // cache below sees the new line and comes to three files: b.c, common.h and late.h.
  files({{"common.h", "#include \"late.h\"\n"}});
  EXPECT_EQ(scan("b.c"), (words{"b.c", "common.h"})) << "common.h was read again";
  include_cache fresh;
  EXPECT_EQ(include_files(fresh, root_ + "b.c", include_lang::c, {}).files.size(), 3u);
}

TEST_F(include_files_test, the_places_looked_at_before_a_file_was_found_are_absent) {
  // Each case: the files, the -I directories, what the source reaches and
  // where it looked in vain, in order, each place once.
  const struct {
    const char* what;
    std::map<std::string, std::string> tree;
    words dirs;
    words found, absent;
  } cases[] = {
      {"a quoted name: beside the source, then each directory in order",
       {{"src/main.c", "#include \"a.h\"\n"}, {"inc2/a.h", ""}, {"inc3/a.h", ""}},
       {"inc1", "inc2", "inc3"},
       {"src/main.c", "inc2/a.h"},
       {"src/a.h", "inc1/a.h"}},
      {"an angled name: the directories only",
       {{"src/main.c", "#include <b.h>\n"}, {"inc2/b.h", ""}},
       {"inc1", "inc2"},
       {"src/main.c", "inc2/b.h"},
       {"inc1/b.h"}},
      {"found at once: nothing absent",
       {{"main.c", "#include \"a.h\"\n"}, {"a.h", ""}},
       {"inc"},
       {"main.c", "a.h"},
       {}},
      {"a nested header: beside the file that names it, then beside the source",
       {{"src/main.c", "#include <sub/top.h>\n"},
        {"inc/sub/top.h", "#include \"local.h\"\n"},
        {"src/local.h", ""}},
       {"inc"},
       {"src/main.c", "inc/sub/top.h", "src/local.h"},
       {"inc/sub/local.h"}},
      {"a name found nowhere: every place",
       {{"src/main.c", "#include \"none.h\"\n#include <sys/none.h>\n"}},
       {"inc"},
       {"src/main.c"},
       {"src/none.h", "inc/none.h", "inc/sys/none.h"}},
      {"each place once, also when several files look there",
       {{"main.c", "#include \"a.h\"\n#include \"b.h\"\n"},
        {"inc/a.h", "#include \"c.h\"\n"},
        {"inc/b.h", "#include \"c.h\"\n"},
        {"inc2/c.h", ""}},
       {"inc", "inc2"},
       {"main.c", "inc/a.h", "inc2/c.h", "inc/b.h"},
       {"a.h", "inc/c.h", "c.h", "b.h"}},
      {"before a file already reached",
       {{"main.c", "#include <x.h>\n#include \"sub/y.h\"\n"},
        {"inc/x.h", ""},
        {"sub/y.h", "#include \"x.h\"\n"}},
       {"inc"},
       {"main.c", "inc/x.h", "sub/y.h"},
       {"sub/x.h", "x.h"}},
      {"a place that holds what is no file is not absent",
       {{"main.c", "#include \"d.h\"\n#include \"f.h/g.h\"\n"},
        {"d.h/keep", ""},
        {"inc/d.h", ""},
        {"f.h", ""},
        {"inc/f.h/g.h", ""}},
       {"inc"},
       {"main.c", "inc/d.h", "inc/f.h/g.h"},
       {"f.h/g.h"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(root_);
    fs::create_directories(root_);
    // The cases share root_ and many names. An old cache would answer with the contents, or the
    // absence, noted for an earlier tree.
    cache_ = include_cache{};
    files(c.tree);
    const std::string source = c.tree.count("src/main.c") != 0 ? "src/main.c" : "main.c";
    EXPECT_EQ(scan(source, c.dirs), c.found);
    // In the last case d.h is a directory: it cannot be read but is there, so it is passed over
    // without being noted. f.h is a file, so f.h/g.h fails with ENOTDIR and counts as absent.
    // Where x.h was already reached, sub/x.h and x.h are still noted, because they are tried
    // before the walk comes to inc/x.h.
    EXPECT_EQ(absent(), c.absent);
  }
}

TEST_F(include_files_test, assembler_places_looked_at_in_vain) {
  files({{"src/vec.asm", "$INCLUDE(sub\\defs.inc)\n"},
         {"src/sub/defs.inc", "$IC(more.inc)\n$IC(none.inc)\n"},
         {"src/more.inc", ""}});
  // more.inc is missing in src/sub and found beside the source; the directory "inc" plays no part
  // for assembler sources.
  EXPECT_EQ(scan("src/vec.asm", {"inc"}, include_lang::assembler),
            (words{"src/vec.asm", "src/sub/defs.inc", "src/more.inc"}));
  // none.inc is looked for in the current directory too, by its name alone.
  EXPECT_EQ(last_.absent, (words{root_ + "src/sub/more.inc", root_ + "src/sub/none.inc",
                                  root_ + "src/none.inc", "none.inc"}));
}

TEST_F(include_files_test, deep_nesting_ends) {
  // A directory that is a link to itself gives a new name at every level.
  files({{"main.c", "#include \"loop/x.h\"\n"}, {"x.h", "#include \"loop/x.h\"\n"}});
  fs::create_directory_symlink(".", root_ + "loop");
  // main.c gives loop/x.h, that gives loop/loop/x.h, and so on, no two names alike. MAX_NESTING
  // lets the walk add 200 files to the source, 201 in all; the system's own limit on links in a
  // path can end it sooner, hence a range and not a fixed number.
  words found = scan("main.c");
  // Three names show that the link was followed more than once. The check must end the test on
  // failure, since found[1] is read below.
  ASSERT_GE(found.size(), 3u);
  EXPECT_LE(found.size(), 202u);
  EXPECT_EQ(found[1], "loop/x.h");
}

}  // namespace
