// The compile database of a run: the plan's targets, their commands as a
// run would expand them, and cc392's own reading of each compile line.
#include "enginerun.h"
#include "compdb.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>

#include "action.h"
#include "commandrun.h"
#include "dosname.h"
#include "id.h"
#include "engine.h"
#include "plan.h"
#include "compile_commands.h"
#include "state.h"
#include "suffixes.h"
#include "messages.h"
#include "words.h"
#include "locals.h"
#include "macros.h"
#include "mainrun.h"

namespace {

/// The program a command line starts, its file part compared: a C compile
/// is a command of cc392 (CC names it by default; a makefile that names it
/// by a path still runs cc392).
constexpr const char* compiler = "cc392";

/// The local macros of a target of the plan, as when its commands run;
/// for a rule of its own $? is empty and $! the whole dependency list, as
/// when nothing is newer than the target. Other targets' $? and $! stay
/// those of the target before, as in a run.
void definelocals(readrun& run, localscope& l, const plan& p, const plannode& n) {
  if (n.kind == plankind::suffix) {
    setlocalparts(run, l, stemslot, splitsuffix(n.name).stem);
    setlocalparts(run, l, sourceslot, p.nodes[n.source].name);
  } else {
    setlocalparts(run, l, stemslot, std::string_view());
    setlocalparts(run, l, sourceslot, std::string_view());
  }
  setlocalparts(run, l, nameslot, n.name);
  if (!n.hasrule) return;
  std::string all;
  for (const target* d : findrule(run, n.name)->deps) all.append(d->name).append(" ");
  setdeplocals(run, l, std::string(), all);
}

/// The inline text that follows cmds[cursor] up to the line beginning with
/// `tag`, as a run would write it; the cursor ends on the terminating line
/// (or the last line of the list).
std::string inlinetext(readrun& run, const std::vector<command*>& cmds, std::size_t& cursor,
                       const std::string& tag) {
  std::string text;
  while (cursor + 1 < cmds.size() && cmds[cursor + 1] != nullptr) {
    ++cursor;
    std::string line = expand(run, cmds[cursor]->text);
    if (line.compare(0, tag.size(), tag) == 0) break;
    unquote(line);
    text += line;
    text += '\n';
  }
  return text;
}

/// A stream that reads `text` from its start.
std::FILE* readtext(const std::string& text) {
  std::FILE* f = std::tmpfile();
  if (f == nullptr) return nullptr;
  if (std::fwrite(text.data(), 1, text.size(), f) != text.size()) {
    std::fclose(f);
    return nullptr;
  }
  std::rewind(f);
  return f;
}

/// `path` taken in `dir` (absolute: as it is).
std::string indirectory(const std::string& dir, const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  if (dir.empty() || dir.back() == '/') return dir + path;
  return dir + "/" + path;
}

/// True when `program` starts a make that --compdb follows: the program
/// that MAKE names, or mk392.
bool isnestedmake(const makerun& run, const std::string& program) {
  return program == run.opts.makeprog || filepart(program) == ident.progname;
}

/// The entries of the cc392 command `args` (the program, then its
/// arguments) run in `dir`, appended to `out`.
void compileentries(mainrun& run, const std::string& target,
                    const std::vector<std::string>& args, const std::string& dir,
                    const std::map<std::string, std::string>& inlines,
                    const std::optional<std::string>& cc392opt, std::vector<std::string>& out) {
  std::vector<compdb_entry> entries;
  std::string error;
  const argfile_opener open = [&inlines, &dir](const std::string& name) -> std::FILE* {
    auto it = inlines.find(name);
    if (it != inlines.end()) return readtext(it->second);
    return name == "-" ? nullptr : std::fopen(indirectory(dir, hostpath(name)).c_str(), "r");
  };
  if (!compdb_entries(args, cc392opt, entries, error, open)) {
    warning(run, "--compdb: " + target + ": " + error);
    return;
  }
  for (const compdb_entry& e : entries) {
    /// JSON text is Unicode: an entry with other bytes cannot be written
    /// so that a clang tool reads it (it would refuse the whole file).
    if (!compdb_utf8(dir, e)) {
      warning(run, "--compdb: " + target + ": " + e.file + ": not UTF-8, left out");
      continue;
    }
    out.push_back(compdb_json(dir, e));
  }
}

/// The nested make `words` (the program, then its words) of a command run
/// in `dir`, followed as --compdb: its entries go where the run's go.
void followmake(mainrun& run, const std::string& target, std::vector<std::string> words,
                const std::string& dir, const std::string& directory) {
  if (dir != directory) {
    words.insert(words.begin() + 1, dir);
    words.insert(words.begin() + 1, "-G");
  }
  /// A nested make that stops (its message written) leaves out its own
  /// entries, not those of the rest of the tree; an interrupt stops all.
  try {
    nestedmake(run, words);
  } catch (const runstop&) {
    if (interrupted) throw;
    warning(run, "--compdb: " + target + ": the nested make stopped; its entries are left out");
  }
}

/// The entries of the commands of one target; the nested makes among them
/// are followed.
void targetentries(mainrun& run, const std::string& target, const std::vector<command*>& cmds,
                   const std::string& directory, const std::optional<std::string>& cc392opt,
                   std::vector<std::string>& out) {
  for (std::size_t cursor = 0; cursor < cmds.size() && cmds[cursor] != nullptr; ++cursor) {
    const command* cmd = cmds[cursor];
    const std::string expanded = expand(run, cmd->text);
    if (!cmd->useshell && expanded.compare(0, run.opts.makeprog.size(), run.opts.makeprog) == 0) {
      std::vector<std::string> words = splitformake(quoteformake(expanded));
      if (!words.empty() && words[0] == run.opts.makeprog) {
        followmake(run, target, words, directory, directory);
        continue;
      }
    }
    std::vector<std::string> words = splitwords(expanded);
    /// Inline files get names of their own; their text goes to cc392
    /// through the opener, and nothing is written.
    std::map<std::string, std::string> inlines;
    std::string head, tag;
    for (std::size_t i = 0; i < words.size(); ++i) {
      if (!inlineref(run, words, i, head, tag)) continue;
      const std::string name = "mk392-inline-" + std::to_string(inlines.size());
      inlines[name] = inlinetext(run, cmds, cursor, tag);
      words[i] = head + name;
    }
    if (words.empty()) continue;
    if (!cmd->useshell) {
      std::string program = words[0];
      unquote(program);
      if (filepart(program) == compiler)
        compileentries(run, target, programargs(std::move(words)), directory, inlines, cc392opt, out);
      continue;
    }
    /// A line for the shell: each of its commands, in the directory a `cd`
    /// before it moved to.
    for (shellcommand& sc : shellcommands(inlines.empty() ? expanded : joinwords(words), directory)) {
      if (filepart(sc.words[0]) == compiler) {
        compileentries(run, target, sc.words, sc.dir, inlines, cc392opt, out);
      } else if (isnestedmake(run, sc.words[0])) {
        followmake(run, target, sc.words, sc.dir, directory);
      }
    }
  }
}

}  // namespace

