// The command line: option letters, passed-on words, the word lists.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <sstream>

#include "host.h"
#include "mainflow_testing.h"
#include "words.h"

namespace {

using list = std::vector<std::string>;

class argstest : public langtest {
 protected:
  /// Parses the blank-separated words of `line`.
  outcome parse(const std::string& line) {
    words = splitwords(line);
    return runcaptured(fresh->run, [&] {
      std::vector<const char*> argv;
      for (const std::string& w : words) argv.push_back(w.c_str());
      parseargs(fresh->run, static_cast<int>(argv.size()), argv.data());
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
    EXPECT_EQ(fresh->run.makeflags, c.makeflags);
  }
}

TEST_F(argstest, LettersSetTheirOptions) {
  parse("-DDdd -eik -nqs -t -w -r");
  EXPECT_EQ(fresh->run.dcount, 2);
  EXPECT_EQ(fresh->run.opts.debug, 2);
  EXPECT_TRUE(fresh->run.opts.envfirst && fresh->run.opts.ignore && fresh->run.opts.keepgoing);
  EXPECT_TRUE(fresh->run.opts.dryrun && fresh->run.opts.question && fresh->run.opts.silent);
  EXPECT_TRUE(fresh->run.opts.touch && fresh->run.opts.tostdout);
  EXPECT_EQ(fresh->run.shared.readrules, 0);
  EXPECT_FALSE(fresh->run.opts.showlines);  // the main flow sets it from the D count
}

TEST_F(argstest, ArgumentTakesTheNextWordAndEndsTheWord) {
  parse("-fq file -G there -W made");
  EXPECT_EQ(fresh->run.makefiles, list{"file"});
  EXPECT_FALSE(fresh->run.opts.question);
  EXPECT_TRUE(fresh->run.opts.hasworkdir);
  EXPECT_EQ(fresh->run.opts.workdir, "there");
  ASSERT_NE(findtarget(fresh->run, "made"), nullptr);
  EXPECT_EQ(findtarget(fresh->run, "made")->time, fresh->run.now);
}

TEST_F(argstest, GoalsDefinitionsAndMakefilesInOrder) {
  parse("b X=1 -f one a Y= -f two =z");
  EXPECT_EQ(fresh->run.goals, (list{"b", "a"}));
  EXPECT_EQ(fresh->run.cmdmacros, (list{"X=1", "Y=", "=z"}));
  EXPECT_EQ(fresh->run.makefiles, (list{"one", "two"}));
}

TEST_F(argstest, SecondParseReplacesTheLists) {
  parse("g1 g2 g3 A=1 B=2 -f m1 -f m2");
  parse("h1 C=3");
  EXPECT_EQ(fresh->run.goals, list{"h1"});
  EXPECT_EQ(fresh->run.cmdmacros, list{"C=3"});
  EXPECT_TRUE(fresh->run.makefiles.empty());
  // Options are not lists: they stay.
  parse("-k");
  parse("x");
  EXPECT_TRUE(fresh->run.opts.keepgoing);
  EXPECT_TRUE(fresh->run.goals == list{"x"});
}

TEST_F(argstest, UndoKeepGoingWinsInTheSameParseOnly) {
  parse("-k -S");
  EXPECT_FALSE(fresh->run.opts.keepgoing);
  parse("-S -k");
  EXPECT_FALSE(fresh->run.opts.keepgoing);
  parse("-S");
  parse("-k");
  EXPECT_TRUE(fresh->run.opts.keepgoing);
}

/// A bad option names itself in one line on standard error, then the
/// usage text follows on standard output.
TEST_F(argstest, UnknownLetterOrMissingArgumentPrintsUsage) {
  const std::pair<const char*, const char*> cases[] = {
      {"-x", "mk392: unknown option '-x'\n"},
      {"-nx", "mk392: unknown option '-x'\n"},
      {"-f", "mk392: -f: needs an argument\n"},
      {"a -G", "mk392: -G: needs an argument\n"},
      {"-W", "mk392: -W: needs an argument\n"},
      {"-V", "mk392: unknown option '-V'\n"},
      {"-?", "mk392: unknown option '-?'\n"},
      {"-j0", "mk392: -j: N must be a number from 1 to 9999\n"},
      {"-kj 10000", "mk392: -j: N must be a number from 1 to 9999\n"},
  };
  for (const auto& [line, message] : cases) {
    SCOPED_TRACE(line);
    outcome o = parse(line);
    EXPECT_TRUE(o.exited);
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out.substr(0, 52), "Usage:\n\tmk392 [option...] [target...] [mac=def ...]\n");
    EXPECT_EQ(o.err, message);
  }
}

namespace {

/// The state a parse leaves that options and lists make up.
std::string parsed(const mainrun& run) {
  const options& o = run.opts;
  std::string s;
  s += "D=" + std::to_string(run.dcount) + " d=" + std::to_string(o.debug);
  s += " flags=";
  for (bool b : {o.envfirst, o.ignore, o.keepgoing, o.dryrun, o.question, o.silent, o.touch,
                 o.tostdout, o.always})
    s += b ? '1' : '0';
  s += " j=" + std::to_string(o.jobs) + " rules=" + std::to_string(run.shared.readrules);
  s += " G=" + (o.hasworkdir ? o.workdir : std::string("-"));
  if (o.printdir) s += " printdir";
  for (const std::string& f : run.makefiles) s += " f=" + f;
  for (const std::string& g : run.goals) s += " goal=" + g;
  for (const std::string& m : run.cmdmacros) s += " def=" + m;
  return s + " [" + run.makeflags + "]";
}

struct spellingcase {
  const char* longform;
  const char* shortform;
};

}  // namespace

/// Each long spelling against its letter, on the command line and in
/// MAKEFLAGS: the same options, lists and passed-on words.
/// A nested run reads a command line of its own: it starts with none of
/// its parent's lists, keeps the options (but -G), answers --compdb into
/// its parent's list, and leaves the parent's command line as it was.
TEST_F(argstest, NestedRunParsesACommandLineOfItsOwn) {
  parse("outer X=1 -f m1 -k -D -G there");
  std::vector<std::string> entries;
  fresh->run.compdb = &entries;
  {
    mainrun nested(fresh->run);
    EXPECT_TRUE(nested.goals.empty() && nested.cmdmacros.empty() && nested.makefiles.empty());
    EXPECT_EQ(nested.dcount, 0);
    EXPECT_TRUE(nested.makeflags.empty());
    EXPECT_TRUE(nested.opts.keepgoing);
    EXPECT_FALSE(nested.opts.hasworkdir);
    EXPECT_EQ(nested.compdb, &entries);
    const char* words[] = {"inner", "Y=2", "-f", "m2", "-s"};
    outcome o = runcaptured(nested, [&] { parseargs(nested, 5, words); });
    ASSERT_FALSE(o.exited) << o.err;
    EXPECT_EQ(parsed(nested),
              "D=0 d=0 flags=001001000 j=1 rules=1 G=- f=m2 goal=inner def=Y=2 [MAKEFLAGS+=-s ]");
  }
  EXPECT_EQ(parsed(fresh->run),
            "D=1 d=0 flags=001000000 j=1 rules=1 G=there f=m1 goal=outer def=X=1 "
            "[MAKEFLAGS+=-k -D ]");
}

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
      std::string s =
          parsed(fresh->run) + (o.exited ? " exit=" + std::to_string(o.status) : "") + o.out;
      restart();
      outcome f = runcaptured(fresh->run, [&] { parseflags(fresh->run, line); });
      return s + " | " + parsed(fresh->run) + (f.exited ? " exit=" + std::to_string(f.status) : "");
    };
    EXPECT_EQ(run(c.longform), run(c.shortform));
  }
  // What is passed on is the letter's word.
  parse("--dry-run --jobs=3 --keep-going --always-make --file m --directory d --touch");
  EXPECT_EQ(fresh->run.makeflags, "MAKEFLAGS+=-n -j3 -k -B -t ");
}

