/*
 * Checks how the driver turns command words into phase lists, settings and messages, and how the
 * option table behind it is laid out. The parameterised suites pass words to classify() or
 * failure() and compare the lists or the error text. The `decided` tests read the settings, where
 * repeated classify() calls add to one run until fresh() starts another. The table tests need no
 * run: match_entries() is held against scan_table(), a plain walk of the table, and the bash
 * completion script must name the options in table order.
 */
#include "options.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "driver_testing.h"

namespace {

using words = std::vector<std::string>;

/// The words each phase list received; lists not named stay empty.
struct routing_case {
  words args;
  std::map<std::string, words> lists;
};

void PrintTo(const routing_case& c, std::ostream* out) { *out << quoted(c.args); }

// The keys are the names a routing_case uses. The test walks this map, so words stored in a case
// under another key would be compared with nothing.
std::map<std::string, words> all_lists(const drv_run& r) {
  return {{"c", list_words(r.copts)},     {"m", list_words(r.mopts)},
          {"a", list_words(r.aopts)},     {"l", list_words(r.lopts)},
          {"loc", list_words(r.locopts)}, {"hex", list_words(r.hexopts)},
          {"ieee", list_words(r.ieeeopts)}, {"srec", list_words(r.srecopts)}};
}

/// The name of a case: the words it classifies.
template <typename T>
std::string args_name(const ::testing::TestParamInfo<T>& info) {
  std::string text;
  for (const std::string& w : info.param.args) text += w + ' ';
  return case_name(info.index, text);
}

class routing : public drv_fixture,
                public ::testing::WithParamInterface<routing_case> {};

TEST_P(routing, phase_lists_receive_words) {
  const routing_case& c = GetParam();
  classify(c.args);
  // Despite the name, these are the lists the run filled; the wanted words come from the case.
  std::map<std::string, words> expected = all_lists(run());
  for (auto& [name, list] : expected) {
    auto it = c.lists.find(name);
    // A list the case does not name must be empty, so a word that also went to a further phase
    // fails here.
    EXPECT_EQ(list, it == c.lists.end() ? words{} : it->second) << name;
  }
}

// Controls are handed on in capitals, but text in parentheses keeps its case: title(Mixed Case)
// gives TITLE(Mixed Case). A word may reach one list twice, as SM1 does in "l" and "loc", and the
// duplicate must stay. The word after -Wc is taken as it stands, so -Wa lands in "c" there instead
// of acting as an option. An empty map means that the words only change settings.
INSTANTIATE_TEST_SUITE_P(
    options, routing,
    ::testing::Values(
        routing_case{{"-w"},
                     {{"c", {"-w"}}, {"m", {"WA(0)"}}, {"a", {"WA(0)"}},
                      {"l", {"NOWA"}}, {"loc", {"NOWA"}}}},
        routing_case{{"-w2"}, {{"c", {"-w2"}}}},
        routing_case{{"-Wa", "-foo"}, {{"a", {"-foo"}}}},
        routing_case{{"-Wa-foo"}, {{"a", {"-foo"}}}},
        routing_case{{"-Wc", "-Wa"}, {{"c", {"-Wa"}}}},
        routing_case{{"-Wf", "-x"}, {{"hex", {"-x"}}, {"ieee", {"-x"}}, {"srec", {"-x"}}}},
        routing_case{{"-Wl-y", "-Wm", "z", "-Wo", "q"},
                     {{"l", {"-y"}}, {"m", {"z"}}, {"loc", {"q"}}}},
        routing_case{{"-H", "x"}, {{"c", {"-Hx"}}}},
        routing_case{{"-Hy", "-DX", "-A", "-Ab"}, {{"c", {"-Hy", "-DX", "-A", "-Ab"}}}},
        routing_case{{"-Ml", "-Ms", "-F", "-FS", "-BMb", "-O", "-Om", "-P"},
                     {{"c", {"-Ml", "-Ms", "-F", "-FS", "-BMb", "-O", "-Om", "-P"}}}},
        routing_case{{"-e", "-c", "-cs", "-cl", "-cf", "-v", "-v0", "-nolib",
                      "-notrap", "-ihex", "-ieee", "-srec", "-o", "x"},
                     {}},
        routing_case{{"-err", "-E", "-Em", "-g", "-gs", "-x", "-x2"},
                     {{"c", {"-err", "-E", "-Em", "-g", "-gs", "-x", "-x2"}}}},
        routing_case{{"pagelength(60)"},
                     {{"m", {"PAGELENGTH(60)"}}, {"a", {"PAGELENGTH(60)"}},
                      {"l", {"PAGELENGTH(60)"}}, {"loc", {"PAGELENGTH(60)"}}}},
        routing_case{{"define(x)", "DEF(y)"}, {{"m", {"DEFINE(x)", "DEF(y)"}}}},
        routing_case{{"genonly"}, {{"m", {"GENONLY"}}, {"a", {"GENONLY"}}}},
        routing_case{{"SM1"},
                     {{"a", {"SM1"}}, {"l", {"SM1", "SM1"}}, {"loc", {"SM1", "SM1"}}}},
        routing_case{{"symb1"},
                     {{"a", {"SYMB1"}}, {"l", {"SYMB1", "SYMB1"}},
                      {"loc", {"SYMB1", "SYMB1"}}}},
        routing_case{{"SETNOSGDPP", "checkglobals"},
                     {{"loc", {"SETNOSGDPP"}}, {"l", {"CHECKGLOBALS"}}}},
        routing_case{{"lnk", "LOC"}, {{"l", {"LNK", "LOC"}}, {"loc", {"LNK", "LOC"}}}},
        routing_case{{"printcontrols"},
                     {{"l", {"PRINTCONTROLS"}}, {"loc", {"PRINTCONTROLS"}}}},
        routing_case{{"pr(x)", "print", "nopr", "noprint"}, {}},
        routing_case{{"title(Mixed Case)"},
                     {{"m", {"TITLE(Mixed Case)"}}, {"a", {"TITLE(Mixed Case)"}},
                      {"l", {"TITLE(Mixed Case)"}}, {"loc", {"TITLE(Mixed Case)"}}}}),
    args_name<routing_case>);

struct failure_case {
  words args;
  std::string message;
};

void PrintTo(const failure_case& c, std::ostream* out) { *out << quoted(c.args); }

class rejected : public drv_fixture,
                 public ::testing::WithParamInterface<failure_case> {};

TEST_P(rejected, ends_with_status_2_and_message) {
  int status = 0;
  std::string err = failure(GetParam().args, status);
  EXPECT_EQ(status, 2);
  EXPECT_EQ(err, "cc392: " + GetParam().message + "\n");
}

// A leading '-' selects "option" in the message, anything else "control": " -c" starts with a
// blank and the empty word has no first character, so both are controls. Controls are reported in
// capitals, so foo is shown as FOO. The missing-argument cases end with an option that needs a
// next word; -Wa fails there although -c before it was accepted.
INSTANTIATE_TEST_SUITE_P(
    options, rejected,
    ::testing::Values(
        failure_case{{"-D"}, "unrecognized option: \"-D\""},
        failure_case{{"-P1"}, "unrecognized option: \"-P1\""},
        failure_case{{"-V"}, "unrecognized option: \"-V\""},
        failure_case{{"-"}, "unrecognized option: \"-\""},
        failure_case{{"-vx"}, "unrecognized option: \"-vx\""},
        failure_case{{"nopr(x)"}, "unrecognized control: \"NOPR(x)\""},
        failure_case{{"PRINTX"}, "unrecognized control: \"PRINTX\""},
        failure_case{{"foo"}, "unrecognized control: \"FOO\""},
        failure_case{{" -c"}, "unrecognized control: \" -c\""},
        failure_case{{""}, "unrecognized control: \"\""},
        failure_case{{"-o"}, "missing argument at option \"-o\""},
        failure_case{{"-c", "-Wa"}, "missing argument at option \"-Wa\""},
        failure_case{{"-H"}, "missing argument at option \"-H\""}),
    args_name<failure_case>);

using decided = drv_fixture;

// The later -Ms changes no setting, yet the routing cases show that both words still reach "c".
TEST_F(decided, first_model_wins) {
  classify({"-Ml", "-Ms"});
  EXPECT_EQ(settings().model, 'l');
}

// Unlike the model, a later suffix replaces an earlier one: -FS then -Fs ends with float_s false.
// A bare -F carries no suffix and leaves float_s alone in either order.
TEST_F(decided, float_suffix) {
  classify({"-FS", "-F"});
  EXPECT_TRUE(settings().float_s);
  fresh();
  classify({"-F", "-FS"});
  EXPECT_TRUE(settings().float_s);
  fresh();
  classify({"-FS", "-Fs"});
  EXPECT_FALSE(settings().float_s);
  EXPECT_TRUE(settings().float_set);
  fresh();
  classify({"-Fx", "-FsS"});
  EXPECT_FALSE(settings().float_s) << "the second word decides; its last letter wins";
}

// -B and -O words share one decision, and the first word that makes it wins. After -OM a later -BB
// no longer sets bfwd, and after -Bb, which leaves both flags false, -BB comes too late as well.
TEST_F(decided, variant_letters) {
  classify({"-BMb", "-Om"});
  EXPECT_TRUE(settings().pvariant);
  EXPECT_FALSE(settings().bfwd);
  fresh();
  classify({"-BB", "-BM"});
  EXPECT_TRUE(settings().bfwd);
  EXPECT_FALSE(settings().pvariant);
  fresh();
  classify({"-Bb", "-BB"});
  EXPECT_FALSE(settings().bfwd) << "-Bb decided the variant first";
  fresh();
  classify({"-OM", "-Om", "-BB"});
  EXPECT_TRUE(settings().pvariant);
  EXPECT_FALSE(settings().bfwd);
  fresh();
  classify({"-O", "-Ox", "-OM"});
  EXPECT_TRUE(settings().pvariant) << "-O and -Ox decide nothing";
}

// The 2 counts only directly after -x here: -x2 sets extm, while -xi2 sets ext.
TEST_F(decided, extended_variants_and_ieee) {
  classify({"-x"});
  EXPECT_TRUE(settings().ext);
  fresh();
  classify({"-xi2"});
  EXPECT_TRUE(settings().ext);
  EXPECT_FALSE(settings().extm);
  fresh();
  classify({"-x2"});
  EXPECT_TRUE(settings().extm);
  EXPECT_FALSE(settings().ext);
  fresh();
  classify({"-g"});
  EXPECT_FALSE(settings().ieee_c1);
  // Continues the same run on purpose: -g left ieee_c1 false, so the change must come from -gs.
  classify({"-gs"});
  EXPECT_TRUE(settings().ieee_c1);
}

// The last listing control wins, and the long spelling is stored under the short one: PRINT(list)
// becomes "PR(list)". NOPRINT empties `listing` as well as setting nopr, so the two never hold
// together in these steps.
TEST_F(decided, listing_controls) {
  classify({"PRINT(list)"});
  EXPECT_EQ(settings().listing, "PR(list)");
  EXPECT_FALSE(settings().nopr);
  classify({"NOPRINT"});
  EXPECT_FALSE(settings().listing.has_value());
  EXPECT_TRUE(settings().nopr);
  classify({"pr"});
  EXPECT_EQ(settings().listing, "PR");
  EXPECT_FALSE(settings().nopr);
}

TEST_F(decided, stops_formats_and_output) {
  classify({"-c", "-cs", "-cl", "-cf", "-Em", "-v", "-nolib", "-notrap", "-P",
            "-srec", "-o", "a", "-ob"});
  EXPECT_TRUE(settings().stop_obj && settings().stop_src && settings().stop_lno &&
              settings().skip_link && settings().c_only && settings().nolib &&
              settings().notrap && settings().pxros);
  EXPECT_EQ(settings().verbose, 1);
  EXPECT_EQ(settings().format, 's');
  EXPECT_EQ(settings().outname, "b");
  // Still the same run: later words replace earlier ones, so verbose goes from 1 to 2 and format
  // from 's' to 'h'.
  classify({"-v0", "-ihex"});
  EXPECT_EQ(settings().verbose, 2);
  EXPECT_EQ(settings().format, 'h');
}

// The word after -o is its argument even when it looks like an option, so -c must not act here.
TEST_F(decided, either_form_takes_any_next_word) {
  classify({"-o", "-c"});
  EXPECT_EQ(settings().outname, "-c");
  EXPECT_FALSE(settings().stop_obj);
}

TEST(option_table_data, groups_and_order) {
  int n = 0;
  while (option_table[n].name != nullptr) ++n;
  EXPECT_EQ(n, OPTION_ENTRIES);
  // The groups start where the sizes before them add up: 59 options fill 0 to 58, 44 macro
  // preprocessor controls 59 to 102, 136 assembler controls 103 to 238, and the rest begin at 239.
  // A new entry shifts each later start.
  EXPECT_STREQ(option_table[58].name, "NOPRINT");
  EXPECT_STREQ(option_table[59].name, "CA");
  EXPECT_EQ(option_table[59].phases, P_M);
  EXPECT_STREQ(option_table[103].name, "AB");
  EXPECT_EQ(option_table[103].phases, P_A);
  EXPECT_STREQ(option_table[239].name, "AD");
  EXPECT_EQ(option_table[239].phases, P_LOC);
  for (int i = 59; i < OPTION_ENTRIES; ++i) {
    const option_entry& e = option_table[i];
    EXPECT_TRUE(e.joined && !e.special && e.replacement == nullptr &&
                e.argform == arg_form::none)
        << e.name;
    // The first entry of a group follows one of another group, so it has no order to keep.
    // Elsewhere the strict comparison also rules out a name twice in a group.
    if (i != 59 && i != 103 && i != 239) {
      EXPECT_LT(std::strcmp(option_table[i - 1].name, e.name), 0) << e.name;
    }
  }
}

/// What the table makes of `arg`, read from the first entry to the last:
/// the order and the answers the driver has always given.
option_match scan_table(const std::string& arg, const std::optional<std::string>& nextword) {
  option_match match;
  for (const option_entry* e = option_table; e->name != nullptr; ++e) {
    const std::size_t len = std::strlen(e->name);
    // An argument shorter than the name compares unequal, so past this point `arg` holds at least
    // `len` characters and substr(len) cannot throw.
    if (arg.compare(0, len, e->name) != 0) continue;
    const std::string rest = arg.substr(len);
    std::string argument = rest;
    // The cast matters for words such as "-\xff": isalpha is undefined for a negative char.
    const bool letter = !rest.empty() && std::isalpha(static_cast<unsigned char>(rest[0])) != 0;
    // A joined entry refuses only a rest that starts with a letter: AB accepts "AB(a)" with the
    // argument "(a)" but not "ABx", which may be a longer name. Without `joined`, any rest is
    // refused.
    if (e->argform == arg_form::none && !rest.empty() && (!e->joined || letter)) continue;
    if (e->argform == arg_form::attached && rest.empty()) continue;
    if (e->argform == arg_form::either && rest.empty()) {
      if (!nextword) {
        // The scan stops here but keeps the hits found so far, so `missing` can come with a
        // non-empty list.
        match.missing = e;
        return match;
      }
      argument = *nextword;
    }
    match.hits.push_back(option_hit{e, argument});
  }
  return match;
}

TEST(option_matching, every_word_reaches_the_entries_a_scan_of_the_table_finds) {
  // Each name, with what may follow it, cut short, in the other case, and
  // words that begin like no entry.
  std::set<std::string> args{"", "-", "x", "--", "-?", "-V", "PR(x)", "NOPR", "zz", "-\xff"};
  for (const option_entry* e = option_table; e->name != nullptr; ++e) {
    const std::string name = e->name;
    // The tails cover each branch of the rest: empty, a letter in either case, a digit, a
    // parenthesis and a dash; "cs" can also turn a short name into a longer one.
    for (const char* tail : {"", "x", "X", "1", "(a)", "-", "cs"}) args.insert(name + tail);
    args.insert(name.substr(0, name.size() - 1));
    std::string other = name;
    for (char& c : other) c = static_cast<char>(std::islower(static_cast<unsigned char>(c)) ? std::toupper(c) : std::tolower(c));
    args.insert(other);
  }
  for (const std::string& arg : args) {
    for (const std::optional<std::string>& next : {std::optional<std::string>(), std::optional<std::string>("w")}) {
      int asked = 0;
      const option_match got = match_entries(arg, [&] {
        ++asked;
        return next;
      });
      const option_match want = scan_table(arg, next);
      // Pointers are compared, not names, because several entries may share a name. The size check
      // must stop the test, or the loop below could index past the end of want.hits.
      ASSERT_EQ(got.missing, want.missing) << arg;
      ASSERT_EQ(got.hits.size(), want.hits.size()) << arg;
      for (std::size_t i = 0; i < got.hits.size(); ++i) {
        EXPECT_EQ(got.hits[i].entry, want.hits[i].entry) << arg << " hit " << i;
        EXPECT_EQ(got.hits[i].argument, want.hits[i].argument) << arg << " hit " << i;
      }
      EXPECT_LE(asked, 1) << arg;
    }
  }
}

/// The words of the shell assignment NAME='...' in the completion script.
std::vector<std::string> completion_words(const std::string& script, const std::string& name) {
  std::string::size_type at = script.find("\n" + name + "='");
  if (at == std::string::npos) return {};
  // Skips the newline, the name, '=' and the opening quote: for "_cc392_options" that is 14 + 3 =
  // 17 characters.
  at += name.size() + 3;
  std::istringstream value(script.substr(at, script.find('\'', at) - at));
  std::vector<std::string> words;
  for (std::string w; value >> w;) words.push_back(w);
  return words;
}

TEST(option_table_data, bash_completion_lists_every_option) {
  std::ifstream in(TOOL392_COMPLETION_SOURCE_DIR "/cc392");
  ASSERT_TRUE(in) << TOOL392_COMPLETION_SOURCE_DIR "/cc392";
  std::string script((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // An option is completed with a blank after it unless every entry of its
  // name needs the argument attached.
  std::vector<std::string> spaced, attached;
  std::map<std::string, bool> alone;
  std::vector<std::string> order;
  for (const option_entry* e = option_table; e->name != nullptr; ++e) {
    if (e->name[0] != '-') continue;
    // Must come before the next statement, whose operator[] inserts the name. `order` keeps the
    // first appearance in the table, which the sorted map would lose.
    if (alone.count(e->name) == 0) order.push_back(e->name);
    // One entry that works without an attached argument is enough. -D needs its text attached and
    // goes to `attached`; -Wa also takes the next word and goes to `spaced`.
    alone[e->name] = alone[e->name] || e->argform != arg_form::attached;
  }
  for (const std::string& name : order) (alone[name] ? spaced : attached).push_back(name);
  // These words have no table entry, so they are added by hand; the script must list them last and
  // in this order.
  for (const char* word : {"-V", "-?", "--help", "--version"}) spaced.push_back(word);
  EXPECT_EQ(completion_words(script, "_cc392_options"), spaced);
  EXPECT_EQ(completion_words(script, "_cc392_attached"), attached);
}

TEST(usage, twenty_four_lines_with_the_name) {
  ::testing::internal::CaptureStdout();
  print_usage(stdout);
  // The capture sees only what has left stdio's buffer.
  std::fflush(stdout);
  std::string text = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 24);
  EXPECT_EQ(text.substr(0, text.find('\n')), "Usage: cc392 [options] files");
  EXPECT_NE(text.find("   -f <file> read arguments from file (\"-\" denotes standard input)\n"),
            std::string::npos);
}

}  // namespace
