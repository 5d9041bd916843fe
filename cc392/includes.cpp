#include "includes.h"

#include <cerrno>
#include <cstdio>
#include <string_view>
#include <unordered_set>

#include "dosname.h"
#include "host.h"

namespace {

/// Deeper nesting than this is not followed: a directory that is a link
/// to itself would otherwise give names without end.
constexpr int MAX_NESTING = 200;

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\f' || c == '\v' || c == '\r'; }

bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

/// One line of a C file: `#include "name"` or `#include <name>`.
void c_line(std::string_view line, std::vector<include_line>& found) {
  std::size_t i = 0;
  auto blanks = [&] {
    while (i < line.size() && is_blank(line[i])) ++i;
  };
  blanks();
  if (i >= line.size() || line[i] != '#') return;
  ++i;
  blanks();
  constexpr std::string_view keyword = "include";
  if (line.substr(i, keyword.size()) != keyword) return;
  i += keyword.size();
  blanks();
  if (i >= line.size() || (line[i] != '"' && line[i] != '<')) return;
  char close = line[i] == '"' ? '"' : '>';
  std::size_t end = line.find(close, i + 1);
  if (end == std::string_view::npos || end == i + 1) return;
  found.push_back({hostpath(std::string(line.substr(i + 1, end - i - 1))), close == '>'});
}

/// The parameter of an INCLUDE control: without blanks around it and
/// without the quotes it may be written in.
std::string include_parameter(std::string_view text) {
  std::size_t first = 0, last = text.size();
  while (first < last && is_blank(text[first])) ++first;
  while (last > first && is_blank(text[last - 1])) --last;
  if (last - first >= 2 && (text[first] == '\'' || text[first] == '"') &&
      text[last - 1] == text[first]) {
    ++first;
    --last;
  }
  return std::string(text.substr(first, last - first));
}

/// One line of an assembler source: a "$" line of controls, each a
/// keyword (letters, any case) with an optional parameter in parentheses;
/// a ";" outside a parameter starts a comment.
void asm_line(std::string_view line, std::vector<include_line>& found) {
  std::size_t i = 0;
  while (i < line.size() && is_blank(line[i])) ++i;
  if (i >= line.size() || line[i] != '$') return;
  ++i;
  while (i < line.size() && line[i] != ';') {
    if (!is_letter(line[i])) {
      ++i;
      continue;
    }
    std::string keyword;
    while (i < line.size() && is_letter(line[i])) keyword += upper(line[i++]);
    while (i < line.size() && is_blank(line[i])) ++i;
    if (i >= line.size() || line[i] != '(') continue;
    // The parameter runs to the parenthesis that closes this one; quotes
    // keep what they hold.
    std::size_t start = ++i;
    int depth = 1;
    char quote = 0;
    for (; i < line.size(); ++i) {
      char c = line[i];
      if (quote != 0) {
        if (c == quote) quote = 0;
      } else if (c == '\'' || c == '"') {
        quote = c;
      } else if (c == '(') {
        ++depth;
      } else if (c == ')' && --depth == 0) {
        break;
      }
    }
    if (i >= line.size()) return;
    std::string name = include_parameter(line.substr(start, i - start));
    ++i;
    if ((keyword == "INCLUDE" || keyword == "IC") && !name.empty())
      found.push_back({hostpath(name), false});
  }
}

/// A name with its "." and ".." parts cleaned away, the way the file
/// would be named again when another file reaches it.
std::string clean(const std::string& name) {
  const bool rooted = !name.empty() && name[0] == '/';
  std::vector<std::string_view> parts;
  std::string_view rest(name);
  while (!rest.empty()) {
    const std::string_view::size_type slash = rest.find('/');
    const std::string_view part = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (!parts.empty() && parts.back() != "..") {
        parts.pop_back();
        continue;
      }
      /// Above the root is the root.
      if (rooted) continue;
    }
    parts.push_back(part);
  }
  std::string out = rooted ? "/" : "";
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out += '/';
    out += parts[i];
  }
  return out.empty() ? std::string(".") : out;
}

/// The directory part of a host path, with its separator ("" for none).
std::string dir_of(const std::string& name) {
  std::string::size_type slash = name.rfind(host::pathsep);
  return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

std::string join(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  if (dir.back() == host::pathsep) return dir + name;
  return dir + host::pathsep + name;
}

bool is_absolute(const std::string& name) {
  return (!name.empty() && name[0] == host::pathsep) ||
         (name.size() >= 2 && is_letter(name[0]) && name[1] == ':');
}

/// What the file `name` names, read once per cache; no lines when it
/// cannot be read (missing, or not a file).
const include_cache::entry& entry_of(include_cache& cache, const std::string& name,
                                     include_lang lang) {
  auto& files = cache.files[lang == include_lang::c ? 0 : 1];
  auto it = files.find(name);
  if (it != files.end()) return it->second;
  include_cache::entry e;
  errno = 0;
  if (std::FILE* f = std::fopen(name.c_str(), "rb")) {
    std::string text;
    char buf[65536];
    std::size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    if (std::ferror(f) == 0) e.text = include_lines(text, lang);
    std::fclose(f);
  } else {
    /// Only nothing at all is absent: a file that appears there is then
    /// read. What is there and cannot be read stays as it is.
    e.missing = errno == ENOENT || errno == ENOTDIR;
  }
  return files.emplace(name, std::move(e)).first->second;
}

/// One walk from a source.
struct walk {
  include_cache& cache;
  include_lang lang;
  const std::vector<std::string>& dirs;
  std::string source_dir;
  std::unordered_set<std::string> seen;
  std::unordered_set<std::string> missed;
  include_scan found;

  /// The places `line`, named in a file of the directory `here`, is
  /// looked for, in order.
  std::vector<std::string> places(const include_line& line, const std::string& here) const {
    if (is_absolute(line.name)) return {line.name};
    std::vector<std::string> out;
    if (!line.angled) {
      out.push_back(join(here, line.name));
      out.push_back(join(source_dir, line.name));
    }
    if (lang == include_lang::c) {
      for (const std::string& d : dirs) out.push_back(join(d, line.name));
    } else {
      out.push_back(line.name);
    }
    return out;
  }

  void follow(const std::string& name, int depth) {
    // The cache's nodes stay put while it grows.
    const std::vector<include_line>& lines = *entry_of(cache, name, lang).text;
    if (depth >= MAX_NESTING) return;
    std::string here = dir_of(name);
    for (const include_line& line : lines) {
      for (const std::string& place : places(line, here)) {
        std::string file = clean(place);
        if (file.empty() || file == ".") continue;
        if (seen.count(file) != 0) break;
        const include_cache::entry& e = entry_of(cache, file, lang);
        if (!e.text) {
          if (e.missing && missed.insert(file).second) found.absent.push_back(file);
          continue;
        }
        seen.insert(file);
        found.files.push_back(file);
        follow(file, depth + 1);
        break;
      }
    }
  }
};

}  // namespace

std::vector<include_line> include_lines(const std::string& text, include_lang lang) {
  std::vector<include_line> found;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string_view line = std::string_view(text).substr(start, end - start);
    if (lang == include_lang::c) c_line(line, found);
    else asm_line(line, found);
    start = end + 1;
  }
  return found;
}

include_scan include_files(include_cache& cache, const std::string& source, include_lang lang,
                           const std::vector<std::string>& dirs) {
  std::string key = clean(source);
  if (!entry_of(cache, key, lang).text) return {};
  walk w{cache, lang, dirs, dir_of(key), {key}, {}, {{source}, {}}};
  w.follow(key, 0);
  return std::move(w.found);
}
