/*
 * Turns the text of a case file into a testcase and judges output against it. parsecase gathers
 * one section at a time and hands it to addsection, which checks and stores it; a mistake ends
 * parsing with a caseerror. buildenv lays the case's own entries over a fixed base environment.
 * After the run the caller masks paths and temporary names and only then calls compare, since the
 * expected text is written in the masked form. A tempnamer keeps its numbering between calls, so
 * the order in which streams are masked decides the numbers.
 */
#include "runner_case.h"

#include <algorithm>
#include <cctype>
#include <regex>
#include <set>

namespace e2e {

namespace {

/// Splits into lines without their '\n'; a final partial line counts.
std::vector<std::string> splitlines(const std::string& s) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < s.size()) {
    std::size_t nl = s.find('\n', start);
    // Text after the last '\n' becomes the last line. "a\n" and "a" both give one line, and an
    // empty text gives none.
    if (nl == std::string::npos) nl = s.size();
    lines.push_back(s.substr(start, nl - start));
    start = nl + 1;
  }
  return lines;
}

std::vector<std::string> splitwords(const std::string& s) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r')) ++i;
    std::size_t start = i;
    while (i < s.size() && s[i] != ' ' && s[i] != '\t' && s[i] != '\r') ++i;
    if (i > start) words.push_back(s.substr(start, i - start));
  }
  return words;
}

std::string trim(const std::string& s) {
  const char* blanks = " \t\r";
  std::size_t b = s.find_first_not_of(blanks);
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(blanks) - b + 1);
}

// Undoes splitlines: splitting the result gives back the same lines, which compare relies on for
// regex sections.
std::string joinlines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

bool isname(const std::string& s) {
  if (s.empty() || std::isdigit(static_cast<unsigned char>(s[0]))) return false;
  return std::all_of(s.begin(), s.end(),
                     [](unsigned char c) { return std::isalnum(c) || c == '_'; });
}

/// A file name must stay inside the work directory.
bool isrelative(const std::string& name) {
  if (name.empty() || name[0] == '/') return false;
  std::size_t start = 0;
  // Looks at each part between slashes: "a/../b" is refused, while "a..b" passes because only a
  // whole part equal to ".." counts.
  while (start <= name.size()) {
    std::size_t slash = name.find('/', start);
    if (slash == std::string::npos) slash = name.size();
    if (name.compare(start, slash - start, "..") == 0 && slash - start == 2) return false;
    start = slash + 1;
  }
  return true;
}

// One section as parsecase collects it. words[0] is the kind and must exist before addsection is
// called.
struct section {
  int line = 0;  ///< line number of the "=== " line
  std::vector<std::string> words;
  std::vector<std::string> body;
};

[[noreturn]] void fail(int line, const std::string& msg) {
  throw caseerror("line " + std::to_string(line) + ": " + msg);
}

// Compiles each regex only to find mistakes while the line number is known; compare compiles them
// again from the text.
void checkregexes(const section& s) {
  for (std::size_t i = 0; i < s.body.size(); ++i) {
    try {
      std::regex re(s.body[i], std::regex::ECMAScript);
    } catch (const std::regex_error& e) {
      fail(s.line + 1 + static_cast<int>(i), "bad regex: " + std::string(e.what()));
    }
  }
}

