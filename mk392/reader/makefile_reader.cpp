// The makefile reader: line classes, conditionals, include, export, rule
// lines and the special targets that act while reading.
#include <cstring>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "buildstatus.h"
#include "dosname.h"
#include "makefile_reader.h"
#include "records.h"
#include "macros.h"
#include "messages.h"
#include "linereader.h"
#include "words.h"
#include "readrun.h"

namespace {

constexpr int maxconditions = 6;

/// The reading state of one file; an included file has its own.
struct reader {
  int depth = 0;
  unsigned skip = 0;   ///< one bit per open level, innermost lowest
  unsigned taken = 0;  ///< the level's condition held (or it lies skipped)
  std::vector<rule*> targets;
  std::vector<target*> deps;
  std::vector<command*> cmds;
};

/// Closes the makefile stream also when reading ends the run.
struct streamcloser {
  std::FILE* stream;
  ~streamcloser() {
    if (stream != nullptr) std::fclose(stream);
  }
};

bool white(char c) { return iswhite(static_cast<unsigned char>(c)); }

/// True when `line` has `word` at `p`, followed by white space (or also by
/// the end of the line when `endok`).
bool keyword(const std::string& line, std::size_t p, const char* word,
             bool endok) {
  std::size_t n = std::strlen(word);
  if (line.compare(p, n, word) != 0) return false;
  if (p + n == line.size()) return endok;
  return white(line[p + n]);
}

/// The text after a directive keyword and the white space behind it.
std::string directiverest(const std::string& line, std::size_t p,
                          const char* word) {
  std::size_t i = p + std::strlen(word);
  while (i < line.size() && white(line[i])) ++i;
  return line.substr(i);
}

/// The name a directive names: its expanded argument up to the first white
/// space; empty when the argument is missing or begins with white space.
std::string directivename(readrun& run, const std::string& rest) {
  std::string text = expand(run, rest);
  if (text.empty() || white(text[0])) return std::string();
  std::size_t i = 0;
  while (i < text.size() && !white(text[i])) ++i;
  return text.substr(0, i);
}

template <typename T>
void appendlist(std::vector<T>& to, const std::vector<T>& from) {
  to.insert(to.end(), from.begin(), from.end());
}

void addrules(readrun& run, const std::vector<rule*>& rules, const std::vector<target*>& deps,
              const std::vector<command*>& cmds) {
  for (rule* r : rules) {
    const std::string& name = r->targ->name;
    if (!name.empty() && name[0] == '.') {
      if (name == ".SILENT") run.opts.silent = true;
      if (name == ".IGNORE") run.opts.ignore = true;
      if (name == ".SUFFIXES") {
        run.suffixrule = r;
        ++run.suffixedits;
      }
      if (name == ".KEEPSTATE") run.keeping = true;
      // An empty list clears, except for the precious list.
      if (deps.empty() && !r->deps.empty() && name != ".PRECIOUS") {
        r->deps.clear();
      }
      // New commands replace old ones for special names.
      if (!r->cmds.empty() && !cmds.empty()) r->cmds.clear();
    }
    r->deps.append(deps);
    if (!r->cmds.empty() && !cmds.empty()) {
      fatalerror(run, 1, "Too many rules defined for target " + name);
    }
    appendlist(r->cmds, cmds);
  }
}

void finishrule(readrun& run, reader& rd) {
  if (!rd.targets.empty()) addrules(run, rd.targets, rd.deps, rd.cmds);
  rd.targets.clear();
  rd.deps.clear();
  rd.cmds.clear();
}

/// The first ':' of a word that ends its targets; a letter and ':' at the
/// start are a drive, so the next one counts.
char* rulecolon(char* word) {
  char* colon = std::strchr(word, ':');
  if (colon == word + 1 &&
      ((word[0] >= 'A' && word[0] <= 'Z') || (word[0] >= 'a' && word[0] <= 'z'))) {
    colon = std::strchr(colon + 1, ':');
  }
  return colon;
}

/// A dependency word; a ';' in it starts the rule's inline command, which
/// runs to the end of the line. True when that command ended the line.
bool dependency(readrun& run, reader& rd, char* word, char sep) {
  char* semi = std::strchr(word, ';');
  if (semi != nullptr) {
    word[std::strlen(word)] = sep;
    *semi = '\0';
  }
  if (*word != '\0') rd.deps.push_back(addtarget(run, word));
  if (semi == nullptr) return false;
  rd.cmds.push_back(addcommand(run, semi + 1));
  return true;
}

void ruleline(readrun& run, reader& rd, const std::string& text) {
  std::string line;
  std::size_t semi = text.find(';');
  if (semi == std::string::npos) {
    line = expand(run, text);
  } else {
    // The inline command is kept as written: it is expanded when it runs.
    line = expand(run, text.substr(0, semi));
    line += text.substr(semi);
  }
  std::vector<char> buf(line.begin(), line.end());
  buf.push_back('\0');

  char sep = '\0';
  wordsplitter split(buf.data());
  char* word = split.next(&sep);
  char* colon = nullptr;
  for (; word != nullptr; word = split.next(&sep)) {
    colon = rulecolon(word);
    if (colon != nullptr) *colon = '\0';
    if (*word != '\0') {
      rule* r = addrule(run, word);
      rd.targets.push_back(r);
      if (run.firstrule == nullptr && word[0] != '.') run.firstrule = r;
    }
    if (colon != nullptr) break;
  }
  if (colon == nullptr) fatalerror(run, -1, "Unexpected end of line seen");

  // A line that names no target (it begins with ':') has nothing to
  // attach its dependencies and command to: they are dropped rather than
  // handed to the next rule line.
  bool notargets = rd.targets.empty();

  char* dep = colon + 1;
  bool done = false;
  if (*dep != '\0') {
    done = dependency(run, rd, dep, sep);
  }
  while (!done) {
    dep = split.next(&sep);
    if (dep == nullptr) break;
    done = dependency(run, rd, dep, sep);
  }
  if (notargets) {
    rd.deps.clear();
    rd.cmds.clear();
  }
}

/// The end of the text of a line once its comment is cut: the first '#'
/// outside quotes from `p` on. Quotes are those the word splitter sees: a
/// quote after a backslash opens nothing.
std::size_t commentcut(const std::string& line, std::size_t p) {
  const char* s = line.c_str();
  const char* q = s + p;
  for (;;) {
    /// Up to the next '#', quote or backslash in one step.
    q += std::strcspn(q, "#'\"\\");
    if (*q == '\0' || *q == '#') break;
    if (*q == '\\') {
      q = skipescape(q);
      continue;
    }
    q = skipquote(q);
    if (*q != '\0') ++q;
  }
  return static_cast<std::size_t>(q - s);
}

/// Keeps a file's host name (hostpath) in the set of the makefiles being
/// read (programstate::reading) while the file is read, also when reading
/// ends the run. The host's form is the file that is opened, so that is
/// the name compared; the names live in these entries, one for each file
/// being read. Only an include asks first; a name that is there already
/// stays the older entry's.
class readingentry {
 public:
  readingentry(readrun& run, std::string hostname)
      : reading(run.reading), name(std::move(hostname)), owner(reading.insert(name).second) {}
  ~readingentry() {
    if (owner) reading.erase(name);
  }
  readingentry(const readingentry&) = delete;
  readingentry& operator=(const readingentry&) = delete;

