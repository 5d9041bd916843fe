// The state of a run's builds: loading, deciding, recording, saving.
#include "keeprun.h"

#include <cstdint>
#include <cstdio>

#include "dosname.h"
#include "host.h"
#include "sequence.h"
#include "state.h"
#include "token.h"

namespace {

/// The local macros, in the order of their values' places.
enum localslot { stem, stemfile, stemdir, source, sourcefile, sourcedir, name, namefile, namedir,
                 newer, newerfiles, all, allfiles, slots };
const char* const slotnames[slots] = {"*", "*F", "*D", "<", "<F", "<D", "@",
                                      "@F", "@D", "?", "?F", "!", "!F"};

localslot slotof(std::string_view text) {
  for (int s = 0; s < slots; ++s)
    if (text == slotnames[s]) return static_cast<localslot>(s);
  return slots;
}

/// The place of the last separator of `value`, or npos.
std::size_t lastseparator(std::string_view value) {
  for (std::size_t i = value.size(); i > 0; --i)
    if (isdossep(value[i - 1])) return i - 1;
  return std::string_view::npos;
}

/// The file and directory parts, as setdirfile makes them.
std::string_view filepartof(std::string_view value) {
  const std::size_t cut = lastseparator(value);
  return cut == std::string_view::npos ? value : value.substr(cut + 1);
}
std::string_view dirpartof(std::string_view value) {
  const std::size_t cut = lastseparator(value);
  return cut == std::string_view::npos ? std::string_view(".") : value.substr(0, cut);
}

/// The current value of a macro; empty when it has none.
std::string_view valueof(const char* name) {
  const macro* m = lookupmacro(name, 0);
  return m->hasvalue ? std::string_view(m->value) : std::string_view();
}

std::string hex(filetime_t t) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08lx", static_cast<unsigned long>(static_cast<std::uint32_t>(t)));
  return text;
}

}  // namespace

// ---- The pieces of a command text -------------------------------------------

struct keepsums::pieces {
  struct piece {
    std::string text;           ///< for slots: unused
    localslot slot = slots;     ///< slots: the text itself
  };
  std::vector<piece> list;
};

const keepsums::pieces* keepsums::piecesof(const command* c) {
  auto [it, added] = texts.try_emplace(c);
  if (!added) return it->second.get();
  /// The references as expand reads them; whatever it would read otherwise
  /// (a function call, a computed name, a value that expands further, a
  /// text that ends the run) is left to it.
  auto made = std::make_unique<pieces>();
  std::string literal;
  auto flush = [&] {
    if (literal.empty()) return;
    made->list.push_back({std::move(literal), slots});
    literal.clear();
  };
  const std::string& t = c->text;
  std::size_t i = 0;
  while (i < t.size()) {
    const std::size_t dollar = t.find('$', i);
    if (dollar == std::string::npos) {
      literal.append(t, i, std::string::npos);
      break;
    }
    literal.append(t, i, dollar - i);
    i = dollar + 1;
    if (i >= t.size()) return nullptr;
    std::string ref;
    if (t[i] != '(' && t[i] != '{') {
      ref.assign(1, t[i]);
      ++i;
    } else {
      const std::size_t close = t.find(t[i] == '(' ? ')' : '}', i + 1);
      if (close == std::string::npos) return nullptr;
      ref.assign(t, i + 1, close - i - 1);
      if (ref.size() > 90 || ref.find_first_of("$ \t") != std::string::npos) return nullptr;
      i = close + 1;
    }
    const macro* m = lookupmacro(ref, 0);
    if (const localslot s = slotof(ref); s != slots) {
      /// A local macro fixed by the command line keeps its value.
      if (m->fixed) return nullptr;
      flush();
      made->list.push_back({std::string(), s});
      continue;
    }
    if (!m->hasvalue) continue;
    if (m->value.size() >= 2 && m->value.find('$') != std::string::npos) return nullptr;
    literal += m->value;
  }
  flush();
  it->second = std::move(made);
  return it->second.get();
}