TEST_F(argstest, UnknownOrMalformedLongWordPrintsUsage) {
  const std::pair<const char*, const char*> cases[] = {
      {"--dry", "unknown option '--dry'"},
      {"--no-such-option", "unknown option '--no-such-option'"},
      {"--output-sync=target", "unknown option '--output-sync'"},
      {"--dry-run=yes", "--dry-run: takes no argument"},
      {"--print-directory=yes", "--print-directory: takes no argument"},
      {"--file", "--file: needs an argument"},
      {"--file=", "--file: needs an argument"},
      {"a --directory", "--directory: needs an argument"},
      {"--jobs=0", "--jobs: N must be a number from 1 to 9999"},
      {"--jobs=x", "--jobs: N must be a number from 1 to 9999"},
      {"--jobs=abc", "--jobs: N must be a number from 1 to 9999"},
      {"--jobs=", "--jobs: N must be a number from 1 to 9999"},
      {"--jobserver-auth=3,4", "unknown option '--jobserver-auth'"},
      {"--help", "unknown option '--help'"},
      {"--version", "unknown option '--version'"},
      {"--targets", "unknown option '--targets'"},
      {"--k", "unknown option '--k'"},
  };
  for (const auto& [line, message] : cases) {
    SCOPED_TRACE(line);
    outcome o = parse(line);
    EXPECT_TRUE(o.exited);
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out.substr(0, 52), "Usage:\n\tmk392 [option...] [target...] [mac=def ...]\n");
    EXPECT_EQ(o.err, std::string("mk392: ") + message + "\n");
  }
}

