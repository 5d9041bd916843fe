// The command runner: expands each command of a rule, rebuilds its line,
// shows it and runs it as a nested make, through the command interpreter
// or as a program of its own.
#include "buildstatus.h"
#include "action.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "disk.h"
#include "host.h"
#include "id.h"
#include "commandrun.h"
#include "tempname.h"
#include "messages.h"
#include "words.h"
#include "macros.h"

std::string removetargetfile(makerun& run, const std::string& name) {
  if (rule* precious = findrule(run, ".PRECIOUS")) {
    for (const target* d : precious->deps)
      if (d->name == name) return std::string();
  }
  int err = run.disk().remove(name);
  if (err == 0) return name + " removed.";
  if (err != ENOENT) return name + " could not be removed.";
  return std::string();
}

std::string tempdir() {
  std::string dir;
  if (!host::getenv("TMPDIR", dir)) dir.clear();
  return dir;
}

namespace {

bool startswith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

/// What a program word that cannot be started is to the shell ("is a
/// shell built-in"), empty when nothing: the POSIX special and regular
/// built-ins, the reserved words, and words with characters that only the
/// shell gives a meaning (an assignment before the command among them).
std::string shellword(const std::string& name) {
  static const char* const builtins[] = {
      // special built-ins
      "break", ":", ".", "continue", "eval", "exec", "exit", "export", "readonly", "return",
      "set", "shift", "times", "trap", "unset",
      // regular built-ins
      "alias", "bg", "cd", "command", "false", "fc", "fg", "getopts", "hash", "jobs", "kill",
      "newgrp", "pwd", "read", "true", "type", "ulimit", "umask", "unalias", "wait"};
  static const char* const keywords[] = {"!",    "{",  "}",    "case", "do",    "done",
                                         "elif", "else", "esac", "fi",  "for", "if",
                                         "in",   "then", "until", "while"};
  for (const char* b : builtins)
    if (name == b) return "is a shell built-in";
  for (const char* k : keywords)
    if (name == k) return "is a shell keyword";
  if (name.find_first_of("|&;<>()$`*?[]~=#") != std::string::npos) return "holds shell characters";
  return {};
}

}  // namespace

// ---- Pieces of a command's handling ---------------------------------------

bool readycommand::nested(const makerun& run) const {
  return !words.empty() && words[0] == run.opts.makeprog;
}

void makeready(readrun& run, const std::vector<command*>& cmds, std::size_t& cursor,
               readycommand& rc) {
  rc.files.removeall();
  rc.expanded = expand(run, cmds[cursor]->text);
  if (startswith(rc.expanded, run.opts.makeprog)) {
    rc.expanded = quoteformake(std::move(rc.expanded));
    rc.words = splitformake(rc.expanded);
  } else {
    rc.words = splitwords(rc.expanded);
  }
  /// A word holds "<<" only when the line does: one look at a long line
  /// spares one at each of its words.
  if (rc.expanded.find("<<") != std::string::npos) {
    std::string head, tag;
    for (std::size_t i = 0; i < rc.words.size(); ++i) {
      if (inlineref(run, rc.words, i, head, tag)) rc.words[i] = head + inlinefile(run, cmds, cursor, tag, rc.files);
    }
  }
  if (interrupted) stoprun(1);

  /// With no words the line is shown as it expanded (blanks and all).
  rc.line = rc.words.empty() ? rc.expanded : joinwords(rc.words);
  rc.cmd = cmds[cursor];
}

bool echoes(const makerun& run, const command* cmd) {
  return !run.opts.silent && (sinkof(run.opts) == sink::show || !cmd->noecho);
}

