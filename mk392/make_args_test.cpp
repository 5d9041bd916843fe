// The command line: option letters, passed-on words, the word lists.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "host.h"
#include "make_testing.h"

namespace {

using list = std::vector<std::string>;

class argstest : public langtest {
 protected:
  /// Parses the blank-separated words of `line`.
  outcome parse(const std::string& line) {
    words = splitwords(line);
    return runcaptured([&] {
      std::vector<const char*> argv;
      for (const std::string& w : words) argv.push_back(w.c_str());
      parseargs(static_cast<int>(argv.size()), argv.data());
    });
  }
  list words;
};

struct passcase {
  const char* line;
  const char* makeflags;
};

}  // namespace

TEST_F(argstest, PassedOnWordsGoIntoMakeflags) {
  const passcase cases[] = {
      {"-n -k", "MAKEFLAGS+=-n -k "},
      {"-nd", "MAKEFLAGS+="},  // the last letter, d, is not passed on
      {"-dn", "MAKEFLAGS+=-dn "},
      {"-fq file", "MAKEFLAGS+="},
      {"-G dir -W t -f m -w -b --", "MAKEFLAGS+="},
      {"- -D -S -e -i -q -r -s -t", "MAKEFLAGS+=-D -S -e -i -q -r -s -t "},
      {"goal X=1 -s", "MAKEFLAGS+=-s "},
      {"-sW t", "MAKEFLAGS+="},
      {"-Ws t", "MAKEFLAGS+="},
  };
  for (const passcase& c : cases) {
    SCOPED_TRACE(c.line);
    outcome o = parse(c.line);
    EXPECT_FALSE(o.exited);
    EXPECT_EQ(mk->makeflags, c.makeflags);
  }
}

TEST_F(argstest, LettersSetTheirOptions) {
  parse("-DDdd -eik -nqs -t -w -r");
  EXPECT_EQ(mk->dcount, 2);
  EXPECT_EQ(mk->opts.debug, 2);
  EXPECT_TRUE(mk->opts.envfirst && mk->opts.ignore && mk->opts.keepgoing);
  EXPECT_TRUE(mk->opts.dryrun && mk->opts.question && mk->opts.silent);
  EXPECT_TRUE(mk->opts.touch && mk->opts.tostdout);
  EXPECT_EQ(mk->shared.readrules, 0);
  EXPECT_FALSE(mk->opts.showlines);  // the main flow sets it from the D count
}

TEST_F(argstest, ArgumentTakesTheNextWordAndEndsTheWord) {
  parse("-fq file -G there -W made");
  EXPECT_EQ(mk->makefiles, list{"file"});
  EXPECT_FALSE(mk->opts.question);
  EXPECT_TRUE(mk->opts.hasworkdir);
  EXPECT_EQ(mk->opts.workdir, "there");
  ASSERT_NE(findtarget("made"), nullptr);
  EXPECT_EQ(findtarget("made")->time, mk->now);
}

TEST_F(argstest, GoalsDefinitionsAndMakefilesInOrder) {
  parse("b X=1 -f one a Y= -f two =z");
  EXPECT_EQ(mk->goals, (list{"b", "a"}));
  EXPECT_EQ(mk->cmdmacros, (list{"X=1", "Y=", "=z"}));
  EXPECT_EQ(mk->makefiles, (list{"one", "two"}));
}

TEST_F(argstest, SecondParseReplacesTheLists) {
  parse("g1 g2 g3 A=1 B=2 -f m1 -f m2");
  parse("h1 C=3");
  EXPECT_EQ(mk->goals, list{"h1"});
  EXPECT_EQ(mk->cmdmacros, list{"C=3"});
  EXPECT_TRUE(mk->makefiles.empty());
  // Options are not lists: they stay.
  parse("-k");
  parse("x");
  EXPECT_TRUE(mk->opts.keepgoing);
  EXPECT_TRUE(mk->goals == list{"x"});
}

TEST_F(argstest, UndoKeepGoingWinsInTheSameParseOnly) {
  parse("-k -S");
  EXPECT_FALSE(mk->opts.keepgoing);
  parse("-S -k");
  EXPECT_FALSE(mk->opts.keepgoing);
  parse("-S");
  parse("-k");
  EXPECT_TRUE(mk->opts.keepgoing);
}

TEST_F(argstest, UnknownLetterOrMissingArgumentPrintsUsage) {
  for (const char* line : {"-x", "-nx", "-f", "a -G", "-W", "-V", "-?"}) {
    SCOPED_TRACE(line);
    outcome o = parse(line);
    EXPECT_TRUE(o.exited);
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out.substr(0, 52), "Usage:\n\tmk392 [option...] [target...] [mac=def ...]\n");
    EXPECT_TRUE(o.err.empty());
  }
}