/// --print-directory and --no-print-directory: the last one counts; -w
/// keeps its meaning.
TEST_F(argstest, PrintDirectory) {
  parse("--print-directory");
  EXPECT_TRUE(fresh->run.opts.printdir);
  EXPECT_EQ(fresh->run.makeflags, "MAKEFLAGS+=");
  parse("--print-directory --no-print-directory");
  EXPECT_FALSE(fresh->run.opts.printdir);
  restart();
  parse("-w");
  EXPECT_FALSE(fresh->run.opts.printdir);
  EXPECT_TRUE(fresh->run.opts.tostdout);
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

std::string jobservertext(const mainrun& run) {
  std::string text = run.jobserverword;
  if (!run.jobserverfallback.empty()) text += (text.empty() ? "| " : " | ") + run.jobserverfallback;
  return text;
}

/// MAKELEVEL in the environment while it lives, as GNU make sets it for
/// its commands; gone (as before) when it goes.
class makelevel {
 public:
  explicit makelevel(bool set) : had(host::getenv("MAKELEVEL", old)) {
    if (set) {
      host::setenv("MAKELEVEL", "1");
    } else {
      host::unsetenv("MAKELEVEL");
    }
  }
  ~makelevel() {
    if (had) {
      host::setenv("MAKELEVEL", old);
    } else {
      host::unsetenv("MAKELEVEL");
    }
  }

 private:
  std::string old;
  bool had;
};

/// Parses each case's value with or without MAKELEVEL in the environment
/// and checks the options, the definitions and the jobserver words;
/// `restart` makes a fresh run for each.
void checkflags(const flagscase* begin, const flagscase* end, bool undergnu,
                const std::function<mainrun&()>& restart) {

  makelevel level(undergnu);
  for (const flagscase* c = begin; c != end; ++c) {
    SCOPED_TRACE(c->value);
    mainrun& run = restart();
    list defs;
    outcome o = runcaptured(run, [&] { defs = parseflags(run, c->value); });
    if (c->state == "usage") {
      EXPECT_TRUE(o.exited);
      EXPECT_EQ(o.out.substr(0, 7), "Usage:\n");
      continue;
    }
    ASSERT_FALSE(o.exited) << o.out;
    std::string state = parsed(run);
    EXPECT_EQ(state.substr(0, state.find(" [")), c->state);
    EXPECT_EQ(defs, c->defs);
    EXPECT_EQ(jobservertext(run), c->jobserver);
    /// A count in MAKEFLAGS is not the run's own -j.
    EXPECT_FALSE(run.jobsgiven);
  }
}

const std::string unset = "D=0 d=0 flags=000000000 j=1 rules=1 G=-";

}  // namespace