std::vector<shellcommand> shellcommands(const std::string& line, const std::string& start) {
  std::vector<shellcommand> out;
  std::vector<std::string> dirs{start};
  std::vector<std::string> words;
  std::string word;
  bool inword = false, skipnext = false;
  auto endword = [&] {
    if (!inword) return;
    if (skipnext) {
      skipnext = false;
    } else {
      words.push_back(word);
    }
    word.clear();
    inword = false;
  };
  auto endcommand = [&] {
    endword();
    skipnext = false;
    /// Keywords and assignments before the program: `then cc392 ...`,
    /// `CC392OPT=-DX cc392 ...`.
    static const char* const keywords[] = {"!",  "{",    "if",   "while", "until", "do",
                                           "then", "else", "elif", "time",  "exec"};
    std::size_t first = 0;
    while (first < words.size() &&
           (std::find(std::begin(keywords), std::end(keywords), words[first]) != std::end(keywords) ||
            (words[first].find('=') != std::string::npos && words[first][0] != '=' &&
             words[first].find_first_of("-/") > words[first].find('='))))
      ++first;
    words.erase(words.begin(), words.begin() + static_cast<std::ptrdiff_t>(first));
    if (words.empty()) return;
    if (words[0] == "cd") {
      if (words.size() >= 2 && words[1] != "-") dirs.back() = indirectory(dirs.back(), words[1]);
    } else {
      out.push_back({words, dirs.back()});
    }
    words.clear();
  };
  const std::size_t n = line.size();
  for (std::size_t i = 0; i < n; ++i) {
    const char c = line[i];
    if (c == '\'') {
      const std::size_t close = line.find('\'', i + 1);
      const std::size_t stop = close == std::string::npos ? n : close;
      word.append(line, i + 1, stop - i - 1);
      inword = true;
      i = stop;
    } else if (c == '"') {
      inword = true;
      for (++i; i < n && line[i] != '"'; ++i) {
        if (line[i] == '\\' && i + 1 < n && std::strchr("\\\"$`\n", line[i + 1]) != nullptr) ++i;
        word += line[i];
      }
    } else if (c == '\\' && i + 1 < n) {
      if (line[i + 1] != '\n') word += line[i + 1];
      inword = inword || line[i + 1] != '\n';
      ++i;
    } else if (c == ' ' || c == '\t') {
      endword();
    } else if (c == '#' && !inword) {
      break;
    } else if (c == '(' || c == ')') {
      endcommand();
      if (c == '(') dirs.push_back(dirs.back());
      if (c == ')' && dirs.size() > 1) dirs.pop_back();
    } else if (c == '|' || c == '&' || c == ';' || c == '\n') {
      if (c == '&' && i > 0 && (line[i - 1] == '>' || line[i - 1] == '<')) continue;
      endcommand();
      if (i + 1 < n && (line[i + 1] == c)) ++i;
    } else if (c == '<' || c == '>') {
      /// A redirection: a number just before it is part of it, and the
      /// next word is its file (or descriptor).
      if (inword && word.find_first_not_of("0123456789") == std::string::npos) {
        word.clear();
        inword = false;
      }
      endword();
      while (i + 1 < n && (line[i + 1] == '>' || line[i + 1] == '<' || line[i + 1] == '&' ||
                           line[i + 1] == '|'))
        ++i;
      skipnext = true;
    } else {
      word += c;
      inword = true;
    }
  }
  endcommand();
  return out;
}