void addsection(testcase& c, const section& s, std::set<std::string>& seen) {
  const std::string& kind = s.words[0];
  std::size_t args = s.words.size() - 1;
  if (kind != "file") {
    if (seen.count(kind)) fail(s.line, "section '" + kind + "' given twice");
    seen.insert(kind);
  }
  if (kind == "file") {
    bool noeol = false, crlf = false;
    for (std::size_t i = 2; i < s.words.size(); ++i) {
      // Any word but noeol selects crlf here, so the test below still checks the word itself. A
      // flag already set means the word was given twice.
      bool& flag = s.words[i] == "noeol" ? noeol : crlf;
      if (flag || (s.words[i] != "noeol" && s.words[i] != "crlf"))
        fail(s.line, "expected '=== file NAME [crlf] [noeol]'");
      flag = true;
    }
    if (args < 1) fail(s.line, "expected '=== file NAME [crlf] [noeol]'");
    const std::string& name = s.words[1];
    if (!isrelative(name)) fail(s.line, "file name must be relative and stay below the work directory");
    // The key contains a blank, which a kind never does, so a file named "run" cannot collide with
    // the run section.
    if (!seen.insert("file " + name).second) fail(s.line, "file '" + name + "' given twice");
    /// A DOS text file without CR bytes in the case file, where an editor
    /// or a checkout could lose them unseen.
    const std::string eol = crlf ? "\r\n" : "\n";
    std::string content;
    for (const std::string& l : s.body) content += l + eol;
    // Each body line added its own eol, so this cuts just the last one: with crlf, "x\r\ny\r\n"
    // becomes "x\r\ny".
    if (noeol && !content.empty()) content.resize(content.size() - eol.size());
    c.files.push_back({name, content});
  } else if (kind == "env") {
    if (args) fail(s.line, "'=== env' takes no arguments");
    for (std::size_t i = 0; i < s.body.size(); ++i) {
      std::string l = s.body[i];
      if (trim(l).empty()) continue;
      int at = s.line + 1 + static_cast<int>(i);
      std::size_t eq = l.find('=');
      // Blank lines were skipped above, so l[0] exists. The untrimmed line is tested: a blank
      // before the name makes the entry invalid.
      bool ok = l[0] == '-' ? isname(l.substr(1)) : eq != std::string::npos && isname(l.substr(0, eq));
      if (!ok) fail(at, "expected NAME=VALUE or -NAME, got '" + l + "'");
      c.env.push_back(l);
    }
  } else if (kind == "run") {
    if (args) fail(s.line, "'=== run' takes no arguments");
    c.run = joinlines(s.body);
  } else if (kind == "stdout" || kind == "stderr") {
    if (args > 1 || (args == 1 && s.words[1] != "re")) fail(s.line, "expected '=== " + kind + " [re]'");
    expectedoutput& e = kind == "stdout" ? c.out : c.err;
    e.regex = args == 1;
    e.text = joinlines(s.body);
    if (e.regex) checkregexes(s);
  } else if (kind == "status") {
    if (args) fail(s.line, "'=== status' takes no arguments");
    std::vector<std::string> values;
    for (const std::string& l : s.body)
      if (!trim(l).empty()) values.push_back(trim(l));
    if (values.size() != 1) fail(s.line, "'=== status' needs exactly one number");
    std::size_t used = 0;
    // stoi throws on "zero" or a number too large for int, and used = 0 then differs from the
    // length. For "3x" it uses one character of two, which fails too.
    try {
      c.status = std::stoi(values[0], &used);
    } catch (const std::exception&) {
      used = 0;
    }
    if (used != values[0].size()) fail(s.line, "bad status '" + values[0] + "'");
  } else if (kind == "keep-tmp") {
    if (args) fail(s.line, "'=== keep-tmp' takes no arguments");
    for (const std::string& l : s.body)
      if (!trim(l).empty()) fail(s.line, "'=== keep-tmp' has no contents");
    c.keeptmp = true;
  } else if (kind == "needs") {
    if (!args) fail(s.line, "'=== needs' names the programs");
    for (const std::string& l : s.body)
      if (!trim(l).empty()) fail(s.line, "'=== needs' has no contents");
    c.needs.assign(s.words.begin() + 1, s.words.end());
  } else {
    fail(s.line, "unknown section '" + kind + "'");
  }
}

}  // namespace

// A section goes to addsection when the next header or the end of the text completes it, so its
// mistakes surface before those of the next section.
testcase parsecase(const std::string& text) {
  testcase c;
  std::set<std::string> seen;
  std::optional<section> cur;
  std::vector<std::string> lines = splitlines(text);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& l = lines[i];
    if (l.rfind("=== ", 0) == 0) {
      if (cur) addsection(c, *cur, seen);
      cur = section{static_cast<int>(i) + 1, splitwords(l.substr(4)), {}};
      if (cur->words.empty()) fail(cur->line, "section line without a kind");
    } else if (cur) {
      cur->body.push_back(l);
    } else {
      c.description += l + "\n";
    }
  }
  if (cur) addsection(c, *cur, seen);
  // seen records the kind even when the body is empty, so a bare "=== run" is accepted.
  if (!seen.count("run")) throw caseerror("no '=== run' section");
  return c;
}

std::string placeholders::fill(const std::string& s) const {
  std::string out = s;
  for (const auto& [name, path] : paths) {
    // The search resumes behind the inserted path, so a path containing the placeholder's own name
    // cannot cause an endless loop.
    for (std::size_t at = out.find(name); at != std::string::npos; at = out.find(name, at + path.size()))
      out.replace(at, name.size(), path);
  }
  return out;
}

