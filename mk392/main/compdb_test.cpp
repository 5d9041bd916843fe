// The compile database of a run, read back as JSON.
#include "compdb.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "mainflow_testing.h"

namespace {

using list = std::vector<std::string>;

/// A JSON value, as far as a compile database uses them.
struct jvalue {
  // Numbers, true, false and null keep the type `other`: value() steps over them without storing
  // what they say, since a database entry has no use for them.
  enum kind { string, array, object, other } type = other;
  std::string text;
  std::vector<jvalue> items;
  // Members stay in the order of the text and a repeated name is kept twice, so the size is the
  // number of members written.
  std::vector<std::pair<std::string, jvalue>> members;

  // The first member of that name, or null. The pointer leads into this value, so it holds only
  // while the value lives and its members are not added to.
  const jvalue* member(const std::string& name) const {
    for (const auto& [n, v] : members)
      if (n == name) return &v;
    return nullptr;
  }
};

/// A reader of JSON text (RFC 8259): false, with `error` at the place,
/// for anything else.
class jreader {
 public:
  // Only a reference is kept: the text must outlive the reader.
  explicit jreader(const std::string& text) : s(text) {}

  bool document(jvalue& v) {
    blanks();
    if (!value(v)) return false;
    blanks();
    return at == s.size() || fail("text after the value");
  }
  std::string error;

 private:
  const std::string& s;
  std::size_t at = 0;

  // Returns false so that a caller can end with `return fail(...)`.
  bool fail(const std::string& why) {
    error = why + " at " + std::to_string(at);
    return false;
  }
  void blanks() {
    while (at < s.size() && (s[at] == ' ' || s[at] == '\t' || s[at] == '\n' || s[at] == '\r')) ++at;
  }
  // Blanks are skipped even when `c` does not follow, which is harmless because they mean nothing
  // between tokens.
  bool take(char c) {
    blanks();
    if (at < s.size() && s[at] == c) {
      ++at;
      return true;
    }
    return false;
  }
  // Reads one value by recursion, chosen by its first character. `v` must be fresh, because text,
  // items and members are appended to it.
  bool value(jvalue& v) {
    blanks();
    if (at >= s.size()) return fail("no value");
    if (s[at] == '"') {
      v.type = jvalue::string;
      return str(v.text);
    }
    if (take('[')) {
      v.type = jvalue::array;
      if (take(']')) return true;
      do {
        // The item is made first and filled in place. A comma must be followed by another value:
        // for `[1,]` the second round finds `]`, where no branch matches, and fails with "no
        // value".
        v.items.emplace_back();
        if (!value(v.items.back())) return false;
      } while (take(','));
      return take(']') || fail("no ] after the items");
    }
    if (take('{')) {
      v.type = jvalue::object;
      if (take('}')) return true;
      do {
        std::string name;
        blanks();
        // A fault inside the name is reported as "no member name" too, in place of the message
        // from str().
        if (at >= s.size() || s[at] != '"' || !str(name)) return fail("no member name");
        if (!take(':')) return fail("no : after a member name");
        v.members.emplace_back(name, jvalue{});
        if (!value(v.members.back().second)) return false;
      } while (take(','));
      return take('}') || fail("no } after the members");
    }
    for (const char* word : {"true", "false", "null"}) {
      // Near the end of the text compare() takes only what is left, so a cut-off `tru` is unequal
      // rather than read past the end.
      if (s.compare(at, std::string(word).size(), word) == 0) {
        at += std::string(word).size();
        return true;
      }
    }
    const std::size_t start = at;
    while (at < s.size() && std::string("+-0123456789.eE").find(s[at]) != std::string::npos) ++at;
    return at > start || fail("no value");
  }
  // Call it with `at` on the opening quote; on success `at` is just past the closing one.
  bool str(std::string& out) {
    ++at;  // the opening quote
    while (at < s.size()) {
      // Unsigned, or the bytes of UTF-8 text from 0x80 up could be negative and fail the control
      // character test below.
      const unsigned char c = static_cast<unsigned char>(s[at++]);
      if (c == '"') return true;
      if (c < 0x20) return fail("a control character in a string");
      if (c != '\\') {
        out += static_cast<char>(c);
        continue;
      }
      // A backslash that ends the text leaves the loop and is reported as an unclosed string.
      if (at >= s.size()) break;
      const char e = s[at++];
      switch (e) {
        case '"': case '\\': case '/': out += e; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          if (at + 4 > s.size()) return fail("a short \\u escape");
          const long code = std::strtol(s.substr(at, 4).c_str(), nullptr, 16);
          if (code >= 0x80) return fail("a \\u escape beyond ASCII");
          out += static_cast<char>(code);
          at += 4;
          break;
        }
        default:
          return fail("an unknown escape");
      }
    }
    return fail("an unclosed string");
  }
};

