/*
 * Does the work of the simulated phases that needs no file access: it maps a program name to a
 * phase, turns words into a plan of inputs and output, picks the test rule that applies, and
 * builds the output bytes. The caller expands argument files with splitlines and logs the call
 * before it looks up rules, then passes the plan's inputs, once read, to textoutput or to one of
 * the three formatters. Functions that can refuse their input return nullopt and leave the error
 * message to the caller. Nothing is remembered between calls.
 */
#include "simphase.h"

#include <algorithm>
#include <array>
#include <regex>

namespace simphase {

namespace {

struct phasename {
  std::string_view name;
  phase p;
};

// The length is written out, so raise it with each new entry. A length larger than the list would
// add an entry with an empty name, which phasebyname would then find for "".
constexpr std::array<phasename, 7> phasenames{{
    {"m392", phase::m392},
    {"c392", phase::c392},
    {"a392", phase::a392},
    {"l392", phase::l392},
    {"ihex392", phase::ihex392},
    {"ieee392", phase::ieee392},
    {"srec392", phase::srec392},
}};

bool isletter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Handles ASCII letters only, so the result does not depend on the locale.
char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool sameword(std::string_view a, std::string_view b) {
  // Also keeps b[i] in range in the loop below.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (upper(a[i]) != upper(b[i])) return false;
  return true;
}

bool endswithnocase(std::string_view s, std::string_view tail) {
  // The size test must come first: with a shorter s the unsigned subtraction would wrap and substr
  // would throw.
  return s.size() >= tail.size() && sameword(s.substr(s.size() - tail.size()), tail);
}

/// A linker or locator control: a run of letters, alone or followed by a
/// parenthesised parameter ("NOPR", "PTOG", "PR(a)").
bool iscontrol(std::string_view w) {
  std::size_t i = 0;
  while (i < w.size() && isletter(w[i])) ++i;
  // "main.obj" stops at the dot and is no control, but a bare word of letters such as "main" is
  // one. An input name therefore needs some other character.
  return i > 0 && (i == w.size() || w[i] == '(');
}

const char hexdigits[] = "0123456789ABCDEF";

void puthex(std::string& out, std::uint8_t b) {
  out += hexdigits[b >> 4];
  out += hexdigits[b & 0xF];
}

// Writes sum as given; the caller must have computed it over the same bytes.
void putline(std::string& out, std::string_view start, const std::vector<std::uint8_t>& bytes,
             std::uint8_t sum) {
  out += start;
  for (std::uint8_t b : bytes) puthex(out, b);
  puthex(out, sum);
  out += '\n';
}

std::uint8_t byteat(std::string_view data, std::size_t i) {
  // Where char is signed, a byte such as 0xFF would otherwise read as -1.
  return static_cast<std::uint8_t>(data[i]);
}

}  // namespace

std::optional<phase> phasebyname(std::string_view name) {
  // The match is exact and case-sensitive, unlike that of the control words.
  for (const phasename& e : phasenames)
    if (e.name == name) return e.p;
  return std::nullopt;
}

bool isformatter(phase p) {
  return p == phase::ihex392 || p == phase::ieee392 || p == phase::srec392;
}

std::string basename(std::string_view path) {
  std::size_t slash = path.find_last_of('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string filepart(std::string_view path) {
  // Backslash and colon separate too, so "C:\src\a.c" gives "a.c"; basename splits at '/' only.
  std::size_t sep = path.find_last_of("\\/:");
  return std::string(sep == std::string_view::npos ? path : path.substr(sep + 1));
}

std::string baseext(std::string_view path, std::string_view ext) {
  const std::string file = filepart(path);
  // Searching the file part alone keeps a dot in a directory name out of it: "x.y/main" with
  // ".src" gives "main.src". Only the last extension is replaced, so "a.b.c" becomes "a.b.src".
  std::size_t dot = file.find_last_of('.');
  std::string result(dot == std::string::npos ? file : file.substr(0, dot));
  result += ext;
  return result;
}

std::vector<std::string> splitlines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // A final newline opens no extra line: "a\n" gives one line, "a\n\nb" gives three with an empty
  // one in the middle, and empty text gives none.
  while (start < text.size()) {
    std::size_t nl = text.find('\n', start);
    if (nl == std::string_view::npos) {
      lines.emplace_back(text.substr(start));
      break;
    }
    lines.emplace_back(text.substr(start, nl - start));
    start = nl + 1;
  }
  return lines;
}

bool istempname(std::string_view path) {
  // Built once, since compiling a regex is costly. The digits and the letters after them may
  // overlap: in "cc0a1b2ca.tmp" the last "a" serves as the letter part.
  static const std::regex pattern("(mk|cc)[0-9a-f]{1,7}[a-z]{1,4}\\.tmp");
  return std::regex_match(filepart(path), pattern);
}

std::string logline(std::string_view prog, const std::vector<std::string>& words,
                    const std::vector<argfile>& files) {
  std::string line(prog);
  for (const std::string& w : words) {
    line += ' ';
    line += w;
  }
  for (const argfile& f : files) {
    line += " {";
    for (std::size_t i = 0; i < f.lines.size(); ++i) {
      if (i > 0) line += ' ';
      line += f.lines[i];
    }
    line += '}';
  }
  return line;
}

std::optional<std::vector<rule>> parserules(std::string_view list) {
  std::vector<rule> rules;
  std::size_t start = 0;
  // The comparison includes the end because a trailing comma leaves start equal to the size. The
  // last item sets start one past that, which ends the loop.
  while (start <= list.size()) {
    std::size_t comma = list.find(',', start);
    std::string_view item = list.substr(start, comma == std::string_view::npos ? list.npos : comma - start);
    start = comma == std::string_view::npos ? list.size() + 1 : comma + 1;
    if (item.empty()) continue;  // "a=1,,b=2" or a trailing comma
    // The value is after the last '=', so TEXT may hold '=' and '/'.
    std::size_t eq = item.find_last_of('=');
    // One malformed item rejects the whole list, so a mistyped rule is not silently dropped.
    if (eq == std::string_view::npos) return std::nullopt;
    std::string_view head = item.substr(0, eq);
    rule r;
    r.value = std::string(item.substr(eq + 1));
    // The first '/' splits, so "c392/sub/a.c=2" gives prog "c392", text "sub/a.c" and value "2".
    std::size_t slash = head.find('/');
    r.prog = std::string(head.substr(0, slash));
    if (slash != std::string_view::npos) r.text = std::string(head.substr(slash + 1));
    if (r.prog.empty()) return std::nullopt;
    rules.push_back(std::move(r));
  }
  return rules;
}

const rule* findrule(const std::vector<rule>& rules, std::string_view prog,
                     const std::vector<std::string>& texts) {
  for (const rule& r : rules) {
    if (r.prog != prog) continue;
    // A rule without text applies to every call of its program. The first match wins, so a
    // specific rule has to stand before a general one. The pointer returned is into rules and
    // lives no longer than that vector.
    if (r.text.empty()) return &r;
    for (const std::string& t : texts)
      if (t.find(r.text) != std::string::npos) return &r;
  }
  return nullptr;
}

// The plan's inputs and optional lists run in parallel, so every push to one needs a push to the
// other. Without any input the result is nullopt.
std::optional<plan> planfor(phase p, const std::vector<std::string>& args) {
  plan pl;
  switch (p) {
    case phase::c392:
    case phase::m392:
    case phase::a392: {
      // The source is the first file word; the compiler's output follows
      // "-o", the preprocessor's and the assembler's follow "TO".
      std::string source;
      for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& w = args[i];
        // "-o" must match exactly, while "TO" is taken in either case.
        bool outword = p == phase::c392 ? w == "-o" : sameword(w, "TO");
        if (outword && i + 1 < args.size()) {
          // The last output word wins. One at the very end, with no name after it, falls through
          // to the next test, where !outword keeps it from becoming the source.
          pl.output = args[++i];
        } else if (!w.empty() && w[0] != '-' && !outword && source.empty()) {
          source = w;
        }
      }
      if (source.empty()) return std::nullopt;
      pl.inputs.push_back(source);
      pl.optional.push_back(false);
      // baseext drops the directory, so "src/main.c" writes "main.src" to the current directory.
      if (pl.output.empty()) pl.output = baseext(source, p == phase::a392 ? ".obj" : ".src");
      return pl;
    }
    case phase::l392: {
      pl.mode = "LNK";
      for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& w = args[i];
        // Only the first word selects the mode; the same word later on is all letters and is
        // skipped as a control.
        if (i == 0 && (sameword(w, "LNK") || sameword(w, "LOC"))) {
          pl.mode = sameword(w, "LOC") ? "LOC" : "LNK";
        } else if (sameword(w, "TO") && i + 1 < args.size()) {
          // A "TO" at the very end fails this test and is ignored as a control.
          pl.output = args[++i];
        } else if (w.empty() || w[0] == '-' || w[0] == '@' || iscontrol(w)) {
          // options, controls and command files are accepted and ignored
        } else {
          pl.inputs.push_back(w);
          // Libraries are searched for by a real linker; the simulation
          // takes them when present and only names them otherwise.
          pl.optional.push_back(endswithnocase(w, ".lib"));
        }
      }
      if (pl.inputs.empty()) return std::nullopt;
      if (pl.output.empty()) pl.output = pl.mode == "LOC" ? "a.out" : "a.lno";
      return pl;
    }
    case phase::ihex392:
    case phase::ieee392:
    case phase::srec392: {
      std::vector<std::string> files;
      for (const std::string& w : args)
        if (!w.empty() && w[0] != '-') files.push_back(w);
      if (files.empty()) return std::nullopt;
      // The first file is read and the second, if given, is written; further ones are ignored.
      pl.inputs.push_back(files[0]);
      pl.optional.push_back(false);
      if (files.size() > 1) {
        pl.output = files[1];
      } else {
        pl.output = p == phase::ihex392 ? "a.hex" : p == phase::ieee392 ? "a.abs" : "a.sre";
      }
      return pl;
    }
  }
  // Reached only if p holds none of the listed values.
  return std::nullopt;
}

