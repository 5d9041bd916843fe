#include "compile_commands.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "host.h"
#include "driver_testing.h"

namespace {

namespace fs = std::filesystem;
using words = std::vector<std::string>;

/// A command line and what each of its C sources becomes (file, then the
/// clang arguments between "-xc" and "-c").
struct compdb_case {
  words line;  ///< after "cc392"
  std::optional<std::string> cc392opt;
  std::vector<std::pair<std::string, words>> expected;
};

void PrintTo(const compdb_case& c, std::ostream* out) { *out << quoted(c.line); }

class compdb_table : public ::testing::TestWithParam<compdb_case> {};

TEST_P(compdb_table, c_sources_and_their_clang_arguments) {
  const compdb_case& c = GetParam();
  words line{"cc392"};
  line.insert(line.end(), c.line.begin(), c.line.end());
  std::vector<compdb_entry> entries;
  std::string error;
  ASSERT_TRUE(compdb_entries(line, c.cc392opt, entries, error)) << error;
  EXPECT_EQ(error, "");
  ASSERT_EQ(entries.size(), c.expected.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const auto& [file, options] = c.expected[i];
    words args{"clang", "-xc"};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back("-c");
    args.push_back(file);
    EXPECT_EQ(entries[i].file, file);
    EXPECT_EQ(entries[i].arguments, args);
  }
}

INSTANTIATE_TEST_SUITE_P(
    lines, compdb_table,
    ::testing::Values(
        // The rules of the default rules file and of blinky's makefile.
        compdb_case{{"-c", "-Ms", "-o", "main.obj", "main.c"}, {}, {{"main.c", {}}}},
        compdb_case{{"-c", "-Ml", "-g", "-DDEBUG", "-o", "led.obj", "led.c"},
                    {},
                    {{"led.c", {"-DDEBUG"}}}},
        // -D, -U and -I stay in argument order, also when handed on with
        // -Wc; -I in the host's form; the source too.
        compdb_case{{"-c", "-Iinc\\sub", "-DA=1", "-Wc", "-UB", "-Wc-Iinc2", "-w",
                     "src\\MAIN.C"},
                    {},
                    {{"src/MAIN.C", {"-Iinc/sub", "-DA=1", "-UB", "-Iinc2", "-w"}}}},
        // What clang would misread or cannot use is dropped: the model,
        // the library, float and variant choices, stop options, debug,
        // -w with a level, -x, -m, -H, -E.
        compdb_case{{"-E", "-Em", "-Ml", "-F", "-FS", "-BM", "-O", "-Om", "-P", "-x", "-x2",
                     "-g", "-gs", "-w2", "-mfoo", "-H", "hdr", "-A", "-Ax", "-N", "-S",
                     "-Rr", "-Tt", "-Gg", "-err", "-r1", "-s", "-t", "-u", "-e", "a.c"},
                    {},
                    {{"a.c", {}}}},
        // Every C source, in argument order; other kinds and controls are
        // read but have no entries; the words of CC392OPT come first.
        compdb_case{{"b.c", "x.asm", "y.src", "z.obj", "rt.lib", "l.ili", "o.ilo",
                     "pagelength(60)", "-DLINE", "a.c", "-cs"},
                    std::string(" -DENV\t-Ienv "),
                    {{"b.c", {"-DENV", "-Ienv", "-DLINE"}}, {"a.c", {"-DENV", "-Ienv", "-DLINE"}}}},
        compdb_case{{"-o", "x.c", "y.c"}, {}, {{"y.c", {}}}},
        compdb_case{{"-v0", "a.c"}, {}, {{"a.c", {}}}},
        // Lines on which cc392 stops at once compile nothing.
        compdb_case{{"-V", "a.c"}, {}, {}},
        compdb_case{{"--help", "a.c"}, {}, {}},
        compdb_case{{"-c"}, std::string(""), {}}),
    [](const ::testing::TestParamInfo<compdb_case>& info) {
      std::string text;
      for (const std::string& w : info.param.line) text += w + ' ';
      return case_name(info.index, text);
    });

/// The message of a line cc392 would refuse.
std::string refusal(const words& args, const std::optional<std::string>& cc392opt = {},
                    const argfile_opener& open = {}) {
  words line{"cc392"};
  line.insert(line.end(), args.begin(), args.end());
  std::vector<compdb_entry> entries{{"stale", {}}};
  std::string error;
  bool ok = compdb_entries(line, cc392opt, entries, error, open);
  EXPECT_TRUE(entries.empty());
  return ok ? "(accepted)" : error;
}

TEST(compdb_errors, what_cc392_would_end_with) {
  EXPECT_EQ(refusal({"-Q", "a.c"}), "unrecognized option: \"-Q\"");
  EXPECT_EQ(refusal({"a.c", "nosuch"}), "unrecognized control: \"NOSUCH\"");
  EXPECT_EQ(refusal({"a.c", "-o"}), "missing argument at option \"-o\"");
  EXPECT_EQ(refusal({"a.c"}, std::string("-D")), "unrecognized option: \"-D\"");
  EXPECT_EQ(refusal({"a.c", "p.out"}), "I don't know what to do with \"p.out\"");
  EXPECT_EQ(refusal({"p.out", "q.out"}), "multiple .out files");
  EXPECT_EQ(refusal({"-f", "none/args", "a.c"}), "cannot open \"none/args\"");
  EXPECT_EQ(refusal({"-f", "-"}), "cannot open \"-\"");
}

/// Argument files in a directory of their own.
class compdb_argfiles : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::path(::testing::TempDir()) / "compile_commands_test.XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string file(const std::string& name, const std::string& text) {
    std::string path = (dir_ / name).string();
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  fs::path dir_;
};