void chooseshell(const commandrun& run, readycommand& rc) {
  command* cmd = rc.cmd;
  if (!cmd->useshell && rc.line.find_first_of("<|>") != std::string::npos) cmd->useshell = true;
  if (!cmd->useshell && run.hasshellcmds) {
    for (const std::string& s : run.shellcmds) {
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

std::vector<std::string> programargs(std::vector<std::string>&& words) {
  std::vector<std::string> args = std::move(words);
  args.erase(std::remove_if(args.begin(), args.end(), [](const std::string& w) { return w.empty(); }),
             args.end());
  for (std::string& a : args) unquote(a);
  return args;
}

std::vector<std::string> failuretexts(const makerun& run, int status, int err,
                                      const readycommand& rc) {
  std::vector<std::string> texts;
  if (status == -1) {
    std::vector<std::string> args;
    if (!rc.cmd->useshell) args = programargs(rc.words);
    const std::string name = rc.cmd->useshell ? "/bin/sh" : args.empty() ? std::string() : args[0];
    texts.push_back(name + ": " + host::errortext(err));
    if (!rc.cmd->useshell) {
      const std::string why = shellword(name);
      if (!why.empty())
        texts.push_back(name + " " + why + ": such a command runs through /bin/sh only with the '+' prefix");
    }
  }
  const bool ignored = run.opts.ignore || run.opts.keepgoing || rc.cmd->noerror;
  char message[64];
  std::snprintf(message, sizeof message, "*** Error code %d%s", status, ignored ? " (ignored)" : ".");
  texts.emplace_back(message);
  return texts;
}

verdict judge(commandrun& run, const command* cmd) {
  const bool excused = run.opts.ignore || cmd->noerror;
  if (run.opts.keepgoing) {
    /// A failure that -k went past still makes the run fail.
    if (!excused) ++run.keptfailures;
    return verdict::abandon;
  }
  return excused ? verdict::goon : verdict::fail;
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
  /// Most words hold no quote and no backslash: they stay as they are.
  if (std::none_of(text.begin(), text.end(), [](char c) { return c == '"' || c == '\'' || c == '\\'; }))
    return;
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

bool inlineref(const readrun& run, std::vector<std::string>& words, std::size_t i,
               std::string& head, std::string& tag) {
  const std::string::size_type at = words[i].find("<<");
  if (at == std::string::npos) return false;
  head = words[i].substr(0, at);
  tag = words[i].substr(at + 2);
  if (tag.empty()) {
    if (i + 1 >= words.size()) fatalerror(run, 1, "<< requires a tag name");
    tag = std::move(words[i + 1]);
    /// The tag's place stays as an empty word (an empty argument).
    words[i + 1].clear();
  }
  return true;
}

void inlineset::removeall() {
  if (names.empty()) return;
  for (const std::string& n : names) removetempfile(n);
  names.clear();
  if (disk != nullptr) disk->invalidate();
}

std::string inlinefile(readrun& run, const std::vector<command*>& cmds, std::size_t& cursor,
                       const std::string& tag, inlineset& files) {
  const bool show = sinkof(run.opts) == sink::show && !run.opts.silent && !cmds[cursor]->noecho;
  std::string name;
  std::FILE* out = stdout;
  if (show) {
    /// Shown, not written: nothing to remove afterwards.
    name = tempname(tempdir(), "mk", ".tmp");
    run.status->sayline(name + ":");
  } else {
    int err = 0;
    out = createtempfile(tempdir(), "mk", ".tmp", name, err);
    if (out == nullptr) fatalerror(run, 1, "cannot open " + name);
    files.names.push_back(name);
    files.disk = &run.disk();
  }

  while (cursor + 1 < cmds.size() && cmds[cursor + 1] != nullptr) {
    ++cursor;
    if (interrupted) {
      if (!show) std::fclose(out);
      stoprun(1);
    }
    std::string text = expand(run, cmds[cursor]->text);
    command* prev = cmds[cursor - 1];
    command* cur = cmds[cursor];
    /// The prefixes of the command pass on to the line that ends the text,
    /// where the rest of the command's handling reads them.
    cur->noecho = prev->noecho;
    cur->noerror = prev->noerror;
    cur->useshell = prev->useshell;
    if (startswith(text, tag)) break;
    unquote(text);
    if (show) {
      run.status->sayline(text.c_str());
    } else {
      std::fputs(text.c_str(), out);
      std::fputc('\n', out);
    }
  }
  /// Without a terminating line every remaining line became text and the
  /// cursor stays on the last one.
  if (show) {
    std::fflush(stdout);
  } else {
    const bool failed = std::ferror(out) != 0;
    if (std::fclose(out) != 0 || failed) fatalerror(run, 1, "cannot open " + name);
  }
  return name;
}

// ---- Temporary command files ----------------------------------------------

std::string cmdfilenotice() { return std::string(ident.progname) + ": using temporary file\n"; }

bool cmdfileneeded(readrun& run, const std::vector<std::string>& words) {
  std::string prog, opt;
  if (!macrovalue(run, "TMP_CCPROG", prog) || !macrovalue(run, "TMP_CCOPT", opt)) return false;
  if (words.empty() || words[0] != prog) return false;
  std::size_t length = 0;
  for (std::size_t i = 1; i < words.size(); ++i) length += words[i].size() + 1;
  /// Up to 125 characters of arguments fit the command line.
  return length + 1 >= 127;
}

std::vector<std::string> writecmdfile(readrun& run, const std::vector<std::string>& words,
                                      std::string& name) {
  std::string prog, opt;
  macrovalue(run, "TMP_CCPROG", prog);
  macrovalue(run, "TMP_CCOPT", opt);

  int err = 0;
  std::FILE* f = createtempfile(tempdir(), "mk", ".tmp", name, err);
  if (f == nullptr) fatalerror(run, 1, "Error creating temporary file\n");
  for (std::size_t i = 1; i < words.size(); ++i) {
    /// The empty word left by an inline tag is no argument.
    if (words[i].empty()) continue;
    std::fputs(words[i].c_str(), f);
    std::fputc('\n', f);
  }
  const bool failed = std::ferror(f) != 0;
  if (std::fclose(f) != 0 || failed) {
    removetempfile(name);
    fatalerror(run, 1, "Error creating temporary file\n");
  }
  return {prog, opt, name};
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

void nestedmake(commandrun& run, std::vector<std::string>& words) {
  /// Every nested run lives on this process's stack: a makefile that runs
  /// itself again would nest until the stack runs out.
  if (run.level >= maxnestedlevels) fatalerror(run, 1, "nested make: nesting too deep");
  for (std::string& w : words) unquote(w);
  std::vector<const char*> argv;
  argv.reserve(words.size() + 1);
  for (const std::string& w : words) argv.push_back(w.c_str());
  argv.push_back(nullptr);
  run.nestedflow(run, static_cast<int>(words.size()), argv.data());
  run.disk().invalidate();
}