std::string textoutput(std::string_view prog, std::string_view mode,
                       const std::vector<input>& inputs) {
  std::string out = "; sim392 ";
  out += prog;
  out += " output\n";
  if (!mode.empty()) {
    out += "; mode ";
    out += mode;
    out += '\n';
  }
  for (const input& in : inputs) {
    out += "; input ";
    // Temporary names differ from run to run; a fixed word keeps the output comparable.
    out += istempname(in.name) ? std::string("<tmp>") : filepart(in.name);
    if (!in.content) {
      out += " (not found)\n";
      continue;
    }
    out += '\n';
    out += *in.content;
    // Makes the next header start on its own line; empty content needs nothing, and back() would
    // be invalid on it.
    if (!in.content->empty() && in.content->back() != '\n') out += '\n';
  }
  return out;
}

std::uint8_t hexchecksum(const std::vector<std::uint8_t>& bytes) {
  unsigned sum = 0;
  for (std::uint8_t b : bytes) sum += b;
  // Two's complement, so bytes and checksum add up to 0 modulo 256: 02 00 00 04 00 01 sum to 7 and
  // give F9.
  return static_cast<std::uint8_t>(-sum & 0xFF);
}

std::uint8_t srecchecksum(const std::vector<std::uint8_t>& bytes) {
  unsigned sum = 0;
  for (std::uint8_t b : bytes) sum += b;
  // One's complement, so bytes and checksum add up to FF in the low byte: 03 00 00 gives FC.
  return static_cast<std::uint8_t>(~sum & 0xFF);
}