 private:
  std::unordered_set<std::string_view>& reading;
  const std::string name;
  const bool owner;
};

int readfile(readrun& run, std::FILE* stream, const std::string& name, std::string hostname);

void include(readrun& run, const std::string& rest) {
  std::string path = expand(run, rest);
  if (path.empty()) fatalerror(run, 1, "include: requires a pathname");
  std::string hostname = hostpath(path);
  if (run.reading.count(hostname) != 0) fatalerror(run, 1, "include: " + path + " is already being read");
  std::string savedfile = run.curfile;
  int savedline = run.curline;
  std::FILE* stream = openhostfile(hostname);
  if (readfile(run, stream, path, std::move(hostname)) == 0) {
    fatalerror(run, 1, "cannot open " + path);
  }
  run.curfile = savedfile;
  run.curline = savedline;
}

void conditional(readrun& run, reader& rd, bool ifndef, const std::string& rest) {
  if (++rd.depth > maxconditions) {
    fatalerror(run, 1, "ifdef/ifndef: nesting too deep");
  }
  if (rd.skip & 1u) {
    rd.skip = (rd.skip << 1) | 1u;
    rd.taken = (rd.taken << 1) | 1u;
    return;
  }
  std::string name = directivename(run, rest);
  if (name.empty()) fatalerror(run, 1, "ifdef: missing or invalid macro name");
  rd.skip <<= 1;
  rd.taken <<= 1;
  bool defined = macrodefined(run, name);
  if (defined != ifndef) {
    rd.taken |= 1u;
  } else {
    rd.skip |= 1u;
  }
}

void treatline(readrun& run, reader& rd, std::string& line) {
  std::size_t p = 0;
  while (p < line.size() && white(line[p])) ++p;
  if (p == line.size() || line[p] == '#') return;

  if (keyword(line, p, "ifdef", false)) {
    conditional(run, rd, false, directiverest(line, p, "ifdef"));
    return;
  }
  if (keyword(line, p, "ifndef", false)) {
    conditional(run, rd, true, directiverest(line, p, "ifndef"));
    return;
  }
  if (keyword(line, p, "else", true)) {
    if (rd.depth == 0) fatalerror(run, 1, "else: too much else");
    rd.skip = (rd.skip & ~1u) | (rd.taken & 1u);
    return;
  }
  if (keyword(line, p, "endif", true)) {
    if (--rd.depth < 0) fatalerror(run, 1, "endif: too much endif");
    rd.skip >>= 1;
    rd.taken >>= 1;
    return;
  }
  if (rd.skip & 1u) return;

  if (keyword(line, p, "include", false)) {
    include(run, directiverest(line, p, "include"));
    return;
  }
  if (keyword(line, p, "export", false)) {
    std::string name = directivename(run, directiverest(line, p, "export"));
    if (name.empty()) fatalerror(run, 1, "export: missing or invalid macro name");
    exportmacro(run, name);
    return;
  }

  if (run.opts.showlines) {
    run.status->sayline(line);
  }
  std::size_t end = commentcut(line, p);
  while (end > p && white(line[end - 1])) --end;
  const bool indented = white(line[0]);
  /// The line becomes its own text, in place: a long line is not copied.
  std::string& text = line;
  text.erase(end);
  text.erase(0, p);

  if (indented) {
    if (rd.targets.empty()) fatalerror(run, 1, "rules must be after target");
    rd.cmds.push_back(addcommand(run, text));
    return;
  }
  finishrule(run, rd);
  if (definemacro(run, text, 0) != 0) return;
  ruleline(run, rd, text);
}

/// readmakefile with the host's form of the name already made.
int readfile(readrun& run, std::FILE* stream, const std::string& name, std::string hostname) {
  if (stream == nullptr) return 0;
  streamcloser closer{stream};
  if (run.opts.showlines) {
    run.status->sayline(std::string(">>>>>>>>>>>>>> Reading ") + name.c_str());
  }
  readingentry entry(run, std::move(hostname));
  reader rd;
  std::setvbuf(stream, nullptr, _IOFBF, 2048);
  run.curfile = name;
  run.curline = 0;
  std::string line;
  while (getlogline(run, stream, line)) treatline(run, rd, line);
  /// A file that could not be read to its end is no shorter makefile.
  if (std::ferror(stream)) fatalerror(run, 1, "cannot read " + name);
  if (rd.depth != 0) fatalerror(run, 1, "missing endif");
  finishrule(run, rd);
  closer.stream = nullptr;
  std::fclose(stream);
  run.curline = -1;
  if (run.opts.showlines) {
    run.status->sayline(std::string(">>>>>>>>>>>>>> End of  ") + name.c_str());
  }
  return 1;
}

}  // namespace

int readmakefile(readrun& run, std::FILE* stream, const std::string& name) {
  if (stream == nullptr) return 0;
  return readfile(run, stream, name, hostpath(name));
}
