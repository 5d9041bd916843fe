// The command line: the option table with its long spellings, parseargs,
// the words of MAKEFLAGS and the usage text.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "records.h"
#include "messages.h"
#include "words.h"
#include "host.h"
#include "id.h"
#include "mainflow.h"
#include "buildstatus.h"
#include "state.h"

namespace {

void countd(optionparse& parse, const char*) { ++parse.run.dcount; }
void setworkdir(optionparse& parse, const char* dir) {
  parse.run.opts.hasworkdir = true;
  parse.run.opts.workdir = dir;
}
void seenS(optionparse& parse, const char*) { parse.undokeepgoing = true; }
void justmade(optionparse& parse, const char* name) {
  addtarget(parse.run, name)->time = parse.run.now;
}
void setalways(optionparse& parse, const char*) { parse.run.opts.always = true; }
void countdebug(optionparse& parse, const char*) { ++parse.run.opts.debug; }
void setenvfirst(optionparse& parse, const char*) { parse.run.opts.envfirst = true; }
void addmakefile(optionparse& parse, const char* name) { parse.run.makefiles.push_back(name); }
void setignore(optionparse& parse, const char*) { parse.run.opts.ignore = true; }
void setkeepgoing(optionparse& parse, const char*) { parse.run.opts.keepgoing = true; }
void setdryrun(optionparse& parse, const char*) { parse.run.opts.dryrun = true; }
void setquestion(optionparse& parse, const char*) { parse.run.opts.question = true; }
void norules(optionparse& parse, const char*) { parse.run.shared.readrules = false; }
void setsilent(optionparse& parse, const char*) { parse.run.opts.silent = true; }
void settouch(optionparse& parse, const char*) { parse.run.opts.touch = true; }
void settostdout(optionparse& parse, const char*) { parse.run.opts.tostdout = true; }
void noeffect(optionparse&, const char*) {}
/// -j without a number: one target per processor.
void setjobs(optionparse& parse, const char* count) {
  parse.run.opts.jobs = count != nullptr ? std::atoi(count) : host::processors();
}

void setprintdir(optionparse& parse, const char*) { parse.run.opts.printdir = true; }
void noprintdir(optionparse& parse, const char*) { parse.run.opts.printdir = false; }

/// A bad option word: a line on standard error that names it, then the
/// usage text.
[[noreturn]] void badoption(optionparse& parse, const std::string& text) {
  std::fflush(stdout);
  error(parse.run, 0, text);
  usage(parse.run);
}

[[noreturn]] void unknownoption(optionparse& parse, const std::string& spelling) {
  badoption(parse, "unknown option '" + spelling + "'");
}

[[noreturn]] void noargument(optionparse& parse, const std::string& spelling) {
  badoption(parse, spelling + ": needs an argument");
}

[[noreturn]] void badcount(optionparse& parse, const std::string& spelling) {
  badoption(parse, spelling + ": N must be a number from 1 to 9999");
}

/// True when `text` is a decimal number from 1 to 9999.
bool isjobcount(const char* text) {
  std::size_t n = std::strlen(text);
  if (n == 0 || n > 4 || std::strspn(text, "0123456789") != n) return false;
  return std::atoi(text) >= 1;
}

bool isdigits(const char* text) {
  return *text != '\0' && std::strspn(text, "0123456789") == std::strlen(text);
}

const optionentry* findoption(char letter) {
  for (const optionentry* e = optiontable; e->letter != 0; ++e)
    if (e->letter == letter) return e;
  return nullptr;
}

const longoption* findlong(std::string_view word) {
  for (const longoption* l = longoptiontable; l->word != nullptr; ++l)
    if (word == l->word) return l;
  return nullptr;
}

/// Where option words come from. On the command line an unknown --word is
/// an error; in MAKEFLAGS, GNU make writes --words of its own.
enum class wordsource { commandline, makeflags };

/// GNU make's words that name its jobserver ("--jobserver-auth=R,W" or
/// "=fifo:PATH", before 4.2 "--jobserver-fds=R,W"). They are kept as they
/// are; joining the jobserver reads them (slots.h).
constexpr const char* jobserverspellings[] = {"jobserver-auth", "jobserver-fds"};

/// The letters of the option word words[i], one by one; `i` moves over an
/// argument word a letter takes. The text passed on in MAKEFLAGS, empty
/// when the last letter handled is not passed on.
std::string letterword(optionparse& parse, int count, const char* const* words, int& i,
                       wordsource from) {
  const char* word = words[i];
  bool passedon = false;
  /// A count is passed on as the word up to its letter and the number it
  /// gave, so that a nested run builds with the same count.
  std::string passed = word;
  for (const char* p = word + 1; *p != '\0'; ++p) {
    const optionentry* e = findoption(*p);
    const std::string spelling{'-', *p};
    if (e == nullptr) unknownoption(parse, spelling);
    const char* arg = nullptr;
    if (e->arg == optionarg::word) {
      if (i + 1 >= count) noargument(parse, spelling);
      arg = words[++i];
    } else if (e->arg == optionarg::count) {
      if (p[1] != '\0') {
        arg = p + 1;
      } else if (i + 1 < count && isdigits(words[i + 1])) {
        arg = words[++i];
      }
      if (arg != nullptr && !isjobcount(arg)) badcount(parse, spelling);
    }
    e->apply(parse, arg);
    passedon = e->passedon;
    if (e->arg == optionarg::count) {
      passed = std::string(word, p + 1) + std::to_string(parse.run.opts.jobs);
      if (from == wordsource::commandline) parse.run.jobsgiven = true;
    }
    if (e->arg != optionarg::none) break;
  }
  return passedon ? passed : std::string();
}

/// The long option word words[i] ("--word" or "--word=value"), as
/// letterword. It is passed on as its letter would be on its own.
std::string longword(optionparse& parse, int count, const char* const* words, int& i,
                     wordsource from) {
  const char* word = words[i];
  const char* eq = std::strchr(word, '=');
  const std::string_view name(word + 2, eq != nullptr ? static_cast<std::size_t>(eq - word - 2)
                                                      : std::strlen(word + 2));
  const char* value = eq != nullptr ? eq + 1 : nullptr;
  const longoption* l = findlong(name);
  const std::string spelling = "--" + std::string(name);
  if (l == nullptr) {
    if (from == wordsource::commandline) unknownoption(parse, spelling);
    for (const char* js : jobserverspellings)
      if (name == js) (parse.afterdashes ? parse.run.jobserverfallback : parse.run.jobserverword) = word;
    return {};
  }
  if (l->letter == 0) {
    if (value != nullptr) badoption(parse, spelling + ": takes no argument");
    l->apply(parse, nullptr);
    return {};
  }
  const optionentry* e = findoption(l->letter);
  const char* arg = nullptr;
  switch (e->arg) {
    case optionarg::none:
      if (value != nullptr) badoption(parse, spelling + ": takes no argument");
      break;
    case optionarg::word:
      if (value != nullptr) {
        if (*value == '\0') noargument(parse, spelling);
        arg = value;
      } else {
        if (i + 1 >= count) noargument(parse, spelling);
        arg = words[++i];
      }
      break;
    case optionarg::count:
      if (value != nullptr) {
        arg = value;
      } else if (i + 1 < count && isdigits(words[i + 1])) {
        arg = words[++i];
      }
      if (arg != nullptr && !isjobcount(arg)) badcount(parse, spelling);
      break;
  }
  e->apply(parse, arg);
  if (e->arg == optionarg::count && from == wordsource::commandline) parse.run.jobsgiven = true;
  if (!e->passedon) return {};
  std::string passed{'-', e->letter};
  if (e->arg == optionarg::count) passed += std::to_string(parse.run.opts.jobs);
  return passed;
}

/// The option word words[i]: a long one when it begins with "--" and goes
/// on, else letters ("--" alone is the letter '-').
std::string optionword(optionparse& parse, int count, const char* const* words, int& i,
                       wordsource from) {
  const char* word = words[i];
  if (word[1] == '-' && word[2] != '\0') return longword(parse, count, words, i, from);
  return letterword(parse, count, words, i, from);
}

/// The start of each parse: it writes its lists from the start, so a
/// second parse replaces what the first one stored.
void startparse(mainrun& run) {
  run.now = host::now();
  run.makeflags = "MAKEFLAGS+=";
  run.goals.clear();
  run.makefiles.clear();
  run.cmdmacros.clear();
}

void endparse(const optionparse& parse) {
  if (parse.undokeepgoing) parse.run.opts.keepgoing = false;
}

/// Finds the word "--" in a MAKEFLAGS value, its words cut as GNU make
/// cuts them: `head` is where it starts, `tail` just after it.
bool finddashes(const std::string& value, std::size_t& head, std::size_t& tail) {
  const std::size_t n = value.size();
  std::size_t p = 0;
  for (;;) {
    while (p < n && iswhite(static_cast<unsigned char>(value[p]))) ++p;
    if (p >= n) return false;
    const std::size_t start = p;
    while (p < n && !iswhite(static_cast<unsigned char>(value[p])))
      p += value[p] == '\\' && p + 1 < n ? 2 : 1;
    if (p - start == 2 && value.compare(start, 2, "--") == 0) {
      head = start;
      tail = p;
      return true;
    }
  }
}

/// The words of `text` as GNU make reads its MAKEFLAGS: "$$" stands for
/// one dollar sign, and a backslash puts the next character (a blank too)
/// into the word as it is.
std::vector<std::string> gnuwords(std::string_view text) {
  std::string plain;
  for (std::size_t p = 0; p < text.size(); ++p) {
    plain += text[p];
    if (text[p] == '$' && p + 1 < text.size() && text[p + 1] == '$') ++p;
  }
  std::vector<std::string> words;
  std::string word;
  bool inword = false;
  for (std::size_t p = 0; p < plain.size(); ++p) {
    char c = plain[p];
    if (iswhite(static_cast<unsigned char>(c))) {
      if (inword) words.push_back(std::move(word));
      word.clear();
      inword = false;
      continue;
    }
    if (c == '\\' && p + 1 < plain.size()) c = plain[++p];
    word += c;
    inword = true;
  }
  if (inword) words.push_back(std::move(word));
  return words;
}

}  // namespace