// ---- The local macros defined -----------------------------------------------

/// The records of the local macros of the run, found once: defining one is
/// then one assignment. A record fixed by the command line keeps its value,
/// as with setmacro.
struct keepsums::locals {
  macro* records[slots] = {};
  bool found[slots] = {};
  bool heldvalue[slots] = {};
  std::string held[slots];

  macro* record(localslot s) {
    if (!found[s]) {
      /// The record of the run's own level, made as a definition would make
      /// it (with the value it has): it stays the one every lookup of the
      /// name finds while the run lasts.
      macro* m = lookupmacro(slotnames[s], 0);
      if (m->fixed) {
        m = nullptr;
      } else if (m->level < mk->level) {
        m = shadowmacro(m, m->hasvalue ? &m->value : nullptr);
      }
      records[s] = m;
      found[s] = true;
    }
    return records[s];
  }
  void set(localslot s, std::string_view value) {
    if (macro* m = record(s)) {
      m->hasvalue = true;
      m->value.assign(value.data(), value.size());
    }
  }
  void setwithparts(localslot s, std::string_view value) {
    set(s, value);
    set(static_cast<localslot>(s + 1), filepartof(value));
    set(static_cast<localslot>(s + 2), dirpartof(value));
  }
  /// Defines the macro for as long as a sum is computed (release puts the
  /// old value back).
  void hold(localslot s, std::string_view value) {
    macro* m = record(s);
    if (m == nullptr) return;
    heldvalue[s] = m->hasvalue;
    held[s].swap(m->value);
    m->hasvalue = true;
    m->value.assign(value.data(), value.size());
  }
  void release(localslot s) {
    macro* m = record(s);
    if (m == nullptr) return;
    m->hasvalue = heldvalue[s];
    m->value.swap(held[s]);
  }
};

keepsums::keepsums() : defined(std::make_unique<locals>()) {}
keepsums::~keepsums() = default;

linesum keepsums::sum(const walkframe& f, const std::vector<command*>& cmds, commandsof how,
                      bool asdecided) {
  const std::string_view stemvalue = how == commandsof::own ? std::string_view() : f.stem;
  const std::string_view sourcevalue =
      how == commandsof::suffix ? std::string_view(f.src) : std::string_view();
  /// $! and $!F of a target with a rule, made when a text asks for them.
  bool haveall = false;
  std::string allvalue, allfilesvalue;
  auto makeall = [&] {
    if (haveall) return;
    haveall = true;
    for (const target* d : f.r->deps) {
      allvalue += d->name;
      allvalue += ' ';
      allfilesvalue += filepartof(d->name);
      allfilesvalue += ' ';
    }
  };

  /// The commands of a suffix rule come again and again: their pieces are
  /// looked up when the list is another one. (No rule or command is made
  /// or freed in a run while its walk goes on.)
  if (&cmds != lastcmds) {
    lastcmds = &cmds;
    lastpieced = true;
    found.clear();
    for (const command* c : cmds) {
      const pieces* p = piecesof(c);
      if (p == nullptr) {
        lastpieced = false;
        break;
      }
      found.push_back(p);
    }
  }
  const bool pieced = lastpieced;
  linesum total;
  if (pieced) {
    for (const pieces* text : found) {
      line.clear();
      for (const pieces::piece& p : text->list) {
        switch (p.slot) {
          case slots: line.append(p.text.data(), p.text.size()); break;
          case stem: line += stemvalue; break;
          case stemfile: line += filepartof(stemvalue); break;
          case stemdir: line += dirpartof(stemvalue); break;
          case source: line += sourcevalue; break;
          case sourcefile: line += filepartof(sourcevalue); break;
          case sourcedir: line += dirpartof(sourcevalue); break;
          case name: line += f.name; break;
          case namefile: line += filepartof(f.name); break;
          case namedir: line += dirpartof(f.name); break;
          case newer:
          case newerfiles:
            if (f.r == nullptr) line += valueof(slotnames[p.slot]);
            break;
          case all:
          case allfiles:
            if (f.r == nullptr) {
              line += valueof(slotnames[p.slot]);
            } else {
              makeall();
              line += p.slot == all ? allvalue : allfilesvalue;
            }
            break;
        }
      }
      total.add(line);
    }
    return total;
  }

  /// As setlocals defines them before the commands run.
  locals& l = *defined;
  l.setwithparts(stem, stemvalue);
  l.setwithparts(source, sourcevalue);
  l.setwithparts(name, f.name);
  const bool hold = f.r != nullptr && !asdecided;
  if (hold) {
    makeall();
    l.hold(newer, std::string_view());
    l.hold(newerfiles, std::string_view());
    l.hold(all, allvalue);
    l.hold(allfiles, allfilesvalue);
  }
  struct putback {
    locals& l;
    bool hold;
    ~putback() {
      if (!hold) return;
      for (localslot s : {newer, newerfiles, all, allfiles}) l.release(s);
    }
  } after{l, hold};
  for (const command* c : cmds) total.add(expand(c->text));
  return total;
}