/// One entry of the database: file and arguments, after checking that it
/// has the three members a clang tool needs, of the right kinds.
struct entry {
  std::string directory, file;
  list arguments;
  bool operator==(const entry&) const = default;
};

// The checks are EXPECT and not ASSERT, because a gtest ASSERT cannot be used in a function that
// returns a value.
std::vector<entry> entries(const std::string& text) {
  jvalue doc;
  jreader in(text);
  EXPECT_TRUE(in.document(doc)) << in.error << "\n" << text;
  EXPECT_EQ(doc.type, jvalue::array) << text;
  std::vector<entry> out;
  for (const jvalue& v : doc.items) {
    EXPECT_EQ(v.type, jvalue::object);
    const jvalue* dir = v.member("directory");
    const jvalue* file = v.member("file");
    const jvalue* args = v.member("arguments");
    // With all three lookups found, a count of three also rules out extra and repeated members.
    EXPECT_EQ(v.members.size(), 3u);
    if (dir == nullptr || file == nullptr || args == nullptr) {
      ADD_FAILURE() << "an entry without directory, file or arguments";
      continue;
    }
    EXPECT_EQ(dir->type, jvalue::string);
    EXPECT_EQ(file->type, jvalue::string);
    EXPECT_EQ(args->type, jvalue::array);
    entry e{dir->text, file->text, {}};
    for (const jvalue& a : args->items) {
      EXPECT_EQ(a.type, jvalue::string);
      e.arguments.push_back(a.text);
    }
    out.push_back(e);
  }
  return out;
}

class compdbtest : public enginetest {
 protected:
  /// The database of `goals` for the directory "/proj", with what was
  /// said on standard error.
  std::string database(const list& goals, std::string& err,
                       const std::optional<std::string>& cc392opt = std::nullopt) {
    // Filled inside the lambda because runcaptured hands back the outcome; it stays empty if the
    // run stops before the assignment.
    std::string text;
    outcome o = runcaptured(fresh->run, [&] {
      text = compiledatabase(fresh->run, goals, "/proj", cc392opt);
    });
    EXPECT_FALSE(o.exited) << o.err;
    EXPECT_EQ(o.out, "");
    err = o.err;
    return text;
  }
};

}  // namespace

TEST_F(compdbtest, EveryCompileOfTheGoalsAsJson) {
  setmacro(fresh->run, "$", "$", 0);
  // a.obj and sub/b.obj come from the suffix rule. c.obj names cc392 by a path and takes its
  // source from inline text, while its echo line only mentions cc392 as an argument. bad.obj has
  // an option that cc392 refuses.
  read("CC = cc392\n"
       "CFLAGS = -Ml -DP=a\\b -Iinc\\sub\n"
       ".SUFFIXES: .c .obj\n"
       ".c.obj:\n\t$(CC) -c $(CFLAGS) -o $@ $<\n"
       "prog : a.obj sub/b.obj c.obj bad.obj\n\t$(CC) -o prog a.obj sub/b.obj c.obj\n"
       "c.obj :\n"
       "\ttools/cc392 -c -f <<END\n\tc.c\n\tEND\n"
       "\techo cc392 -c not.c\n"
       "\tmk392 -f other.mk\n"
       "bad.obj :\n\tcc392 -c -Zz bad.c\n");
  // targetentries compares commands with this value, which readall takes from MAKE in a full run;
  // it marks `mk392 -f other.mk` as a nested make.
  fresh->run.opts.makeprog = "mk392";
  fs.create("a.c", 100);
  fs.create("sub/b.c", 100);
  fs.create("a.obj", 200);  // up to date or not, all the same
  std::string err;
  const std::string text = database({"prog"}, err);
  const std::vector<entry> got = entries(text);
  // In the order of prog's dependencies. The backslash of `-Iinc\sub` becomes a slash, as it is a
  // path, but the one in `-DP=a\b` is kept; -Ml and -o are gone. The link of prog adds no entry,
  // and c.c needs no file on disk to be listed.
  const std::vector<entry> want = {
      {"/proj", "a.c", {"clang", "-xc", "-DP=a\\b", "-Iinc/sub", "-c", "a.c"}},
      {"/proj", "sub/b.c", {"clang", "-xc", "-DP=a\\b", "-Iinc/sub", "-c", "sub/b.c"}},
      {"/proj", "c.c", {"clang", "-xc", "-c", "c.c"}},
  };
  EXPECT_EQ(got, want) << text;
  // The refused line costs only its own entry and names its target in the warning.
  EXPECT_NE(err.find("--compdb: bad.obj: "), std::string::npos) << err;
  EXPECT_TRUE(ran.empty());
  EXPECT_TRUE(fs.created.empty());
}