namespace {

/// The state a parse leaves that options and lists make up.
std::string parsed() {
  const options& o = mk->opts;
  std::string s;
  s += "D=" + std::to_string(mk->dcount) + " d=" + std::to_string(o.debug);
  s += " flags=";
  for (bool b : {o.envfirst, o.ignore, o.keepgoing, o.dryrun, o.question, o.silent, o.touch,
                 o.tostdout, o.always})
    s += b ? '1' : '0';
  s += " j=" + std::to_string(o.jobs) + " rules=" + std::to_string(mk->shared.readrules);
  s += " G=" + (o.hasworkdir ? o.workdir : std::string("-"));
  for (const std::string& f : mk->makefiles) s += " f=" + f;
  for (const std::string& g : mk->goals) s += " goal=" + g;
  for (const std::string& m : mk->cmdmacros) s += " def=" + m;
  return s + " [" + mk->makeflags + "]";
}

struct spellingcase {
  const char* longform;
  const char* shortform;
};

}  // namespace

/// Each long spelling against its letter, on the command line and in
/// MAKEFLAGS: the same options, lists and passed-on words.
TEST_F(argstest, LongSpellingsAreTheirLetters) {
  const spellingcase cases[] = {
      {"--always-make", "-B"},
      {"--directory=sub all", "-G sub all"},
      {"--directory sub all", "-G sub all"},
      {"-C sub all", "-G sub all"},
      {"--file=m.mk", "-f m.mk"},
      {"--file m.mk --makefile=n.mk", "-f m.mk -f n.mk"},
      {"--makefile m.mk", "-f m.mk"},
      {"--file=a=b", "-f a=b"},  // the first '=' ends the word
      {"--dry-run", "-n"},
      {"--just-print -k", "-n -k"},
      {"--keep-going", "-k"},
      {"--jobs", "-j"},
      {"--jobs=4", "-j4"},
      {"--jobs 4 all", "-j 4 all"},
      {"--jobs all", "-j all"},
      {"--silent", "-s"},
      {"--quiet", "-s"},
      {"--question", "-q"},
      {"--touch", "-t"},
      {"--ignore-errors", "-i"},
      {"-C", "-G"},  // both print the usage text
  };
  for (const spellingcase& c : cases) {
    SCOPED_TRACE(c.longform);
    auto run = [&](const char* line) {
      restart();
      outcome o = parse(line);
      std::string s = parsed() + (o.exited ? " exit=" + std::to_string(o.status) : "") + o.out;
      restart();
      outcome f = runcaptured([&] { parseflags(line); });
      return s + " | " + parsed() + (f.exited ? " exit=" + std::to_string(f.status) : "");
    };
    EXPECT_EQ(run(c.longform), run(c.shortform));
  }
  // What is passed on is the letter's word.
  parse("--dry-run --jobs=3 --keep-going --always-make --file m --directory d --touch");
  EXPECT_EQ(mk->makeflags, "MAKEFLAGS+=-n -j3 -k -B -t ");
}

TEST_F(argstest, UnknownOrMalformedLongWordPrintsUsage) {
  for (const char* line : {"--dry", "--no-such-option", "--dry-run=yes", "--file", "--file=",
                           "a --directory", "--jobs=0", "--jobs=x", "--jobs=", "--jobserver-auth=3,4",
                           "--help", "--version", "--targets", "--k"}) {
    SCOPED_TRACE(line);
    outcome o = parse(line);
    EXPECT_TRUE(o.exited);
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out.substr(0, 52), "Usage:\n\tmk392 [option...] [target...] [mac=def ...]\n");
  }
}

namespace {

struct flagscase {
  const char* value;
  std::string state;  ///< what parsed() shows after the parse ("usage": the usage text)
  list defs;
  /// The jobserver words kept: "WORD" before "--", "| WORD" after it, both
  /// as "WORD | WORD"; "" for none.
  const char* jobserver;
};

std::string jobservertext() {
  std::string text = mk->jobserverword;
  if (!mk->jobserverfallback.empty()) text += (text.empty() ? "| " : " | ") + mk->jobserverfallback;
  return text;
}

}  // namespace