TEST_F(compdb_argfiles, lines_are_arguments_and_files_nest) {
  std::string inner = file("inner", "-DINNER\r\nb.c\n");
  std::string outer = file("outer", "-I dir with blank\n-f\n" + inner + "\na.c\n-DLAST");
  std::vector<compdb_entry> entries;
  std::string error;
  ASSERT_TRUE(compdb_entries({"cc392", "-c", "-f", outer, "-DCMD", "c.c"}, std::nullopt,
                             entries, error))
      << error;
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].file, "b.c");
  EXPECT_EQ(entries[1].file, "a.c");
  EXPECT_EQ(entries[2].file, "c.c");
  EXPECT_EQ(entries[2].arguments,
            (words{"clang", "-xc", "-I dir with blank", "-DINNER", "-DLAST", "-DCMD", "-c",
                   "c.c"}));
}

TEST_F(compdb_argfiles, the_depth_of_argument_files_is_cc392s) {
  // Each file names the next; the eleventh open file is too many.
  std::string next = file("f11", "a.c\n");
  for (int i = 10; i >= 1; --i) next = file("f" + std::to_string(i), "-f\n" + next + "\n");
  EXPECT_EQ(refusal({"-f", next}),
            "argument file stack overflow (\"" + (dir_ / "f11").string() + "\")");
  std::vector<compdb_entry> entries;
  std::string error;
  EXPECT_TRUE(compdb_entries({"cc392", "-f", (dir_ / "f2").string()}, std::nullopt, entries,
                             error))
      << error;
  EXPECT_EQ(entries.size(), 1u);
}

TEST_F(compdb_argfiles, an_opener_serves_files_that_are_not_written) {
  std::string text = "-DFROM_MEMORY\nm.c\n";
  argfile_opener open = [&](const std::string& name) -> std::FILE* {
    if (name != "inline") return nullptr;
    std::FILE* f = std::tmpfile();
    std::fputs(text.c_str(), f);
    std::rewind(f);
    return f;
  };
  std::vector<compdb_entry> entries;
  std::string error;
  ASSERT_TRUE(compdb_entries({"cc392", "-f", "inline"}, std::nullopt, entries, error, open));
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].arguments, (words{"clang", "-xc", "-DFROM_MEMORY", "-c", "m.c"}));
  EXPECT_EQ(refusal({"-f", "other"}, std::nullopt, open), "cannot open \"other\"");
}

// ---- JSON ------------------------------------------------------------------

/// A reader of the JSON that compdb_json writes: objects, arrays and
/// strings. Anything else, or anything left over, fails the test.
struct json_reader {
  const std::string& text;
  std::size_t pos = 0;