// ---- The state of the run -----------------------------------------------------

namespace {

/// Keeps each record the state holds with the run's target record of its
/// name, where the walk finds it.
void attachkept() {
  mk->keep->eachrecord([](std::string_view name, const keptrecord* r) {
    if (target* t = mk->records.targetindex.find(name)) t->kept = r;
  });
  mk->keptattached = mk->keep->added();
}

}  // namespace

void startkeeping(bool readonly) {
  if (!mk->keeping) return;
  std::string dir = host::getcwd();
  if (dir.empty()) {
    warning("no state kept: the current directory cannot be read");
    return;
  }
  if (dir.back() != host::pathsep) dir += host::pathsep;
  const std::string path = dir + keepstatename;
  /// A nested run in the same directory adds to the state its outer run
  /// has loaded: two copies would each save over the other's records.
  for (const makerun* outer = mk->parent; outer != nullptr; outer = outer->parent) {
    if (outer->keep != nullptr && outer->keep->path() == path) {
      mk->keep = outer->keep;
      attachkept();
      return;
    }
  }
  auto state = std::make_shared<keepstate>();
  state->load(path, readonly ? keepstate::access::readonly : keepstate::access::readwrite);
  mk->keep = std::move(state);
  attachkept();
}

keepverdict keepdecision(const walkframe& f, const std::vector<command*>& cmds, commandsof how,
                         keepsums& sums, bool asdecided, diskinterface& d) {
  const keepstate* state = mk->keep.get();
  if (state == nullptr || how == commandsof::fallback || cmds.empty()) return keepverdict{};
  /// Kept with the target record while the state holds no record it did
  /// not hold then.
  const keptrecord* r = f.t != nullptr && state->added() == mk->keptattached ? f.t->kept
                                                                            : state->find(f.name);
  if (r != nullptr && !r->live) r = nullptr;
  /// Nothing to compare: the lines are not worked out.
  if (r == nullptr) return state->decide(nullptr, f.ttime, linesum{}, d);
  return state->decide(r, f.ttime, sums.sum(f, cmds, how, asdecided), d);
}

std::string keepreason(const std::string& target, filetime_t ttime, const keepverdict& v) {
  switch (v.reason) {
    case keepverdict::unknown:
      return target + ": not in the state";
    case keepverdict::lines:
      return target + ": command lines changed";
    case keepverdict::newer:
      return target + " (" + hex(ttime) + ") older than " + v.file + " (" + hex(v.time) + ") (reported)";
    case keepverdict::gone:
      return target + ": " + v.file + " (reported) is gone";
    case keepverdict::uptodate:
      break;
  }
  return std::string();
}

void keeprecord(keepstate& state, const std::string& target, const linesum& lines,
                const commandreports& reports) {
  if (reports.lost) return;
  state.record(target, lines, reports.files.files());
}

void savekeeping(makerun& run) {
  if (run.keep != nullptr) run.keep->save();
}
