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

/// Handles one command; the cursor may move forward over inline text.
/// True when the command failed under -k.
bool runone(const std::vector<command*>& cmds, std::size_t& cursor,
            const std::string* targetname) {
  readycommand rc;
  makeready(cmds, cursor, rc);
  if (echoes(rc.cmd)) {
    std::fputs(rc.line.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
  }
  if (rc.words.empty()) return false;

  if (rc.nested()) {
    nestedmake(rc.words);
    rc.files.removeall();
    return false;
  }
  if (mk.opts.dryrun) return false;

  chooseshell(rc);
  setcurtarget(targetname);
  host::childstatus st;
  if (rc.cmd->useshell) {
    st = host::runshell(rc.line);
  } else if (!cmdfile(rc.words, st)) {
    st = host::runprogram(programargs(rc.words));
  }
  /// The command may have made, changed or removed any file.
  disk().invalidate();
  rc.files.removeall();

  bool abandon = false;
  const int status = statusof(st);
  if (status != 0) {
    for (const std::string& text : failuretexts(status, st.err, rc.cmd)) error(0, text);
    removetarget();
    if (interrupted) quit(1);
    const verdict v = judge(rc.cmd);
    if (v == verdict::abandon) {
      abandon = true;
    } else if (v == verdict::fail) {
      quit(1);
    }
  }
  clearcurtarget();
  return abandon;
}

}  // namespace

// ---- Pieces of a command's handling ---------------------------------------

bool readycommand::nested() const { return !words.empty() && words[0] == mk.opts.makeprog; }

void makeready(const std::vector<command*>& cmds, std::size_t& cursor, readycommand& rc) {
  rc.files.removeall();
  rc.expanded = expand(cmds[cursor]->text);
  if (startswith(rc.expanded, mk.opts.makeprog)) rc.expanded = quoteformake(std::move(rc.expanded));

  rc.words = splitwords(rc.expanded);
  /// A word holds "<<" only when the line does: one look at a long line
  /// spares one at each of its words.
  if (rc.expanded.find("<<") != std::string::npos) {
    std::string head, tag;
    for (std::size_t i = 0; i < rc.words.size(); ++i) {
      if (inlineref(rc.words, i, head, tag)) rc.words[i] = head + inlinefile(cmds, cursor, tag, rc.files);
    }
  }
  if (interrupted) quit(1);

  /// With no words the line is shown as it expanded (blanks and all).
  rc.line = rc.words.empty() ? rc.expanded : joinwords(rc.words);
  rc.cmd = cmds[cursor];
}

bool echoes(const command* cmd) { return !mk.opts.silent && (mk.opts.dryrun || !cmd->noecho); }

void chooseshell(readycommand& rc) {
  command* cmd = rc.cmd;
  if (!cmd->useshell && rc.line.find_first_of("<|>") != std::string::npos) cmd->useshell = true;
  if (!cmd->useshell && mk.hasshellcmds) {
    for (const std::string& s : mk.shellcmds) {
      if (rc.words[0] == s) {
        cmd->useshell = true;
        break;
      }
    }
  }
}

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

std::vector<std::string> failuretexts(int status, int err, const command* cmd) {
  std::vector<std::string> texts;
  if (status == -1) texts.push_back(host::errortext(err));
  const bool ignored = mk.opts.ignore || mk.opts.keepgoing || cmd->noerror;
  char message[64];
  std::snprintf(message, sizeof message, "*** Error code %d%s", status, ignored ? " (ignored)" : ".");
  texts.emplace_back(message);
  return texts;
}

verdict judge(const command* cmd) {
  const bool excused = mk.opts.ignore || cmd->noerror;
  if (mk.opts.keepgoing) {
    /// A failure that -k went past still makes the run fail.
    if (!excused) ++keptfailures;
    return verdict::abandon;
  }
  return excused ? verdict::goon : verdict::fail;
}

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
  std::size_t size = 0;
  for (const std::string& w : words) size += w.size() + 1;
  std::string line;
  line.reserve(size);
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

std::string cmdfilenotice() { return std::string(ident.progname) + ": using temporary file\n"; }

bool cmdfileneeded(const std::vector<std::string>& words) {
  std::string prog, opt;
  if (!macrovalue("TMP_CCPROG", prog) || !macrovalue("TMP_CCOPT", opt)) return false;
  if (words.empty() || words[0] != prog) return false;
  std::size_t length = 0;
  for (std::size_t i = 1; i < words.size(); ++i) length += words[i].size() + 1;
  /// Up to 125 characters of arguments fit the command line.
  return length + 1 >= 127;
}

std::vector<std::string> writecmdfile(const std::vector<std::string>& words, std::string& name) {
  std::string prog, opt;
  macrovalue("TMP_CCPROG", prog);
  macrovalue("TMP_CCOPT", opt);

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
  return {prog, opt, name};
}

bool cmdfile(const std::vector<std::string>& words, host::childstatus& result) {
  if (!cmdfileneeded(words)) return false;
  std::fputs(cmdfilenotice().c_str(), stdout);
  std::fflush(stdout);
  std::string name;
  result = host::runprogram(writecmdfile(words, name));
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