  void blanks() {
    while (pos < text.size() && std::string(" \t\r\n").find(text[pos]) != std::string::npos)
      ++pos;
  }
  bool eat(char c) {
    blanks();
    if (pos < text.size() && text[pos] == c) {
      ++pos;
      return true;
    }
    return false;
  }
  std::string string() {
    std::string out;
    EXPECT_TRUE(eat('"')) << "at " << pos << ": " << text;
    while (pos < text.size() && text[pos] != '"') {
      unsigned char c = static_cast<unsigned char>(text[pos++]);
      EXPECT_GE(c, 0x20) << "control character in a string";
      if (c != '\\') {
        out += static_cast<char>(c);
        continue;
      }
      char e = text.at(pos++);
      switch (e) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          unsigned v = std::stoul(text.substr(pos, 4), nullptr, 16);
          pos += 4;
          EXPECT_LT(v, 0x80u);
          out += static_cast<char>(v);
          break;
        }
        default: ADD_FAILURE() << "bad escape \\" << e;
      }
    }
    EXPECT_TRUE(eat('"'));
    return out;
  }
  words array() {
    words out;
    EXPECT_TRUE(eat('['));
    if (eat(']')) return out;
    do out.push_back(string());
    while (eat(','));
    EXPECT_TRUE(eat(']'));
    return out;
  }
  /// An object whose values are strings or arrays of strings.
  std::map<std::string, words> object() {
    std::map<std::string, words> out;
    EXPECT_TRUE(eat('{'));
    do {
      std::string key = string();
      EXPECT_TRUE(eat(':'));
      blanks();
      if (pos < text.size() && text[pos] == '[') out[key] = array();
      else out[key] = {string()};
    } while (eat(','));
    EXPECT_TRUE(eat('}'));
    blanks();
    EXPECT_EQ(pos, text.size()) << "left over: " << text.substr(pos);
    return out;
  }
};

TEST(compdb_json_test, strings_survive_a_json_reader) {
  std::string awkward = "q\"b\\s/ \x01\x1f\b\f\n\r\t\x7f\xc3\xa9 end";
  compdb_entry entry{"dir with blank/a \"b\".c", {"clang", "-DS=\"x\\y\"", awkward}};
  std::string line = compdb_json("/w\\d", entry);
  EXPECT_EQ(line.find('\n'), std::string::npos);
  std::map<std::string, words> parsed = json_reader{line}.object();
  EXPECT_EQ(parsed["directory"], (words{"/w\\d"}));
  EXPECT_EQ(parsed["file"], (words{entry.file}));
  EXPECT_EQ(parsed["arguments"], entry.arguments);
  EXPECT_EQ(parsed.size(), 3u);
}

TEST(compdb_json_test, exact_text) {
  EXPECT_EQ(json_string("a\"b\\c\n\x01"), "\"a\\\"b\\\\c\\n\\u0001\"");
  EXPECT_EQ(compdb_json("/w", {"m.c", {"clang", "-xc", "-c", "m.c"}}),
            "{\"directory\": \"/w\", \"file\": \"m.c\", "
            "\"arguments\": [\"clang\", \"-xc\", \"-c\", \"m.c\"]}");
}

/// Every byte, alone and between others: the control characters, '"' and
/// '\\' escaped (the short forms where JSON has them), every other byte as
/// it is, and the text around an escape kept whole.
TEST(compdb_json_test, every_byte_is_written_as_json_has_it) {
  const char* const hex = "0123456789abcdef";
  for (int b = 0; b < 256; ++b) {
    const char c = static_cast<char>(b);
    std::string want;
    switch (c) {
      case '"': want = "\\\""; break;
      case '\\': want = "\\\\"; break;
      case '\b': want = "\\b"; break;
      case '\f': want = "\\f"; break;
      case '\n': want = "\\n"; break;
      case '\r': want = "\\r"; break;
      case '\t': want = "\\t"; break;
      default:
        if (b < 0x20) {
          want = std::string("\\u00") + hex[b >> 4] + hex[b & 0xf];
        } else {
          want = std::string(1, c);
        }
    }
    SCOPED_TRACE(b);
    EXPECT_EQ(json_string(std::string(1, c)), "\"" + want + "\"");
    EXPECT_EQ(json_string("ab" + std::string(1, c) + "cd" + std::string(2, c)),
              "\"ab" + want + "cd" + want + want + "\"");
  }
}

