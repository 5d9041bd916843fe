// What the walk of the engine and the gathering of file times ahead of it
// both decide about a name: its stem and suffix, whether its target is
// made through the suffix rules, which suffix rules apply, and how the
// source of a suffix rule is named.
#ifndef MK392_SUFFIXES_H
#define MK392_SUFFIXES_H

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "records.h"

class makerun;
struct enginerun;

/// A name cut before its last '.': "x.obj" is "x" and ".obj"; a name
/// without '.' has an empty suffix.
struct nameparts {
  std::string_view stem;
  std::string_view suffix;
};
nameparts splitsuffix(std::string_view name);

/// True when the walk tries the suffix rules for a target with the rule
/// `r` (nullptr: none): it has no rule, or a rule without commands.
inline bool triessuffixes(const rule* r) { return r == nullptr || r->cmds.empty(); }

/// The suffix rules that apply to a target suffix (one per name of the
/// suffix list, nullptr where no rule has the name) and .DEFAULT, worked
/// out once per target suffix: a run's own. The answers hold as long as
/// no rule is added or freed (the rule index keeps its stamp) and the
/// suffix list is the same.
class suffixanswers {
 public:
  /// The rules for the candidates s + suffix, in suffix list order.
  const std::vector<rule*>& forsuffix(makerun& run, std::string_view suffix);
  rule* defaultrule(makerun& run);

 private:
  struct entry {
    std::string suffix;
    std::vector<rule*> rules;
  };
  void check(makerun& run);
  /// True when the rules, the list and the lines naming .SUFFIXES are as
  /// when last checked, so the answers hold without a comparison.
  bool unchanged(const makerun& run) const;

  std::uint64_t stamp = 0;
  const rule* list = nullptr;
  std::vector<target*> suffixes;
  std::uint64_t edits = 0;  ///< the run's suffixedits when last compared
  /// A deque: an answer stays put while others are added.
  std::deque<entry> entries;
  std::unordered_map<std::string_view, entry*> index;  ///< by suffix
  entry* last = nullptr;    ///< the answer given last
  entry* before = nullptr;  ///< the one given before it, for another suffix
  bool hasdefault = false;
  rule* deflt = nullptr;
};

/// The suffix rules that apply to a target suffix: for each name s of the
/// suffix list, in order, the rule named s + suffix, or nullptr where no
/// rule has that name. Worked out once per suffix while the rules and the
/// suffix list stay the same.
const std::vector<rule*>& suffixrulesfor(enginerun& run, std::string_view suffix);

/// The i-th name of the suffix list (an index into suffixrulesfor's
/// answer).
const std::string& suffixname(const makerun& run, std::size_t i);

/// The rule .DEFAULT, or nullptr.
rule* defaultrule(enginerun& run);

/// The source for `stem` + `suffix`, into `src` (whose room is kept from
/// call to call): the first dependency of `r` whose file part is the
/// stem's file part followed by the suffix, else stem + suffix.
void findsourceinto(std::string& src, const rule* r, std::string_view suffix,
                    std::string_view stem);

/// findsourceinto as a new string.
std::string findsource(const rule* r, std::string_view suffix, std::string_view stem);

#endif