/// MAKEFLAGS as GNU make writes it, and as mk392 appends to it.
TEST_F(argstest, MakeflagsValues) {
  const std::string p = std::to_string(host::processors());
  const std::string unset = "D=0 d=0 flags=000000000 j=1 rules=1 G=-";
  const flagscase cases[] = {
      // GNU make 4.3: make -j4
      {" -j4 --jobserver-auth=3,4", "D=0 d=0 flags=000000000 j=4 rules=1 G=-", {}, "--jobserver-auth=3,4"},
      // make -k -j2 X=1
      {"k -j2 --jobserver-auth=3,4 -- X=1", "D=0 d=0 flags=001000000 j=2 rules=1 G=-", {"X=1"},
       "--jobserver-auth=3,4"},
      // blanks and backslashes escaped, dollar signs doubled
      {"ks -- Z=$$$$x Y=c\\\\d X=a\\ b W=a\\ \\ b",
       "D=0 d=0 flags=001001000 j=1 rules=1 G=-", {"Z=$$x", "Y=c\\d", "X=a b", "W=a  b"}, ""},
      // GNU make 4.4 with a fifo; before 4.2 with --jobserver-fds
      {" -j8 --jobserver-auth=fifo:/tmp/GMfifo4242", "D=0 d=0 flags=000000000 j=8 rules=1 G=-", {},
       "--jobserver-auth=fifo:/tmp/GMfifo4242"},
      {" -j --jobserver-fds=5,6", "D=0 d=0 flags=000000000 j=" + p + " rules=1 G=-", {},
       "--jobserver-fds=5,6"},
      // the last jobserver word before "--" counts, and the last after it
      // (mk392's fifo) is kept beside it; neither is a definition
      {"--jobserver-fds=5,6 --jobserver-auth=fifo:/f", unset, {}, "--jobserver-auth=fifo:/f"},
      {"--jobserver-auth=fifo:/f --jobserver-auth=7,8", unset, {}, "--jobserver-auth=7,8"},
      {"k -j3 --jobserver-auth=7,8 -- X=1 --jobserver-auth=fifo:/a --jobserver-auth=fifo:/b",
       "D=0 d=0 flags=001000000 j=3 rules=1 G=-", {"X=1"},
       "--jobserver-auth=7,8 | --jobserver-auth=fifo:/b"},
      {"-- --jobserver-auth=fifo:/f", unset, {}, "| --jobserver-auth=fifo:/f"},
      // kept as written: whether they name a jobserver is found out later
      {"--jobserver-auth=gmu_token", unset, {}, "--jobserver-auth=gmu_token"},
      {"--jobserver-auth", unset, {}, "--jobserver-auth"},
      // other words of GNU make have no effect
      {" --no-print-directory --warn-undefined-variables --debug=b --output-sync=target --trace",
       unset, {}, ""},
      // long spellings mean what they mean on the command line
      {"--dry-run --jobs=3 --file=x.mk", "D=0 d=0 flags=000100000 j=3 rules=1 G=- f=x.mk", {},
       ""},
      // letters without a dash: only the first word, and not a definition
      {"rBei", "D=0 d=0 flags=110000001 j=1 rules=0 G=-", {}, ""},
      {"X=1 k", unset, {}, ""},
      // words after "--" that begin with '-' are options a run appended
      {"s -- X=1 -k -j3 ", "D=0 d=0 flags=001001000 j=3 rules=1 G=-", {"X=1"}, ""},
      // goals, definitions and -f names before "--" have no effect
      {"-s second X=1 -f other.mk", "D=0 d=0 flags=000001000 j=1 rules=1 G=- f=other.mk", {},
       ""},
      {"-- goal X=1 =2", unset, {"X=1", "=2"}, ""},
      {"", unset, {}, ""},
      // unknown letters
      {"kx", "usage", {}, ""},
      {" -j2 -l4", "usage", {}, ""},
  };
  for (const flagscase& c : cases) {
    SCOPED_TRACE(c.value);
    restart();
    list defs;
    outcome o = runcaptured([&] { defs = parseflags(c.value); });
    if (c.state == "usage") {
      EXPECT_TRUE(o.exited);
      EXPECT_EQ(o.out.substr(0, 7), "Usage:\n");
      continue;
    }
    ASSERT_FALSE(o.exited) << o.out;
    std::string state = parsed();
    EXPECT_EQ(state.substr(0, state.find(" [")), c.state);
    EXPECT_EQ(defs, c.defs);
    EXPECT_EQ(jobservertext(), c.jobserver);
    /// A count in MAKEFLAGS is not the run's own -j.
    EXPECT_FALSE(mk->jobsgiven);
  }
}

/// Only a -j of the command line makes the run a jobserver of its own.
TEST_F(argstest, JobsGivenOnTheCommandLine) {
  const std::pair<const char*, bool> cases[] = {
      {"-j4", true}, {"-j 4", true}, {"-kj", true}, {"--jobs=3", true}, {"--jobs", true},
      {"-k -s", false}, {"all X=-j4", false},
  };
  for (const auto& [line, given] : cases) {
    SCOPED_TRACE(line);
    restart();
    outcome o = parse(line);
    EXPECT_FALSE(o.exited);
    EXPECT_EQ(mk->jobsgiven, given);
  }
}