std::string intelhex(std::string_view data) {
  std::string out;
  for (std::size_t pos = 0; pos < data.size(); pos += 16) {
    // Data records hold 16 address bits. As 16 divides 0x10000, pos meets every boundary exactly
    // and no record crosses one. The first 64K need no such record; at 0x10000 it reads
    // ":020000040001F9".
    if (pos > 0 && pos % 0x10000 == 0) {
      // Extended linear address: the upper 16 bits of the addresses after it.
      std::vector<std::uint8_t> rec{0x02, 0x00, 0x00, 0x04, static_cast<std::uint8_t>(pos >> 24),
                                    static_cast<std::uint8_t>(pos >> 16)};
      putline(out, ":", rec, hexchecksum(rec));
    }
    // The last record may be short: 20 bytes make one record of 16 and one of 4.
    std::size_t n = std::min<std::size_t>(16, data.size() - pos);
    std::vector<std::uint8_t> rec{static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(pos >> 8),
                                  static_cast<std::uint8_t>(pos), 0x00};
    for (std::size_t i = 0; i < n; ++i) rec.push_back(byteat(data, pos + i));
    putline(out, ":", rec, hexchecksum(rec));
  }
  // The end record is constant, and it is the whole output for empty data.
  out += ":00000001FF\n";
  return out;
}

