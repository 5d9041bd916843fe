// The command line: the option table, parseargs and the usage text.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "grammar.h"
#include "host.h"
#include "id.h"
#include "make.h"

namespace {

/// Set by -S in the current parse; -S then wins over -k in that parse.
bool undokeepgoing = false;

// Repeats add up, also inside one word: -DDdd leaves both dcount and opts.debug at 2. parseargs
// does not reset them.
void countd(const char*) { ++mk->dcount; }
void setworkdir(const char* dir) {
  mk->opts.hasworkdir = true;
  mk->opts.workdir = dir;
}
void seenS(const char*) { undokeepgoing = true; }
void justmade(const char* name) { addtarget(name)->time = mk->now; }
void countdebug(const char*) { ++mk->opts.debug; }
void setenvfirst(const char*) { mk->opts.envfirst = true; }
void addmakefile(const char* name) { mk->makefiles.push_back(name); }
void setignore(const char*) { mk->opts.ignore = true; }
void setkeepgoing(const char*) { mk->opts.keepgoing = true; }
void setdryrun(const char*) { mk->opts.dryrun = true; }
void setquestion(const char*) { mk->opts.question = true; }
void norules(const char*) { mk->shared.readrules = false; }
void setsilent(const char*) { mk->opts.silent = true; }
void settouch(const char*) { mk->opts.touch = true; }
void settostdout(const char*) { mk->opts.tostdout = true; }
// The letter still needs its row: without one, findoption returns nullptr and the word ends in the
// usage text.
void noeffect(const char*) {}
/// -j without a number: one target per processor.
void setjobs(const char* count) { mk->opts.jobs = count != nullptr ? std::atoi(count) : host::processors(); }

/// True when `text` is a decimal number from 1 to 9999.
bool isjobcount(const char* text) {
  // The length is checked before the conversion, which keeps the value within 9999. "0012" passes
  // as 12; "0", "12345" and "4k" fail.
  std::size_t n = std::strlen(text);
  if (n == 0 || n > 4 || std::strspn(text, "0123456789") != n) return false;
  return std::atoi(text) >= 1;
}

// Decides only whether the word after -j belongs to it. It is wider than isjobcount on purpose of
// order: in "-j 0" the 0 is taken as the count and then refused, not made a goal.
bool isdigits(const char* text) {
  return *text != '\0' && std::strspn(text, "0123456789") == std::strlen(text);
}

const optionentry* findoption(char letter) {
  for (const optionentry* e = optiontable; e->letter != 0; ++e)
    if (e->letter == letter) return e;
  return nullptr;
}

}  // namespace

// Short names for the table's rows. Inside parseargs, `word` and `count` are local names that hide
// these, so the full spelling is needed there.
constexpr optionarg none = optionarg::none;
constexpr optionarg word = optionarg::word;
constexpr optionarg count = optionarg::count;

// No row that takes a word is passed on: parseargs would add the option word to MAKEFLAGS without
// the argument that follows it. The row with letter 0 must stay last, since findoption stops
// there.
const optionentry optiontable[] = {
    {'D', none, countd, true},        {'G', word, setworkdir, false},
    {'S', none, seenS, true},         {'W', word, justmade, false},
    {'d', none, countdebug, false},   {'e', none, setenvfirst, true},
    {'f', word, addmakefile, false},  {'i', none, setignore, true},
    {'j', count, setjobs, true},      {'k', none, setkeepgoing, true},
    {'n', none, setdryrun, true},     {'q', none, setquestion, true},
    {'r', none, norules, true},       {'s', none, setsilent, true},
    {'t', none, settouch, true},      {'w', none, settostdout, false},
    {'b', none, noeffect, false},     {'-', none, noeffect, false},
    {0, none, nullptr, false},
};

