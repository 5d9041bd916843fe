// The suffix rules of a target suffix, worked out once, and the naming of
// a suffix rule's source.
#include "suffixes.h"

#include <cstdint>
#include <deque>
#include <string_view>
#include <unordered_map>

#include "dosname.h"
#include "state.h"

namespace {

/// The suffix rules that apply to a target suffix (one per name of the
/// suffix list, nullptr where no rule has the name) and .DEFAULT, worked
/// out once per target suffix. The answers hold as long as no rule is
/// added or freed (the rule index keeps its stamp) and the suffix list is
/// the same; a nested run has its own rule index, so it never sees the
/// answers of the outer one.
class suffixanswers {
 public:
  /// The rules for the candidates s + suffix, in suffix list order.
  const std::vector<rule*>& forsuffix(std::string_view suffix) {
    check();
    /// A search asks for the same suffix at each of its steps.
    if (last != nullptr && last->suffix == suffix) return last->rules;
    if (auto it = index.find(suffix); it != index.end()) {
      last = it->second;
      return last->rules;
    }
    /// Very many different suffixes (names with odd dots): start over
    /// rather than keep them all.
    if (entries.size() >= 4096) {
      index.clear();
      entries.clear();
    }
    entry& e = entries.emplace_back();
    e.suffix = suffix;
    index.emplace(e.suffix, &e);
    last = &e;
    std::string name;
    for (const target* s : suffixes) {
      name.assign(s->name).append(suffix);
      e.rules.push_back(findrule(*mk, name));
    }
    return e.rules;
  }
  rule* defaultrule() {
    check();
    if (!hasdefault) {
      deflt = findrule(*mk, ".DEFAULT");
      hasdefault = true;
    }
    return deflt;
  }

 private:
  struct entry {
    std::string suffix;
    std::vector<rule*> rules;
  };
  void check() {
    const std::vector<target*>* now = mk->suffixrule != nullptr ? &mk->suffixrule->deps : nullptr;
    /// Asked at each step of every search: the list is compared name by
    /// name only when a line of the run named .SUFFIXES since.
    if (stamp == mk->records.rulestamp && list == mk->suffixrule &&
        (now == nullptr ? suffixes.empty()
                        : (edits == mk->suffixedits && now->size() == suffixes.size()) ||
                              *now == suffixes)) {
      edits = mk->suffixedits;
      return;
    }
    edits = mk->suffixedits;
    stamp = mk->records.rulestamp;
    list = mk->suffixrule;
    if (now != nullptr) {
      suffixes = *now;
    } else {
      suffixes.clear();
    }
    entries.clear();
    index.clear();
    last = nullptr;
    hasdefault = false;
  }

  std::uint64_t stamp = 0;
  const rule* list = nullptr;
  std::vector<target*> suffixes;
  std::uint64_t edits = 0;  ///< the run's suffixedits when last compared
  /// A deque: an answer stays put while others are added.
  std::deque<entry> entries;
  std::unordered_map<std::string_view, entry*> index;  ///< by suffix
  entry* last = nullptr;  ///< the answer given last
  bool hasdefault = false;
  rule* deflt = nullptr;
};

suffixanswers answers;

}  // namespace

nameparts splitsuffix(std::string_view name) {
  std::string_view::size_type dot = name.rfind('.');
  if (dot == std::string_view::npos) dot = name.size();
  return {name.substr(0, dot), name.substr(dot)};
}

const std::vector<rule*>& suffixrulesfor(std::string_view suffix) {
  return answers.forsuffix(suffix);
}

const std::string& suffixname(std::size_t i) { return mk->suffixrule->deps[i]->name; }

rule* defaultrule() { return answers.defaultrule(); }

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