std::string placeholders::mask(const std::string& s) const {
  auto order = paths;
  // One path can begin with another: given "/w" for @BIN@ and "/w/tmp/e2e" for @WORK@, taking the
  // short one first would turn "/w/tmp/e2e/x" into "@BIN@/tmp/e2e/x". A copy is sorted, so fill
  // keeps the given order.
  std::stable_sort(order.begin(), order.end(),
                   [](const auto& a, const auto& b) { return a.second.size() > b.second.size(); });
  std::string out = s;
  for (const auto& [name, path] : order) {
    // An empty text is found at every position, so the loop below would insert the name for ever.
    if (path.empty()) continue;
    for (std::size_t at = out.find(path); at != std::string::npos; at = out.find(path, at + name.size()))
      out.replace(at, path.size(), name);
  }
  return out;
}

std::string tempnamer::mask(const std::string& s) {
  /// The names both programs give their temporary files; glued to an
  /// option word (-omk...) they still count, so no boundary on the left.
  static const std::regex tempre(R"((mk|cc)[0-9a-f]{1,7}[a-z]{1,4}\.tmp\b)");
  std::string out;
  std::size_t last = 0;
  for (auto it = std::sregex_iterator(s.begin(), s.end(), tempre); it != std::sregex_iterator(); ++it) {
    std::string name = it->str();
    // emplace leaves an existing entry alone, so a known name keeps its number and a new one gets
    // the next, starting at 1.
    auto [pos, fresh] = seen.emplace(name, static_cast<int>(seen.size()) + 1);
    (void)fresh;
    out.append(s, last, static_cast<std::size_t>(it->position()) - last);
    out += "@T" + std::to_string(pos->second) + "@";
    last = static_cast<std::size_t>(it->position() + it->length());
  }
  out.append(s, last, std::string::npos);
  return out;
}

std::vector<std::string> buildenv(const testcase& c, const placeholders& p,
                                  const std::vector<std::string>& passthrough) {
  std::vector<std::string> env = {
      p.fill("PATH=@BIN@:@SIMBIN@:/usr/local/bin:/usr/bin:/bin"),
      p.fill("HOME=@WORK@/home"),
      p.fill("TMPDIR=@WORK@/tmp"),
      "COPYRIGHT=VORTANE",
      p.fill("SIM392_LOG=@WORK@/phases.log"),
      "LC_ALL=C",
  };
  // "-NAME" removes an entry, if there is one; "NAME=VALUE" replaces it in place or is appended.
  // Comparing with the '=' included keeps HOME from matching HOMEDIR=x.
  auto apply = [&env](const std::string& line) {
    bool unset = line[0] == '-';
    std::string name = unset ? line.substr(1) : line.substr(0, line.find('='));
    auto it = std::find_if(env.begin(), env.end(),
                           [&](const std::string& e) { return e.compare(0, name.size() + 1, name + "=") == 0; });
    if (unset) {
      if (it != env.end()) env.erase(it);
    } else if (it != env.end()) {
      *it = line;
    } else {
      env.push_back(line);
    }
  };
  for (const std::string& e : passthrough) apply(e);
  // Applied last, so the case can override or remove both base and passthrough entries.
  // Passthrough entries are not filled.
  for (const std::string& e : c.env) apply(e[0] == '-' ? e : p.fill(e));
  return env;
}

std::string visible(const std::string& line) {
  static const char hex[] = "0123456789abcdef";
  std::string out;
  // As unsigned char, bytes from 0x80 up fail the < 0x20 test and go through unchanged, which
  // leaves UTF-8 text readable.
  for (unsigned char ch : line) {
    if (ch == '\t') {
      out += "\\t";
    } else if (ch == '\r') {
      out += "\\r";
    } else if (ch < 0x20 || ch == 0x7f) {
      out += "\\x";
      out += hex[ch >> 4];
      out += hex[ch & 15];
    } else {
      out += static_cast<char>(ch);
    }
  }
  // In a line of blanks only, find_last_not_of returns npos, and npos + 1 wraps to 0, so all of
  // them count. Tabs are already escaped by now.
  std::size_t blanks = out.size() - std::min(out.size(), out.find_last_not_of(' ') + 1);
  if (blanks) out += "    (" + std::to_string(blanks) + " trailing blanks)";
  return out;
}