TEST_F(compdbtest, OptionsOfTheEnvironmentComeFirst) {
  read(".SUFFIXES: .c .obj\n.c.obj:\n\tcc392 -c -DLINE $<\nall : a.obj\n");
  fs.create("a.c", 100);
  std::string err;
  const std::vector<entry> got = entries(database({"all"}, err, std::string("-DENV -Ienv")));
  ASSERT_EQ(got.size(), 1u);
  // The value of CC392OPT is split into words and put ahead of the line's own options.
  EXPECT_EQ(got[0].arguments, (list{"clang", "-xc", "-DENV", "-Ienv", "-DLINE", "-c", "a.c"}));
  EXPECT_EQ(err, "");
}

TEST_F(compdbtest, NoCompilesAnEmptyArray) {
  read("all :\n\techo hello\n");
  std::string err;
  const std::string text = database({"all"}, err);
  // Compared byte for byte, since compdbtext writes an empty list in a branch of its own.
  EXPECT_EQ(text, "[]\n");
  EXPECT_TRUE(entries(text).empty());
}

namespace {

struct shellcase {
  const char* line;
  /// Each command as "DIR: WORD|WORD|..."
  list commands;
};

// The bar shows where words end: `-DU=a b` as one word differs from `-DU=a|b` as two.
std::string shown(const shellcommand& c) {
  std::string text = c.dir + ":";
  for (std::size_t i = 0; i < c.words.size(); ++i) text += (i ? "|" : " ") + c.words[i];
  return text;
}

}  // namespace

/// A shell line is cut as the shell cuts it, and a cd moves the directory
/// of the commands after it.
TEST(ShellCommands, CutAsTheShellCutsThem) {
  // In `2>&1` the digit before `>` is dropped, `>&` is taken as one operator and the next word,
  // `1`, is skipped. Directories are joined but not simplified, hence `/abs/..`, and `)` restores
  // the directory saved at `(`. `fi`, `done` and the `for` header stay as commands of their own,
  // which targetentries passes over because they name neither cc392 nor a make. `X=1` goes as it
  // stands before the program; `-DY=2` stays.
  const shellcase cases[] = {
      {"cc392 -c a.c | tee log", {"/w: cc392|-c|a.c", "/w: tee|log"}},
      {"cd drv && cc392 -c d.c", {"/w/drv: cc392|-c|d.c"}},
      {"cd /abs; cc392 x.c; cd ..; cc392 y.c", {"/abs: cc392|x.c", "/abs/..: cc392|y.c"}},
      {"(cd sub && cc392 s.c); cc392 t.c", {"/w/sub: cc392|s.c", "/w: cc392|t.c"}},
      {"cc392 -c a.c >out 2>&1 </dev/null || echo failed",
       {"/w: cc392|-c|a.c", "/w: echo|failed"}},
      {"cc392 -c a.c 2> err >>log & wait", {"/w: cc392|-c|a.c", "/w: wait"}},
      {"cc392 '-DS=\"a b\"' \"-DT=x\\\"y\" -DU=a\\ b c.c",
       {"/w: cc392|-DS=\"a b\"|-DT=x\"y|-DU=a b|c.c"}},
      {"cc392 a.c # cc392 not.c", {"/w: cc392|a.c"}},
      {"cd 'my dir'\ncc392 m.c", {"/w/my dir: cc392|m.c"}},
      {"cd && cc392 h.c", {"/w: cc392|h.c"}},
      {"if true; then cc392 -c i.c; fi", {"/w: true", "/w: cc392|-c|i.c", "/w: fi"}},
      {"for f in a b; do X=1 cc392 -DY=2 $f.c; done",
       {"/w: for|f|in|a|b", "/w: cc392|-DY=2|$f.c", "/w: done"}},
      {"", {}},
  };
  for (const shellcase& c : cases) {
    list got;
    for (const shellcommand& sc : shellcommands(c.line, "/w")) got.push_back(shown(sc));
    // The line is printed on a mismatch to tell which case failed, and the remaining cases still
    // run.
    EXPECT_EQ(got, c.commands) << c.line;
  }
}