// Options set by an earlier parse stay in force; only the lists, makeflags and the note of -S
// start afresh.
void parseargs(int count, const char* const* words) {
  // Must come before the words are read, because -W stamps its target with this time.
  mk->now = host::now();
  mk->makeflags = "MAKEFLAGS+=";
  /// Each parse writes its lists from the start: a second parse replaces
  /// what the first one stored.
  mk->goals.clear();
  mk->makefiles.clear();
  mk->cmdmacros.clear();
  undokeepgoing = false;

  for (int i = 0; i < count; ++i) {
    const char* word = words[i];
    // A lone "-" also comes here and has no letters, so it does nothing and is not a goal.
    if (word[0] == '-') {
      bool passedon = false;
      /// A count is passed on as the word up to its letter and the number
      /// it gave, so that a nested run builds with the same count.
      std::string passed = word;
      for (const char* p = word + 1; *p != '\0'; ++p) {
        const optionentry* e = findoption(*p);
        if (e == nullptr) usage(stdout);
        const char* arg = nullptr;
        if (e->arg == optionarg::word) {
          if (i + 1 >= count) usage(stdout);
          // The next word is taken whatever it looks like, even with a leading '-', and the loop
          // then skips it.
          arg = words[++i];
        } else if (e->arg == optionarg::count) {
          // "-j4" takes the rest of the word and "-j 4" the next word, while "-j all" leaves `arg`
          // null and all a goal.
          if (p[1] != '\0') {
            arg = p + 1;
          } else if (i + 1 < count && isdigits(words[i + 1])) {
            arg = words[++i];
          }
          if (arg != nullptr && !isjobcount(arg)) usage(stdout);
        }
        e->apply(arg);
        // The last letter read decides for the whole word: -dn is passed on complete, -nd not at
        // all.
        passedon = e->passedon;
        // Reads the count that apply has just stored: "-kj 4" becomes "-kj4", and a plain -j on 8
        // processors becomes "-j8".
        if (e->arg == optionarg::count)
          passed = std::string(word, p + 1) + std::to_string(mk->opts.jobs);
        // What follows in this word is the argument itself or is ignored: in "-fq file" the q sets
        // nothing.
        if (e->arg != optionarg::none) break;
      }
      if (passedon) {
        mk->makeflags += passed;
        mk->makeflags += ' ';
      }
    } else if (std::strchr(word, '=') != nullptr) {
      // An '=' anywhere makes a definition, even in "=z", so a goal given here cannot contain one.
      mk->cmdmacros.push_back(word);
    } else {
      mk->goals.push_back(word);
    }
  }
  // Done after the loop so that "-S -k" and "-k -S" end alike; it also clears a -k kept from an
  // earlier parse.
  if (undokeepgoing) mk->opts.keepgoing = false;
}

// The UsageText test compares this text in full, so a change of wording has to be made there too.
void printusage(std::FILE* stream) {
  const char* name = ident.progname;
  std::fprintf(stream, "Usage:\n\t%s [option...] [target...] [mac=def ...]\n", name);
  std::fprintf(stream, "\t%s -V\n", name);
  std::fprintf(stream, "\t%s -?\n", name);
  std::fputs("\nSummary of options:\n", stream);
  std::fputs("\t-?\tShow invocation syntax.\n", stream);
  std::fputs("\t-D\tPrint makefile lines while being read. ``-DD'' produces more\n", stream);
  std::fputs("\t\tdetails.\n", stream);
  std::fputs("\t-G dirname\n", stream);
  std::fputs("\t\tChange to specified directory before reading a makefile\n", stream);
  std::fputs("\t-S\tUndo the effect of ``-k''\n", stream);
  std::fputs("\t-V\tDisplay version header only.\n", stream);
  std::fputs("\t-W target\n", stream);
  std::fputs("\t\tTreat target as if it has just been reconstructed.\n", stream);
  std::fputs("\t-d\tDisplay all time comparisons which indicate a target is out of\n", stream);
  std::fputs("\t\tdate. ``-dd'' produces more details.\n", stream);
  std::fputs("\t-e\tEnvironment variables override macro definitions.\n", stream);
  std::fputs("\t-f file\tUse file instead of ``makefile''. ``makefile''. ``-'' denotes\n",
             stream);
  std::fputs("\t\tstandard input.\n", stream);
  std::fputs("\t-i\tIgnore error codes returned by commands.\n", stream);
  std::fputs("\t-j [N]\tBuild up to N targets at the same time (no N: one per processor).\n",
             stream);
  std::fputs("\t-k\tOn error, abandon the work for the current target only.\n", stream);
  std::fputs("\t-n\tPerform a dry run.\n", stream);
  std::fputs("\t-q\tQuestion mode, don't build but set the exit status indicating\n", stream);
  std::fputs("\t\twhether or not the target is up to date.\n", stream);
  std::fprintf(stream, "\t-r\tDo not read in the ``%s.mk'' file.\n", name);
  std::fputs("\t-s\tSilent mode. Do not print commands before execution.\n", stream);
  std::fputs("\t-t\tTouch the target files instead of reconstructing them.\n", stream);
  std::fputs("\t-w\tRedirect warnings and errors to standard output.\n", stream);
}

// Never returns, and parseargs relies on that: after a failed check it goes straight on to use the
// option row or the next word.
void usage(std::FILE* stream) {
  printusage(stream);
  stoprun(1);
}