namespace {

/// Lines for a report; a missing final newline shows on the last line.
std::vector<std::string> reportlines(const std::string& s) {
  std::vector<std::string> lines = splitlines(s);
  // s is not empty, so there is a last line. The note becomes part of it, which makes "d" and
  // "d\n" differ in diff although splitlines treats them alike.
  if (!s.empty() && s.back() != '\n') lines.back() += "\\ (no newline at end)";
  return lines;
}

std::string numbered(char mark, std::size_t n, const std::string& text) {
  std::string num = std::to_string(n);
  return std::string(1, mark) + std::string(num.size() < 4 ? 4 - num.size() : 0, ' ') + num + " | " +
         visible(text) + "\n";
}

/// A unified-style diff of two line lists (longest common subsequence).
std::string diff(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  std::size_t n = a.size(), m = b.size();
  // Limits the size of the table below: 2000 lines against 2000 are still aligned, 2001 against
  // 2000 are not.
  if (n * m > 4000000) {  // too large to align: show where they part
    std::size_t i = 0;
    while (i < n && i < m && a[i] == b[i]) ++i;
    std::string out = "(outputs too long to align; first difference at line " + std::to_string(i + 1) + ")\n";
    if (i < n) out += numbered('-', i + 1, a[i]);
    if (i < m) out += numbered('+', i + 1, b[i]);
    return out;
  }
  // lcs[i][j] is the length of the longest common subsequence of a from i on and b from j on. The
  // extra row and column stay 0 for an empty rest.
  std::vector<std::vector<unsigned>> lcs(n + 1, std::vector<unsigned>(m + 1, 0));
  for (std::size_t i = n; i-- > 0;)
    for (std::size_t j = m; j-- > 0;)
      lcs[i][j] = a[i] == b[j] ? lcs[i + 1][j + 1] + 1 : std::max(lcs[i + 1][j], lcs[i][j + 1]);

  struct op {
    char mark;
    std::size_t i, j;  ///< positions in a and b before this step
  };
  std::vector<op> ops;
  std::size_t i = 0, j = 0;
  while (i < n || j < m) {
    if (i < n && j < m && a[i] == b[j]) {
      ops.push_back({' ', i++, j++});
    } else if (i < n && (j == m || lcs[i + 1][j] >= lcs[i][j + 1])) {
      ops.push_back({'-', i++, j});
    } else {
      ops.push_back({'+', i, j++});
    }
  }
  const std::size_t context = 3;
  std::vector<bool> show(ops.size(), false);
  for (std::size_t k = 0; k < ops.size(); ++k) {
    if (ops[k].mark == ' ') continue;
    // Marks up to three steps on each side of a change; changes close together end up in one
    // block.
    for (std::size_t d = (k > context ? k - context : 0); d < std::min(ops.size(), k + context + 1); ++d)
      show[d] = true;
  }
  std::string out;
  for (std::size_t k = 0; k < ops.size(); ++k) {
    if (!show[k]) continue;
    if (k == 0 || !show[k - 1])
      out += "@@ expected line " + std::to_string(ops[k].i + 1) + ", actual line " +
             std::to_string(ops[k].j + 1) + " @@\n";
    const op& o = ops[k];
    // An unchanged line is equal in both lists and is printed with its number in the actual
    // output.
    if (o.mark == '-')
      out += numbered('-', o.i + 1, a[o.i]);
    else
      out += numbered(o.mark, o.j + 1, b[o.j]);
  }
  return out;
}

}  // namespace

std::string compare(const std::string& what, const expectedoutput& want, const std::string& got) {
  if (!want.regex) {
    if (want.text == got) return "";
    return what + " differs (- expected, + actual):\n" + diff(reportlines(want.text), reportlines(got));
  }
  std::vector<std::string> res = splitlines(want.text);
  std::vector<std::string> lines = splitlines(got);
  std::string out;
  // Line k is held against regex k without realignment, so one extra line near the top can make
  // the rest mismatch.
  for (std::size_t k = 0; k < std::max(res.size(), lines.size()); ++k) {
    if (k >= lines.size()) {
      out += numbered('-', k + 1, res[k]);
      out += "+       (missing)\n";
    } else if (k >= res.size()) {
      out += "-       (no more lines expected)\n";
      out += numbered('+', k + 1, lines[k]);
    } else if (!std::regex_match(lines[k], std::regex(res[k], std::regex::ECMAScript))) {
      out += numbered('-', k + 1, res[k]);
      out += numbered('+', k + 1, lines[k]);
    }
  }
  // splitlines hides a missing final newline, so it is checked here, and reported only when every
  // line matched.
  if (out.empty() && !got.empty() && got.back() != '\n') out += "+       (no newline at end of the last line)\n";
  if (out.empty()) return "";
  return what + " does not match (- expected regex, + actual line):\n" + out;
}

}  // namespace e2e