void compiledatabase(mainrun& run, const std::vector<std::string>& goals,
                     const std::string& directory, const std::optional<std::string>& cc392opt,
                     std::vector<std::string>& entries) {
  const plan p = makeplan(run, goals);
  localscope l;
  usinglocals in(run, l);
  for (const plannode& n : p.nodes) {
    const rule* r = nullptr;
    if (n.kind == plankind::commands) r = findrule(run, n.name);
    if (n.kind == plankind::suffix) r = findrule(run, n.via);
    if (r == nullptr) continue;
    definelocals(run, l, p, n);
    targetentries(run, n.name, r->cmds, directory, cc392opt, entries);
  }
}

namespace {

/// The entries of `goals`, those of nested makes among them.
std::vector<std::string> allentries(mainrun& run, const std::vector<std::string>& goals,
                                    const std::string& directory,
                                    const std::optional<std::string>& cc392opt) {
  std::vector<std::string> entries;
  std::vector<std::string>* const outer = run.compdb;
  run.compdb = &entries;
  try {
    compiledatabase(run, goals, directory, cc392opt, entries);
  } catch (...) {
    run.compdb = outer;
    throw;
  }
  run.compdb = outer;
  return entries;
}

}  // namespace

std::string compiledatabase(mainrun& run, const std::vector<std::string>& goals,
                            const std::string& directory,
                            const std::optional<std::string>& cc392opt) {
  return compdbtext(allentries(run, goals, directory, cc392opt));
}

void compiledatabase(mainrun& run, const std::vector<std::string>& goals,
                     const std::string& directory,
                     const std::optional<std::string>& cc392opt,
                     const std::function<void(std::string_view)>& write) {
  compdbtext(allentries(run, goals, directory, cc392opt), write);
}

std::string compdbtext(const std::vector<std::string>& entries) {
  std::string text;
  compdbtext(entries, [&text](std::string_view piece) { text.append(piece); });
  return text;
}

void compdbtext(const std::vector<std::string>& entries,
                const std::function<void(std::string_view)>& write) {
  if (entries.empty()) {
    write("[]\n");
    return;
  }
  write("[\n");
  for (std::size_t i = 0; i < entries.size(); ++i) {
    write(entries[i]);
    write(i + 1 < entries.size() ? ",\n" : "\n");
  }
  write("]\n");
}
