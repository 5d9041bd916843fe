// The suffix rules of a target suffix, worked out once, and the naming of
// a suffix rule's source.
#include "suffixes.h"

#include <algorithm>
#include <string_view>

#include "dosname.h"
#include "enginerun.h"
#include "state.h"

inline bool suffixanswers::unchanged(const makerun& run) const {
  if (stamp != run.records.rulestamp || list != run.suffixrule) return false;
  if (run.suffixrule == nullptr) return suffixes.empty();
  return edits == run.suffixedits && run.suffixrule->deps.size() == suffixes.size();
}

const std::vector<rule*>& suffixanswers::forsuffix(makerun& run, std::string_view suffix) {
  /// A search asks for the same suffix at each of its steps, and a
  /// target's search and its source's take turns, mostly with the rules
  /// and the list as they were.
  const auto answers = [suffix](const entry* e) {
    return e != nullptr && e->suffix.size() == suffix.size() &&
           std::equal(suffix.begin(), suffix.end(), e->suffix.begin());
  };
  if (unchanged(run)) {
    if (answers(last)) return last->rules;
    if (answers(before)) {
      std::swap(last, before);
      return last->rules;
    }
  } else {
    check(run);
  }
  if (auto it = index.find(suffix); it != index.end()) {
    before = last;
    last = it->second;
    return last->rules;
  }
  /// Very many different suffixes (names with odd dots): start over
  /// rather than keep them all.
  if (entries.size() >= 4096) {
    index.clear();
    entries.clear();
    last = nullptr;
  }
  entry& e = entries.emplace_back();
  e.suffix = suffix;
  index.emplace(e.suffix, &e);
  before = last;
  last = &e;
  std::string name;
  for (const target* s : suffixes) {
    name.assign(s->name).append(suffix);
    e.rules.push_back(findrule(run, name));
  }
  return e.rules;
}

rule* suffixanswers::defaultrule(makerun& run) {
  check(run);
  if (!hasdefault) {
    deflt = findrule(run, ".DEFAULT");
    hasdefault = true;
  }
  return deflt;
}

void suffixanswers::check(makerun& run) {
  const deplist* now = run.suffixrule != nullptr ? &run.suffixrule->deps : nullptr;
  /// Asked at each step of every search: the list is compared name by
  /// name only when a line of the run named .SUFFIXES since.
  if (unchanged(run) ||
      (stamp == run.records.rulestamp && list == run.suffixrule && now != nullptr && *now == suffixes)) {
    edits = run.suffixedits;
    return;
  }
  edits = run.suffixedits;
  stamp = run.records.rulestamp;
  list = run.suffixrule;
  if (now != nullptr) {
    suffixes.assign(now->begin(), now->end());
  } else {
    suffixes.clear();
  }
  entries.clear();
  index.clear();
  last = before = nullptr;
  hasdefault = false;
}


nameparts splitsuffix(std::string_view name) {
  std::string_view::size_type dot = name.rfind('.');
  if (dot == std::string_view::npos) dot = name.size();
  return {name.substr(0, dot), name.substr(dot)};
}

const std::vector<rule*>& suffixrulesfor(enginerun& run, std::string_view suffix) {
  return run.suffixes.forsuffix(run, suffix);
}

const std::string& suffixname(const makerun& run, std::size_t i) {
  return run.suffixrule->deps[i]->name;
}

rule* defaultrule(enginerun& run) { return run.suffixes.defaultrule(run); }

void findsourceinto(std::string& src, const rule* r, std::string_view suffix,
                    std::string_view stem) {
  if (r != nullptr && !r->deps.empty()) {
    const std::string_view want = filepart(stem);
    for (const target* d : r->deps) {
      std::string_view file = filepart(d->name);
      if (file.size() == want.size() + suffix.size() && file.starts_with(want) &&
          file.ends_with(suffix)) {
        src = d->name;
        return;
      }
    }
  }
  src.assign(stem).append(suffix);
}

std::string findsource(const rule* r, std::string_view suffix, std::string_view stem) {
  std::string src;
  findsourceinto(src, r, suffix, stem);
  return src;
}