/// MAKEFLAGS as GNU make (4.3, 4.4) writes it, and as mk392 appends to it:
/// read in GNU make's meaning, under MAKELEVEL or with a jobserver word.
TEST_F(argstest, MakeflagsFromGnuMake) {
  const std::string p = std::to_string(host::processors());
  const flagscase cases[] = {
      // make -j4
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
      // GNU make's -r and -R (built-in rules and variables), -O, -l, -L, -I,
      // -d, --debug, --trace, --eval, --shuffle, --warn-undefined-variables:
      // no effect
      {"rR", unset, {}, ""},
      {"rR -j4 -Otarget --jobserver-auth=3,4", "D=0 d=0 flags=000000000 j=4 rules=1 G=-", {},
       "--jobserver-auth=3,4"},
      {"kL -l4", "D=0 d=0 flags=001000000 j=1 rules=1 G=-", {}, ""},
      {"BeikLs --warn-undefined-variables", "D=0 d=0 flags=111001001 j=1 rules=1 G=-", {}, ""},
      {" -I/tmp -I/a\\ b -Wx.c", unset, {}, ""},
      {"d -j", "D=0 d=0 flags=000000000 j=" + p + " rules=1 G=-", {}, ""},
      {" -j3 -Oline --debug=b --trace --shuffle=random --eval=X\\=1 -EY=2", "D=0 d=0 flags=000000000 j=3 rules=1 G=-", {}, ""},
      {"nqt", "D=0 d=0 flags=000110100 j=1 rules=1 G=-", {}, ""},
      {"Beir", "D=0 d=0 flags=110000001 j=1 rules=1 G=-", {}, ""},
      {"rBei", unset, {}, ""},  // not in GNU make's order: a name
      // w (-w, or -C of GNU make) prints the directory lines, as
      // --print-directory; --no-print-directory does not
      {"w", "D=0 d=0 flags=000000000 j=1 rules=1 G=- printdir", {}, ""},
      {"kw --no-print-directory", "D=0 d=0 flags=001000000 j=1 rules=1 G=-", {}, ""},
      // a first word that cannot be GNU make's letters is a name
      {"other", unset, {}, ""},
      {"kisses", unset, {}, ""},
      {"ki", unset, {}, ""},  // not in GNU make's order
      {"X=1 k", unset, {}, ""},
      // words a run of mk392 appended, after "--" or not, are mk392's
      {"s -- X=1 -k -j3 ", "D=0 d=0 flags=001001000 j=3 rules=1 G=-", {"X=1"}, ""},
      {"k -j2 --jobserver-auth=3,4 -r -D ", "D=1 d=0 flags=001000000 j=2 rules=0 G=-", {},
       "--jobserver-auth=3,4"},
      {"ks -j4 --jobserver-auth=3,4 -- --jobserver-auth=fifo:/f -r",
       "D=0 d=0 flags=001001000 j=4 rules=0 G=-", {}, "--jobserver-auth=3,4 | --jobserver-auth=fifo:/f"},
      // goals, definitions and words of no known form before "--": no effect
      {" goal X=1 -x -f other.mk -G .", unset, {}, ""},
      {"-- goal X=1 =2", unset, {"X=1", "=2"}, ""},
      {"", unset, {}, ""},
  };
  checkflags(std::begin(cases), std::end(cases), true, [this]() -> mainrun& {
    restart();
    return fresh->run;
  });
}

/// MAKEFLAGS set by hand, or by mk392 itself: read as the command line is.
TEST_F(argstest, MakeflagsOfMk392) {
  const flagscase cases[] = {
      // other words of GNU make have no effect
      {" --no-print-directory --warn-undefined-variables --debug=b --output-sync=target --trace",
       unset, {}, ""},
      // long spellings mean what they mean on the command line
      {"--dry-run --jobs=3 --file=x.mk", "D=0 d=0 flags=000100000 j=3 rules=1 G=- f=x.mk", {},
       ""},
      {"--print-directory", unset + " printdir", {}, ""},
      // a first word without a dash is a name
      {"other", unset, {}, ""},
      {"ks", unset, {}, ""},
      {"rBei", unset, {}, ""},
      {"X=1 k", unset, {}, ""},
      {"s -- X=1 -k -j3 ", "D=0 d=0 flags=001000000 j=3 rules=1 G=-", {"X=1"}, ""},
      // mk392's own: -r is mk392's
      {"-r -k -j3  -r ", "D=0 d=0 flags=001000000 j=3 rules=0 G=-", {}, ""},
      // goals, definitions and -f names before "--" have no effect
      {"-s second X=1 -f other.mk", "D=0 d=0 flags=000001000 j=1 rules=1 G=- f=other.mk", {},
       ""},
      {"-- goal X=1 =2", unset, {"X=1", "=2"}, ""},
      {"", unset, {}, ""},
      // unknown letters
      {"-kx", "usage", {}, ""},
      {" -j2 -l4", "usage", {}, ""},
  };
  checkflags(std::begin(cases), std::end(cases), false, [this]() -> mainrun& {
    restart();
    return fresh->run;
  });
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
    EXPECT_EQ(fresh->run.jobsgiven, given);
  }
}

TEST_F(argstest, UsageText) {
  outcome o = runcaptured(fresh->run, [this] { usage(fresh->run); });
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
    if (l->letter == 0) {
      EXPECT_NE(l->apply, nullptr) << l->word;
      continue;
    }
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
  std::set<std::string> want = {"-V", "-?", "--help", "--version", "--targets", "--graph", "--compdb",
                               "--cache-stats"};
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

/// The default rules file of a program in /usr/bin is sought in /etc once
/// /usr/etc has none (the Debian package puts it there); a tree installed
/// anywhere else keeps its own etc/.
TEST(RulesFile, FhsPlaceOfAUsrInstall) {
  EXPECT_EQ(fhsrulespath("/usr/etc/mk392.mk"), "/etc/mk392.mk");
  EXPECT_EQ(fhsrulespath("/usr/local/etc/mk392.mk"), "");
  EXPECT_EQ(fhsrulespath("/opt/tool392/etc/mk392.mk"), "");
  EXPECT_EQ(fhsrulespath("/home/me/usr/etc/mk392.mk"), "");
  EXPECT_EQ(fhsrulespath("usr/etc/mk392.mk"), "");
}