std::string srecord(std::string_view data) {
  std::string out;
  std::string_view header = "sim392";
  // The count covers two address bytes, the text and the checksum: 6 + 3 = 9.
  std::vector<std::uint8_t> s0{static_cast<std::uint8_t>(header.size() + 3), 0x00, 0x00};
  for (char c : header) s0.push_back(static_cast<std::uint8_t>(c));
  putline(out, "S0", s0, srecchecksum(s0));
  // Exactly 0x10000 bytes still fit, since the last address is then 0xFFFF. The choice holds for
  // the whole file, so data and end records agree.
  bool wide = data.size() > 0x10000;  // 24-bit addresses needed
  for (std::size_t pos = 0; pos < data.size(); pos += 16) {
    std::size_t n = std::min<std::size_t>(16, data.size() - pos);
    // Address and checksum take 3 bytes, or 4 when wide; a full narrow record counts 19, written
    // as 13.
    std::vector<std::uint8_t> rec{static_cast<std::uint8_t>(n + (wide ? 4 : 3))};
    if (wide) rec.push_back(static_cast<std::uint8_t>(pos >> 16));
    rec.push_back(static_cast<std::uint8_t>(pos >> 8));
    rec.push_back(static_cast<std::uint8_t>(pos));
    for (std::size_t i = 0; i < n; ++i) rec.push_back(byteat(data, pos + i));
    putline(out, wide ? "S2" : "S1", rec, srecchecksum(rec));
  }
  // The end record follows the same width: "S9030000FC" or "S804000000FB".
  std::vector<std::uint8_t> end{static_cast<std::uint8_t>(wide ? 4 : 3), 0x00, 0x00};
  if (wide) end.push_back(0x00);
  putline(out, wide ? "S8" : "S9", end, srecchecksum(end));
  return out;
}

std::string ieeeabs(std::string_view data) {
  std::string out;
  auto putstring = [&out](std::string_view s) {
    // The length goes into a single byte, so this suits short strings only.
    out += static_cast<char>(s.size());
    out += s;
  };
  out += '\xE0';  // MB: processor, module name
  putstring("70392");
  putstring("sim392");
  // Chunks of 127 keep the count byte at 0x7F or below; 200 bytes become 127 and 73.
  for (std::size_t pos = 0; pos < data.size(); pos += 127) {
    std::size_t n = std::min<std::size_t>(127, data.size() - pos);
    out += '\xED';  // LD: count, data bytes at the next address
    out += static_cast<char>(n);
    out += data.substr(pos, n);
  }
  out += '\xE1';  // ME
  return out;
}

}  // namespace simphase
