// The suffix rules of a target suffix, worked out once, and the naming of
// a suffix rule's source.
#include "suffixes.h"

#include <cstdint>
#include <deque>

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
    for (entry& e : entries)
      if (e.suffix == suffix) return e.rules;
    /// Many different suffixes (names with odd dots): start over rather
    /// than search a long list each time.
    if (entries.size() >= 64) entries.clear();
    entry& e = entries.emplace_back();
    e.suffix = suffix;
    std::string name;
    for (const target* s : suffixes) {
      name.assign(s->name).append(suffix);
      e.rules.push_back(findrule(name));
    }
    return e.rules;
  }
  rule* defaultrule() {
    check();
    if (!hasdefault) {
      deflt = findrule(".DEFAULT");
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
    if (stamp == mk->records.ruleindex.stamp() && list == mk->suffixrule &&
        (now == nullptr ? suffixes.empty() : *now == suffixes))
      return;
    stamp = mk->records.ruleindex.stamp();
    list = mk->suffixrule;
    if (now != nullptr) {
      suffixes = *now;
    } else {
      suffixes.clear();
    }
    entries.clear();
    hasdefault = false;
  }

  std::uint64_t stamp = 0;
  const rule* list = nullptr;
  std::vector<target*> suffixes;
  /// A deque: an answer stays put while others are added.
  std::deque<entry> entries;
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
