// The compile database of a run: the plan's targets, their commands as a
// run would expand them, and cc392's own reading of each compile line.
#include "compdb.h"

#include <cstdio>
#include <map>

#include "action.h"
#include "dosname.h"
#include "engine.h"
#include "plan.h"
#include "s_compdb.h"
#include "state.h"
#include "suffixes.h"
#include "token.h"

namespace {

/// The program a command line starts, its file part compared: a C compile
/// is a command of cc392 (CC names it by default; a makefile that names it
/// by a path still runs cc392).
constexpr const char* compiler = "cc392";

/// The local macros of a target of the plan, as when its commands run;
/// for a rule of its own $? is empty and $! the whole dependency list, as
/// when nothing is newer than the target.
void definelocals(const plan& p, const plannode& n) {
  if (n.kind == plankind::suffix) {
    setlocals(std::string(splitsuffix(n.name).stem), p.nodes[n.source].name, n.name);
  } else {
    setlocals("", "", n.name);
  }
  if (!n.hasrule) return;
  std::string all;
  for (const target* d : findrule(n.name)->deps) all.append(d->name).append(" ");
  setmacro("?", std::string(), 0);
  setfilelist("?", std::string());
  setmacro("!", all, 0);
  setfilelist("!", all);
}

/// The inline text that follows cmds[cursor] up to the line beginning with
/// `tag`, as a run would write it; the cursor ends on the terminating line
/// (or the last line of the list).
std::string inlinetext(const std::vector<command*>& cmds, std::size_t& cursor,
                       const std::string& tag) {
  std::string text;
  while (cursor + 1 < cmds.size() && cmds[cursor + 1] != nullptr) {
    ++cursor;
    std::string line = expand(cmds[cursor]->text);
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

/// The entries of the commands of one target.
void targetentries(const std::string& target, const std::vector<command*>& cmds,
                   const std::string& directory, const std::optional<std::string>& cc392opt,
                   std::vector<std::string>& out) {
  for (std::size_t cursor = 0; cursor < cmds.size() && cmds[cursor] != nullptr; ++cursor) {
    std::vector<std::string> words = splitwords(expand(cmds[cursor]->text));
    /// Inline files get names of their own; their text goes to cc392
    /// through the opener, and nothing is written.
    std::map<std::string, std::string> inlines;
    if (!words.empty() && words[0] == mk->opts.makeprog) continue;
    std::string head, tag;
    for (std::size_t i = 0; i < words.size(); ++i) {
      if (!inlineref(words, i, head, tag)) continue;
      const std::string name = "<<inline " + std::to_string(inlines.size()) + ">>";
      inlines[name] = inlinetext(cmds, cursor, tag);
      words[i] = head + name;
    }
    if (words.empty()) continue;
    std::string program = words[0];
    unquote(program);
    if (filepart(program) != compiler) continue;

    std::vector<compdb_entry> entries;
    std::string error;
    const argfile_opener open = [&inlines](const std::string& name) -> std::FILE* {
      auto it = inlines.find(name);
      if (it != inlines.end()) return readtext(it->second);
      return name == "-" ? nullptr : std::fopen(hostpath(name).c_str(), "r");
    };
    if (!compdb_entries(programargs(words), cc392opt, entries, error, open)) {
      warning("--compdb: " + target + ": " + error);
      continue;
    }
    for (const compdb_entry& e : entries) out.push_back(compdb_json(directory, e));
  }
}

}  // namespace

std::string compiledatabase(const std::vector<std::string>& goals, const std::string& directory,
                            const std::optional<std::string>& cc392opt) {
  const plan p = makeplan(goals);
  std::vector<std::string> entries;
  for (const plannode& n : p.nodes) {
    const rule* r = nullptr;
    if (n.kind == plankind::commands) r = findrule(n.name);
    if (n.kind == plankind::suffix) r = findrule(n.via);
    if (r == nullptr) continue;
    definelocals(p, n);
    targetentries(n.name, r->cmds, directory, cc392opt, entries);
  }
  if (entries.empty()) return "[]\n";
  std::string text = "[\n";
  for (std::size_t i = 0; i < entries.size(); ++i) {
    text += entries[i];
    text += i + 1 < entries.size() ? ",\n" : "\n";
  }
  return text + "]\n";
}
