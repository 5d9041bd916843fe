// The command runner: expands each command of a rule, rebuilds its line,
// shows it and runs it as a nested make, through the command interpreter
// or as a program of its own.
#include "action.h"

#include <cstdio>
#include <cstring>

#include "disk.h"
#include "host.h"
#include "id.h"
#include "make.h"
#include "state.h"
#include "tempname.h"
#include "token.h"

std::string tempdir() {
  std::string dir;
  if (!host::getenv("TMPDIR", dir)) dir.clear();
  return dir;
}

namespace {

bool startswith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

/// The exit status as the runner sees it: -1 for a program that could not
/// be started.
int statusof(const host::childstatus& st) { return st.started ? st.status : -1; }

/// Sets curtarget for the command that is about to run and clears it again
/// on every way out of that step.
void setcurtarget(const std::string* targetname) {
  hascurtarget = targetname != nullptr;
  curtarget = targetname != nullptr ? *targetname : std::string();
}

void clearcurtarget() {
  hascurtarget = false;
  curtarget.clear();
}

/// A program started without the command interpreter gets its arguments
/// as a command line of these words would give them: a quoted stretch is
/// one argument without its quote characters, and the empty word left
/// where an inline tag stood is only a blank, no argument.
std::vector<std::string> programargs(const std::vector<std::string>& words) {
  std::vector<std::string> args;
  args.reserve(words.size());
  for (const std::string& w : words) {
    if (w.empty()) continue;
    args.push_back(w);
    unquote(args.back());
  }
  return args;
}

/// Handles one command; the cursor may move forward over inline text.
/// True when the command failed under -k.
bool runone(const std::vector<command*>& cmds, std::size_t& cursor,
            const std::string* targetname) {
  inlineset files;
  std::string expanded = expand(cmds[cursor]->text);
  if (startswith(expanded, mk.opts.makeprog)) expanded = quoteformake(std::move(expanded));

  std::vector<std::string> words = splitwords(expanded);
  std::string head, tag;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (inlineref(words, i, head, tag)) words[i] = head + inlinefile(cmds, cursor, tag, files);
  }
  if (interrupted) quit(1);

  /// With no words the line is shown as it expanded (blanks and all).
  const std::string line = words.empty() ? expanded : joinwords(words);
  command* cmd = cmds[cursor];
  if (!mk.opts.silent && (mk.opts.dryrun || !cmd->noecho)) {
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
  }
  if (words.empty()) return false;

  if (words[0] == mk.opts.makeprog) {
    nestedmake(words);
    files.removeall();
    return false;
  }
  if (mk.opts.dryrun) return false;

  if (!cmd->useshell && line.find_first_of("<|>") != std::string::npos) cmd->useshell = true;
  if (!cmd->useshell && mk.hasshellcmds) {
    for (const std::string& s : mk.shellcmds) {
      if (words[0] == s) {
        cmd->useshell = true;
        break;
      }
    }
  }

  setcurtarget(targetname);
  host::childstatus st;
  if (cmd->useshell) {
    st = host::runshell(line);
  } else if (!cmdfile(words, st)) {
    st = host::runprogram(programargs(words));
  }
  /// The command may have made, changed or removed any file.
  disk().invalidate();
  files.removeall();

  bool abandon = false;
  const int status = statusof(st);
  if (status != 0) {
    if (status == -1) std::fprintf(stderr, "%s: %s\n", ident.progname, host::errortext(st.err).c_str());
    const bool ignored = mk.opts.ignore || mk.opts.keepgoing || cmd->noerror;
    char message[64];
    std::snprintf(message, sizeof message, "*** Error code %d%s", status, ignored ? " (ignored)" : ".");
    error(0, message);
    removetarget();
    if (interrupted) quit(1);
    const bool excused = mk.opts.ignore || cmd->noerror;
    if (mk.opts.keepgoing) {
      abandon = true;
      if (!excused) ++keptfailures;
    } else if (!excused) {
      quit(1);
    }
  }
  clearcurtarget();
  return abandon;
}

}  // namespace

// ---- Runner ----------------------------------------------------------------

int runcommands(const std::vector<command*>& cmds, const std::string* targetname) {
  if (cmds.empty() || mk.opts.question) return 0;
  bool abandon = false;
  for (std::size_t cursor = 0; cursor < cmds.size() && cmds[cursor] != nullptr && !abandon; ++cursor) {
    abandon = runone(cmds, cursor, targetname);
  }
  return abandon ? 1 : 0;
}

std::string joinwords(const std::vector<std::string>& words) {
  std::string line;
  for (const std::string& w : words) {
    line += w;
    line += ' ';
  }
  if (!line.empty()) line.pop_back();
  return line;
}

void unquote(std::string& text) {
  enum { outside, indouble, insingle } state = outside;
  std::string::size_type out = 0;
  const std::string::size_type n = text.size();
  for (std::string::size_type i = 0; i < n; ++i) {
    const char c = text[i];
    const char next = i + 1 < n ? text[i + 1] : '\0';
    switch (state) {
      case outside:
        if (c == '"') {
          state = indouble;
          continue;
        }
        if (c == '\'') {
          state = insingle;
          continue;
        }
        if (c == '\\' && (next == '\\' || next == '"' || next == '\'')) {
          text[out++] = next;
          ++i;
          continue;
        }
        break;
      case indouble:
        if (c == '"') {
          state = outside;
          continue;
        }
        if (c == '\\' && (next == '"' || next == '\\')) {
          text[out++] = next;
          ++i;
          continue;
        }
        break;
      case insingle:
        if (c == '\'') {
          state = outside;
          continue;
        }
        break;
    }
    text[out++] = c;
  }
  text.resize(out);
}

