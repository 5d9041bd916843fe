// What the walk of the engine and the gathering of file times ahead of it
// both decide about a name: its stem and suffix, whether its target is
// made through the suffix rules, which suffix rules apply, and how the
// source of a suffix rule is named.
#ifndef MK392_SUFFIXES_H
#define MK392_SUFFIXES_H

#include <string>
#include <string_view>
#include <vector>

#include "records.h"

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

/// The suffix rules that apply to a target suffix: for each name s of the
/// suffix list, in order, the rule named s + suffix, or nullptr where no
/// rule has that name. Worked out once per suffix while the rules and the
/// suffix list stay the same.
const std::vector<rule*>& suffixrulesfor(std::string_view suffix);

/// The i-th name of the suffix list (an index into suffixrulesfor's
/// answer).
const std::string& suffixname(std::size_t i);

/// The rule .DEFAULT, or nullptr.
rule* defaultrule();

/// The source for `stem` + `suffix`, into `src` (whose room is kept from
/// call to call): the first dependency of `r` whose file part is the
/// stem's file part followed by the suffix, else stem + suffix.
void findsourceinto(std::string& src, const rule* r, std::string_view suffix,
                    std::string_view stem);

/// findsourceinto as a new string.
std::string findsource(const rule* r, std::string_view suffix, std::string_view stem);

#endif