/// Well-formed UTF-8 and the byte sequences a JSON reader (and clang's)
/// refuses.
TEST(compdb_json_test, utf8_is_checked) {
  const std::pair<const char*, bool> cases[] = {
      {"", true},
      {"plain ascii", true},
      {"caf\xc3\xa9", true},                 // U+00E9
      {"\xe2\x82\xac", true},               // U+20AC
      {"\xf0\x9f\x98\x80", true},           // U+1F600
      {"\xf4\x8f\xbf\xbf", true},           // U+10FFFF
      {"\xe9t\xe9", false},                  // Latin-1
      {"\xc3", false},                        // cut short
      {"\xe2\x82", false},                   // cut short
      {"\xc0\xaf", false},                   // overlong '/'
      {"\xe0\x80\xaf", false},               // overlong
      {"\xed\xa0\x80", false},               // a surrogate
      {"\xf4\x90\x80\x80", false},           // past U+10FFFF
      {"\xf5\x80\x80\x80", false},
      {"\x80", false},                        // a continuation alone
      {"\xc3\x28", false},                   // a continuation missing
      {"\xff", false},
  };
  for (const auto& [text, valid] : cases) EXPECT_EQ(utf8_valid(text), valid) << text;
  compdb_entry entry{"m.c", {"clang", "-DX=\xc3\xa9", "-c", "m.c"}};
  EXPECT_TRUE(compdb_utf8("/w", entry));
  EXPECT_FALSE(compdb_utf8("/w\xe9", entry));
  entry.arguments[1] = "-DX=\xe9";
  EXPECT_FALSE(compdb_utf8("/w", entry));
  entry = {"m\xe9.c", {"clang"}};
  EXPECT_FALSE(compdb_utf8("/w", entry));
}

// ---- clangd -------------------------------------------------------------------

/// The compile commands of blinky's makefile, as mk392 runs them (the
/// default rules file's .c.obj rule with CFLAGS from config.mk, plain and
/// with DEBUG=1), checked by clangd when it is installed: no diagnostic
/// about the arguments, and no error in the sources.
TEST(compdb_clangd, blinky_sources_check_clean) {
  if (host::runshell("command -v clangd >/dev/null 2>&1").status != 0)
    GTEST_SKIP() << "clangd is not installed";
  std::string blinky = std::string(TOOL392_SOURCE_DIR) + "/examples/blinky";
  std::string tmpl = (fs::path(::testing::TempDir()) / "compile_commands_clangd.XXXXXX").string();
  ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
  fs::path db = tmpl;
  auto check = [&](const char* source, std::string& text) {
    std::string log = (db / "clangd.log").string();
    std::string command = "clangd --compile-commands-dir='" + db.string() + "' --check='" +
                          blinky + "/" + source + "' >'" + log + "' 2>&1";
    int status = host::runshell(command).status;
    std::ifstream in(log);
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return status;
  };
  std::string text;
  // The control: the words the compiler itself gets are not clang's.
  std::ofstream(db / "compile_commands.json")
      << "[" << compdb_json(blinky, {"main.c", {"clang", "-xc", "-Ms", "-c", "main.c"}})
      << "]\n";
  EXPECT_NE(check("main.c", text), 0) << text;
  EXPECT_NE(text.find("[drv_"), std::string::npos) << text;
  for (const words& flags : {words{"-Ms"}, words{"-Ml", "-g", "-DDEBUG"}}) {
    std::string json = "[\n";
    for (const char* source : {"main.c", "led.c", "timer.c"}) {
      words line{"cc392", "-c"};
      line.insert(line.end(), flags.begin(), flags.end());
      line.insert(line.end(), {"-o", fs::path(source).replace_extension(".obj").string(), source});
      std::vector<compdb_entry> entries;
      std::string error;
      ASSERT_TRUE(compdb_entries(line, std::nullopt, entries, error)) << error;
      ASSERT_EQ(entries.size(), 1u);
      if (json.size() > 2) json += ",\n";
      json += "  " + compdb_json(blinky, entries[0]);
    }
    std::ofstream(db / "compile_commands.json") << json << "\n]\n";
    for (const char* source : {"main.c", "led.c", "timer.c"}) {
      EXPECT_EQ(check(source, text), 0) << source << "\n" << text;
      EXPECT_NE(text.find("Compile command from CDB is"), std::string::npos) << text;
      EXPECT_EQ(text.find("[drv_"), std::string::npos) << text;
      EXPECT_EQ(text.find("E["), std::string::npos) << text;
    }
  }
  fs::remove_all(db);
}

}  // namespace