// ---- Inline files ----------------------------------------------------------

bool inlineref(std::vector<std::string>& words, std::size_t i, std::string& head,
               std::string& tag) {
  const std::string::size_type at = words[i].find("<<");
  if (at == std::string::npos) return false;
  head = words[i].substr(0, at);
  tag = words[i].substr(at + 2);
  if (tag.empty()) {
    if (i + 1 >= words.size()) fatalerror(1, "<< requires a tag name");
    tag = std::move(words[i + 1]);
    /// The tag's place stays as an empty word (an empty argument).
    words[i + 1].clear();
  }
  return true;
}

void inlineset::removeall() {
  if (names.empty()) return;
  for (const std::string& n : names) host::remove(n);
  names.clear();
  disk().invalidate();
}

std::string inlinefile(const std::vector<command*>& cmds, std::size_t& cursor,
                       const std::string& tag, inlineset& files) {
  const bool show = mk.opts.dryrun && !mk.opts.silent && !cmds[cursor]->noecho;
  std::string name;
  std::FILE* out = stdout;
  if (show) {
    /// Shown, not written: nothing to remove afterwards.
    name = tempname(tempdir(), "mk", ".tmp");
    std::printf("%s:\n", name.c_str());
  } else {
    int err = 0;
    out = createtempfile(tempdir(), "mk", ".tmp", name, err);
    if (out == nullptr) fatalerror(1, "cannot open " + name);
    files.names.push_back(name);
  }

  while (cursor + 1 < cmds.size() && cmds[cursor + 1] != nullptr) {
    ++cursor;
    if (interrupted) {
      if (!show) std::fclose(out);
      quit(1);
    }
    std::string text = expand(cmds[cursor]->text);
    command* prev = cmds[cursor - 1];
    command* cur = cmds[cursor];
    /// The prefixes of the command pass on to the line that ends the text,
    /// where the rest of the command's handling reads them.
    cur->noecho = prev->noecho;
    cur->noerror = prev->noerror;
    cur->useshell = prev->useshell;
    if (startswith(text, tag)) break;
    unquote(text);
    std::fputs(text.c_str(), out);
    std::fputc('\n', out);
  }
  /// Without a terminating line every remaining line became text and the
  /// cursor stays on the last one.
  if (show) {
    std::fflush(stdout);
  } else {
    const bool failed = std::ferror(out) != 0;
    if (std::fclose(out) != 0 || failed) fatalerror(1, "cannot open " + name);
  }
  return name;
}

// ---- Temporary command files ----------------------------------------------

bool cmdfile(const std::vector<std::string>& words, host::childstatus& result) {
  std::string prog, opt;
  if (!macrovalue("TMP_CCPROG", prog) || !macrovalue("TMP_CCOPT", opt)) return false;
  if (words.empty() || words[0] != prog) return false;
  std::size_t length = 0;
  for (std::size_t i = 1; i < words.size(); ++i) length += words[i].size() + 1;
  /// Up to 125 characters of arguments fit the command line.
  if (length + 1 < 127) return false;

  std::printf("%s: using temporary file\n", ident.progname);
  std::fflush(stdout);
  std::string name;
  int err = 0;
  std::FILE* f = createtempfile(tempdir(), "mk", ".tmp", name, err);
  if (f == nullptr) fatalerror(1, "Error creating temporary file\n");
  for (std::size_t i = 1; i < words.size(); ++i) {
    /// The empty word left by an inline tag is no argument.
    if (words[i].empty()) continue;
    std::fputs(words[i].c_str(), f);
    std::fputc('\n', f);
  }
  const bool failed = std::ferror(f) != 0;
  if (std::fclose(f) != 0 || failed) {
    host::remove(name);
    fatalerror(1, "Error creating temporary file\n");
  }
  result = host::runprogram({prog, opt, name});
  host::remove(name);
  return true;
}

// ---- Nested runs -----------------------------------------------------------

std::string quoteformake(std::string text) {
  unquote(text);
  if (text.find('"') == std::string::npos) return text;
  std::string quoted;
  quoted.reserve(text.size() + 8);
  for (char c : text) {
    if (c == '"') quoted += '\\';
    quoted += c;
  }
  return quoted;
}

void nestedmake(std::vector<std::string>& words) {
  /// Every nested run lives on this process's stack: a makefile that runs
  /// itself again would nest until the stack runs out.
  if (level >= maxnestedlevels) fatalerror(1, "nested make: nesting too deep");
  makerun saved = std::move(mk);
  /// The nested run has its own rules, targets and commands, and sees the
  /// outer macros and options.
  mk = makerun{};
  mk.macrolist = saved.macrolist;
  /// The outer suffix list stays in force until the nested run reads a
  /// .SUFFIXES line of its own.
  mk.suffixrule = saved.suffixrule;
  mk.opts = saved.opts;
  mk.now = saved.now;
  mk.curfile = saved.curfile;
  mk.curline = saved.curline;

  for (std::string& w : words) unquote(w);
  std::vector<const char*> argv;
  argv.reserve(words.size() + 1);
  for (const std::string& w : words) argv.push_back(w.c_str());
  argv.push_back(nullptr);

  ++level;
  try {
    makemain(static_cast<int>(words.size()), argv.data());
  } catch (...) {
    /// The run ends (or a test catches the end): the outer state comes
    /// back on the way out, so that no record is lost.
    --level;
    freenestedrecords(saved.macrolist);
    mk = std::move(saved);
    throw;
  }
  --level;

  freenestedrecords(saved.macrolist);
  mk = std::move(saved);
  disk().invalidate();
}
