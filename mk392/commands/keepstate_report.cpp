// What a command reports.
#include "keepstate_report.h"

#include <algorithm>

namespace {

bool blank(char c) { return c == ' ' || c == '\t'; }

/// How strong a kind is when a name is reported in several.
int strength(reportkind k) {
  // A kind with a higher number replaces a lower one in add, so the order absent, read, output is
  // what decides a name's final kind.
  switch (k) {
    case reportkind::absent:
      return 0;
    case reportkind::read:
      return 1;
    case reportkind::output:
      return 2;
  }
  return 0;
}

/// A word of a dot and capital letters: the output of a line that says
/// what kind its names are.
bool kindword(const std::string& w) {
  // A lone dot is no kind word, and neither is `.c` or `.O2`: one character outside A to Z makes
  // it an ordinary name.
  if (w.size() < 2 || w[0] != '.') return false;
  for (std::size_t i = 1; i < w.size(); ++i)
    if (w[i] < 'A' || w[i] > 'Z') return false;
  return true;
}

/// The words of one line, as they are cut.
struct linewords {
  std::vector<std::string> outputs;
  std::vector<std::string> files;
  std::string word;
  bool inword = false;
  bool colon = false;
  bool broken = false;

  void endword() {
    if (!inword) return;
    (colon ? files : outputs).push_back(std::move(word));
    // A moved-from string has no specified value, so it is cleared before the next word is
    // collected.
    word.clear();
    inword = false;
  }
  void put(char c) {
    word.push_back(c);
    inword = true;
  }
  void put(char c, std::size_t n) {
    // Zero backslashes must not open a word, or a lone backslash before a line end would leave an
    // empty name behind.
    if (n == 0) return;
    word.append(n, c);
    inword = true;
  }
  void separate() {
    endword();
    // Either a second colon or a colon with no name before it spoils the line; the flag stays set
    // until clear.
    if (colon || outputs.empty()) broken = true;
    colon = true;
  }
  // Looks only at finished words, so endword has to run first. A line of just a colon is not empty
  // and counts as malformed.
  bool empty() const { return outputs.empty() && files.empty() && !colon && !broken; }
  void clear() {
    outputs.clear();
    files.clear();
    colon = broken = false;
  }
};

}  // namespace

void reportfiles::add(std::string name, reportkind kind) {
  // The map keeps its own copy of the name, which leaves the original free to be moved into the
  // list; list.size() is the index that the new entry gets.
  const auto [it, added] = place.try_emplace(name, list.size());
  if (added) {
    list.push_back({std::move(name), kind});
  } else if (strength(kind) > strength(list[it->second].kind)) {
    list[it->second].kind = kind;
  }
}

void reportfiles::parse(std::string_view text) {
  linewords line;
  const std::size_t size = text.size();
  /// Whether a line ends at `j`: a line feed, a CR before one, or the end.
  auto lineend = [&](std::size_t j) {
    return j == size || text[j] == '\n' || (text[j] == '\r' && (j + 1 == size || text[j + 1] == '\n'));
  };
  auto endline = [&] {
    line.endword();
    if (line.empty()) return;
    if (line.broken || !line.colon) {
      ++bad;
    } else if (line.outputs.size() == 1 && kindword(line.outputs[0])) {
      const std::string& k = line.outputs[0];
      const bool known = k == ".ABSENT" || k == ".OUTPUT";
      const reportkind kind = k == ".ABSENT" ? reportkind::absent : reportkind::output;
      // An unknown kind word adds nothing and is not counted in bad either.
      if (known)
        for (std::string& f : line.files) add(std::move(f), kind);
      if (k == ".PROGRAM" || k == ".ENV") {
        std::vector<std::string>& names = k == ".PROGRAM" ? ran : used;
        for (std::string& f : line.files)
          if (std::find(names.begin(), names.end(), f) == names.end()) names.push_back(std::move(f));
      }
    } else {
      // A kind word counts only as the sole output: `.ABSENT x: y` is malformed.
      bool kinds = false;
      for (const std::string& o : line.outputs) kinds = kinds || kindword(o);
      if (kinds) {
        ++bad;
      } else {
        // Plain outputs are dropped here; only `.OUTPUT` lines record written files.
        for (std::string& f : line.files) add(std::move(f), reportkind::read);
      }
    }
    line.clear();
  };
  std::size_t i = 0;
  while (i < size) {
    const char c = text[i];
    // A CR in the middle of a line fails this test and becomes part of a name.
    if (c == '\n' || (c == '\r' && lineend(i))) {
      if (c == '\r' && i + 1 < size) ++i;
      endline();
      ++i;
    } else if (c == '\\') {
      std::size_t j = i;
      while (j < size && text[j] == '\\') ++j;
      const std::size_t n = j - i;
      const bool atend = lineend(j);
      // Testing atend first keeps text[j] from being read past the end.
      if (!atend && !blank(text[j]) && text[j] != ':' && text[j] != '#') {
        /// Before any other character the backslashes are the name's own.
        line.put('\\', n);
        i = j;
        continue;
      }
      // Three backslashes before a blank give one backslash and then a blank inside the name; two
      // give one backslash, and the blank ends the word.
      line.put('\\', n / 2);
      i = j;
      if (n % 2 == 0) continue;
      if (atend) {
        /// The line goes on in the next one.
        line.endword();
        if (i < size && text[i] == '\r') ++i;
        if (i < size) ++i;
      } else {
        line.put(text[i]);
        ++i;
      }
    } else if (c == '$' && i + 1 < size && text[i + 1] == '$') {
      line.put('$');
      i += 2;
    } else if (blank(c)) {
      line.endword();
      ++i;
    } else if (c == ':') {
      line.separate();
      ++i;
    } else {
      line.put(c);
      ++i;
    }
  }
  // Takes in a last line that has no line feed; after a final line feed there is nothing left and
  // it does nothing.
  endline();
}

std::vector<std::string> reportfiles::names(reportkind kind) const {
  std::vector<std::string> out;
  for (const reportedfile& f : list)
    if (f.kind == kind) out.push_back(f.name);
  return out;
}

host::regularread reportfiles::read(const std::string& name, int& err) {
  std::string text;
  const host::regularread got = host::readregular(name, text, err, reportlimit);
  // With any other result the names gathered so far stay as they were.
  if (got == host::regularread::done) parse(text);
  return got;
}