constexpr optionarg none = optionarg::none;
constexpr optionarg word = optionarg::word;
constexpr optionarg count = optionarg::count;

const optionentry optiontable[] = {
    {'B', none, setalways, true},     {'C', word, setworkdir, false},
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

/// GNU make's long spellings of the letters that mean the same in both.
const longoption longoptiontable[] = {
    {"always-make", 'B'}, {"directory", 'G'},     {"file", 'f'},
    {"makefile", 'f'},    {"ignore-errors", 'i'}, {"jobs", 'j'},
    {"keep-going", 'k'},  {"dry-run", 'n'},       {"just-print", 'n'},
    {"question", 'q'},    {"silent", 's'},        {"quiet", 's'},
    {"touch", 't'},
    {"print-directory", 0, setprintdir},  {"no-print-directory", 0, noprintdir},
    {nullptr, 0},
};

/// Appends the text of an option word that is passed on, and a blank.
static void passon(mainrun& run, const std::string& text) {
  if (text.empty()) return;
  run.makeflags += text;
  run.makeflags += ' ';
}

void parseargs(mainrun& run, int count, const char* const* words) {
  optionparse parse{run};
  startparse(run);
  for (int i = 0; i < count; ++i) {
    const char* word = words[i];
    if (word[0] == '-') {
      passon(run, optionword(parse, count, words, i, wordsource::commandline));
    } else if (std::strchr(word, '=') != nullptr) {
      run.cmdmacros.push_back(word);
    } else {
      run.goals.push_back(word);
    }
  }
  endparse(parse);
}

namespace {

/// GNU make's option letters without an argument, in the order in which it
/// writes them as the first word of MAKEFLAGS.
constexpr std::string_view gnuflagletters = "BdeikLmnpqrRsStvw";
/// The letters of those that mean the same to mk392.
constexpr std::string_view sharedgnuletters = "Beiknqst";
/// GNU make's option letters that take an argument, which it writes glued
/// to the letter ("-l4", "-Otarget", "-I/usr/include"); -j is read as
/// mk392's.
constexpr std::string_view gnuargletters = "CEfhIlOoW";

/// True when `word` is the first word GNU make writes for its options
/// without an argument: its letters, each once, in GNU make's order.
bool isgnucluster(std::string_view word) {
  std::size_t at = 0;
  for (char c : word) {
    const std::size_t found = gnuflagletters.find(c, at);
    if (found == std::string_view::npos) return false;
    at = found + 1;
  }
  return !word.empty();
}

/// True when `word` is an option word in the form a run of mk392 passes
/// on: '-' and letters of mk392's that take no word (-j with a valid count
/// or none), the first not one of GNU make's letters with an argument.
bool isownform(const std::string& word) {
  if (word.size() < 2 || word[0] != '-' || word[1] == '-') return false;
  if (gnuargletters.find(word[1]) != std::string_view::npos) return false;
  for (std::size_t p = 1; p < word.size(); ++p) {
    const optionentry* e = findoption(word[p]);
    if (e == nullptr || e->arg == optionarg::word) return false;
    if (e->arg == optionarg::count) return p + 1 == word.size() || isjobcount(word.c_str() + p + 1);
  }
  return true;
}

/// One word of a MAKEFLAGS that GNU make wrote, before its "--".
void gnuword(optionparse& parse, int count, const char* const* words, int& i) {
  const std::string word = words[i];
  if (i == 0 && word[0] != '-' && word.find('=') == std::string::npos) {
    if (!isgnucluster(word)) return;  // a name, of no effect
    for (char c : word) {
      if (c == 'w') setprintdir(parse, nullptr);
      if (sharedgnuletters.find(c) != std::string_view::npos) findoption(c)->apply(parse, nullptr);
    }
    return;
  }
  if (word.compare(0, 2, "--") == 0 && word.size() > 2) {
    const std::string name = word.substr(2, word.find('=') - 2);
    for (const char* js : jobserverspellings)
      if (name == js) parse.run.jobserverword = word;
    if (name == "no-print-directory") noprintdir(parse, nullptr);
    if (name == "print-directory") setprintdir(parse, nullptr);
    return;
  }
  if (isownform(word)) optionword(parse, count, words, i, wordsource::makeflags);
}

}  // namespace

bool gnumakeflags(const std::string& value) {
  std::string level;
  if (host::getenv("MAKELEVEL", level)) return true;
  for (const std::string& w : gnuwords(value))
    for (const char* js : jobserverspellings) {
      const std::string spelling = std::string("--") + js;
      if (w.compare(0, spelling.size(), spelling) == 0) return true;
    }
  return false;
}

std::vector<std::string> parseflags(mainrun& run, const std::string& value) {
  std::size_t head = value.size(), tail = value.size();
  const bool dashes = finddashes(value, head, tail);
  const bool gnu = gnumakeflags(value);
  std::vector<std::string> words = gnu ? gnuwords(std::string_view(value).substr(0, head))
                                       : splitwords(value.substr(0, head));
  const std::size_t definitions = words.size();
  if (dashes)
    for (std::string& w : gnuwords(std::string_view(value).substr(tail))) words.push_back(std::move(w));

  std::vector<const char*> argv;
  argv.reserve(words.size());
  for (const std::string& w : words) argv.push_back(w.c_str());
  const int n = static_cast<int>(argv.size());

  optionparse parse{run};
  startparse(run);
  std::vector<std::string> defs;
  for (int i = 0; i < n; ++i) {
    const char* word = argv[i];
    const bool after = static_cast<std::size_t>(i) >= definitions;
    if (gnu && !after) {
      gnuword(parse, n, argv.data(), i);
      continue;
    }
    /// Option words after "--" are those that a run of mk392 appended,
    /// and the jobserver word of its fifo.
    if (word[0] == '-') {
      if (gnu && word[1] != '-' && !isownform(word)) continue;
      parse.afterdashes = after;
      optionword(parse, n, argv.data(), i, wordsource::makeflags);
      parse.afterdashes = false;
    } else if (after && std::strchr(word, '=') != nullptr) {
      defs.emplace_back(word);
    }
  }
  endparse(parse);
  return defs;
}

/// The invocation syntax and the summary of options.
static std::string usagetext() {
  const std::string name = ident.progname;
  return "Usage:\n\t" + name + " [option...] [target...] [mac=def ...]\n"
         "\t" + name + " -V\n"
         "\t" + name + " -?\n"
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
         "\t-r\tDo not read in the ``" + name + ".mk'' file.\n"
         "\t-s\tSilent mode. Do not print commands before execution.\n"
         "\t-t\tTouch the target files instead of reconstructing them.\n"
         "\t-w\tRedirect warnings and errors to standard output.\n";
}

void printusage(std::FILE* stream) {
  const std::string text = usagetext();
  std::fwrite(text.data(), 1, text.size(), stream);
}

void usage(makerun& run) {
  run.status->say(usagetext());
  stoprun(1);
}