TEST_F(argstest, UsageText) {
  outcome o = runcaptured([] { usage(stdout); });
  EXPECT_TRUE(o.exited);
  EXPECT_EQ(o.status, 1);
  const char* expected =
      "Usage:\n\tmk392 [option...] [target...] [mac=def ...]\n"
      "\tmk392 -V\n"
      "\tmk392 -?\n"
      "\nSummary of options:\n"
      "\t-?\tShow invocation syntax.\n"
      "\t-D\tPrint makefile lines while being read. ``-DD'' produces more\n"
      "\t\tdetails.\n"
      "\t-G dirname\n"
      "\t\tChange to specified directory before reading a makefile\n"
      "\t-S\tUndo the effect of ``-k''\n"
      "\t-V\tDisplay version header only.\n"
      "\t-W target\n"
      "\t\tTreat target as if it has just been reconstructed.\n"
      "\t-d\tDisplay all time comparisons which indicate a target is out of\n"
      "\t\tdate. ``-dd'' produces more details.\n"
      "\t-e\tEnvironment variables override macro definitions.\n"
      "\t-f file\tUse file instead of ``makefile''. ``makefile''. ``-'' denotes\n"
      "\t\tstandard input.\n"
      "\t-i\tIgnore error codes returned by commands.\n"
      "\t-j [N]\tBuild up to N targets at the same time (no N: one per processor).\n"
      "\t-k\tOn error, abandon the work for the current target only.\n"
      "\t-n\tPerform a dry run.\n"
      "\t-q\tQuestion mode, don't build but set the exit status indicating\n"
      "\t\twhether or not the target is up to date.\n"
      "\t-r\tDo not read in the ``mk392.mk'' file.\n"
      "\t-s\tSilent mode. Do not print commands before execution.\n"
      "\t-t\tTouch the target files instead of reconstructing them.\n"
      "\t-w\tRedirect warnings and errors to standard output.\n";
  EXPECT_EQ(o.out, expected);
}

TEST(OptionTable, EveryLetterOnceAndOnlyCFGWTakeAWordAndJACount) {
  std::string letters;
  for (const optionentry* e = optiontable; e->letter != 0; ++e) {
    EXPECT_EQ(letters.find(e->letter), std::string::npos) << e->letter;
    letters += e->letter;
    optionarg want = std::strchr("CfGW", e->letter) != nullptr ? optionarg::word
                     : e->letter == 'j'                      ? optionarg::count
                                                             : optionarg::none;
    EXPECT_EQ(e->arg, want) << e->letter;
  }
  EXPECT_EQ(letters, "BCDGSWdefijknqrstwb-");
}

TEST(OptionTable, LongSpellingsNameKnownLettersOnce) {
  std::set<std::string> seen;
  std::string letters;
  for (const longoption* l = longoptiontable; l->word != nullptr; ++l) {
    EXPECT_TRUE(seen.insert(l->word).second) << l->word;
    bool known = false;
    for (const optionentry* e = optiontable; e->letter != 0; ++e) known = known || e->letter == l->letter;
    EXPECT_TRUE(known) << l->word;
    if (letters.find(l->letter) == std::string::npos) letters += l->letter;
  }
  EXPECT_EQ(letters, "BGfijknqst");
}

namespace {

/// The words of the shell assignment NAME='...' in the completion script.
list completionwords(const std::string& script, const std::string& name) {
  std::string::size_type at = script.find("\n" + name + "='");
  if (at == std::string::npos) return {};
  at += name.size() + 3;
  std::istringstream value(script.substr(at, script.find('\'', at) - at));
  list words;
  for (std::string w; value >> w;) words.push_back(w);
  return words;
}

}  // namespace

TEST(OptionTable, BashCompletionListsEveryOption) {
  std::ifstream in(TOOL392_COMPLETION_SOURCE_DIR "/mk392");
  ASSERT_TRUE(in) << TOOL392_COMPLETION_SOURCE_DIR "/mk392";
  std::string script((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Every letter but the two without effect, the long spellings, and the
  // words of the outermost command line.
  std::set<std::string> want = {"-V", "-?", "--help", "--version", "--targets", "--graph", "--compdb"};
  for (const optionentry* e = optiontable; e->letter != 0; ++e)
    if (e->letter != 'b' && e->letter != '-') want.insert(std::string{'-', e->letter});
  for (const longoption* l = longoptiontable; l->word != nullptr; ++l)
    want.insert(std::string("--") + l->word);
  list words = completionwords(script, "_mk392_options");
  EXPECT_EQ(std::set<std::string>(words.begin(), words.end()), want);
  EXPECT_EQ(words.size(), want.size());
  // The long spellings of -f and -G take their arguments as those do.
  list files, dirs;
  for (const longoption* l = longoptiontable; l->word != nullptr; ++l) {
    if (l->letter == 'f') files.push_back(std::string("--") + l->word);
    if (l->letter == 'G') dirs.push_back(std::string("--") + l->word);
  }
  EXPECT_EQ(completionwords(script, "_mk392_longfile"), files);
  EXPECT_EQ(completionwords(script, "_mk392_longdir"), dirs);
}
