// Messages; the line reader and word splitting.
#include "token.h"

#include <stdio.h>

#include <cstdlib>
#include <cstring>

#include "dosname.h"
#include "host.h"
#include "id.h"
#include "buildstatus.h"
#include "runstop.h"
#include "state.h"

namespace {

/// What a character means to the language: white space (exactly these six
/// characters, none above 127), a quote, the backslash, the end of a text,
/// or any other. The word splitter looks each character up once.
enum charclass : unsigned char { plain, white, quote, backslash, end };

struct classtable {
  charclass of[256];
  constexpr classtable() : of() {
    for (int c = 0; c < 256; ++c) of[c] = plain;
    for (unsigned char c : {' ', '\t', '\n', '\v', '\f', '\r'}) of[c] = white;
    of[static_cast<unsigned char>('\'')] = quote;
    of[static_cast<unsigned char>('"')] = quote;
    of[static_cast<unsigned char>('\\')] = backslash;
    of[0] = end;
  }
};
constexpr classtable classes;

charclass classof(char c) { return classes.of[static_cast<unsigned char>(c)]; }

}  // namespace


// ---- Messages -------------------------------------------------------------

/// The one message format: with the reading position while a makefile
/// line is current.
static std::string messagetext(const std::string& text) {
  std::string out = ident.progname;
  out += ": ";
  if (mk->curline != -1) {
    out += mk->curfile;
    out += ", line ";
    out += std::to_string(mk->curline);
    out += ": ";
  }
  out += text;
  out += '\n';
  return out;
}

void writemessage(const std::string& message) {
  /// Standard output is flushed first so that under -w the message lands
  /// after the lines written before it.
  mk->status->tell(message.c_str());
}

void error(int code, const std::string& text) {
  if (code == 0) {
    writemessage(messagetext(text));
    return;
  }
  fatalerror(code, text);
}

runstop errorstop(int code, const std::string& text) { return runstop{code, messagetext(text), false}; }

void fatalerror(int code, const std::string& text) { throw errorstop(code, text); }

void warning(const std::string& text) {
  buildstatus& to = mk != nullptr ? *mk->status : nostatus();
  to.tell(std::string(text.c_str()) + " (warning)\n");
}

// ---- Line reader ----------------------------------------------------------

std::FILE* openmakefile(const std::string& name, const char* mode) {
  return openhostfile(hostpath(name), mode);
}

std::FILE* openhostfile(const std::string& path, const char* mode) {
  if (host::isdirectory(path)) return nullptr;
  return std::fopen(path.c_str(), mode);
}

namespace {

/// The line reader's buffer: one physical line as the stream gave it,
/// copied out at once, so that an included file's lines may pass through
/// it between two lines of the including file. Released when a file ends.
struct physicalbuffer {
  char* text = nullptr;
  std::size_t size = 0;
  void release() {
    std::free(text);
    text = nullptr;
    size = 0;
  }
};
physicalbuffer physical;

}  // namespace

/// Appends one physical line (without its line end: LF, or CR LF as DOS
/// text mode reads it) to `line`. A NUL byte ends the text of the line, as
/// it ends any text of the language; the rest of that physical line is
/// dropped. False when the stream was at its end and nothing could be
/// read. The line is taken from the stream in one piece, not a character
/// at a time: a long line costs what copying it costs.
static bool readphysical(std::FILE* stream, std::string& line) {
  const ssize_t got = ::getdelim(&physical.text, &physical.size, '\n', stream);
  if (got <= 0) {
    physical.release();
    return false;
  }
  std::size_t n = static_cast<std::size_t>(got);
  if (physical.text[n - 1] == '\n') {
    --n;
    if (n > 0 && physical.text[n - 1] == '\r') --n;
  }
  const void* nul = std::memchr(physical.text, '\0', n);
  if (nul != nullptr) n = static_cast<std::size_t>(static_cast<const char*>(nul) - physical.text);
  line.append(physical.text, n);
  return true;
}

bool getlogline(std::FILE* stream, std::string& line) {
  line.clear();
  ++mk->curline;
  if (!readphysical(stream, line)) return false;
  for (;;) {
    if (interrupted) stoprun(1);
    // A backslash that is the last non-blank character continues the line,
    // unless it is the first character or doubled.
    std::string::size_type end = line.size();
    while (end > 0 && iswhite(static_cast<unsigned char>(line[end - 1]))) --end;
    if (end < 2 || line[end - 1] != '\\' || line[end - 2] == '\\') return true;
    line.erase(end - 1);
    ++mk->curline;
    if (!readphysical(stream, line)) return true;
  }
}

// ---- Word splitting -------------------------------------------------------

namespace {

const char* skipwhite(const char* p) {
  while (classof(*p) == white) ++p;
  return p;
}

/// The end of the word that starts at p: the white space or the NUL after
/// it; a quoted stretch, closed or not, belongs to the word.
const char* wordend(const char* p) {
  for (;;) {
    while (classof(*p) == plain) ++p;
    switch (classof(*p)) {
      case backslash:
        p = skipescape(p);
        break;
      case quote:
        p = skipquote(p);
        if (*p != '\0') ++p;
        break;
      default:
        return p;
    }
  }
}

}  // namespace

static bool isquote(char c) { return classof(c) == quote; }

const char* skipescape(const char* p) {
  if (*p == '\\' && (p[1] == '\\' || isquote(p[1]))) return p + 2;
  return p + 1;
}

const char* skipquote(const char* p) {
  if (!isquote(*p)) return p + 1;
  char q = *p++;
  while (*p != '\0' && *p != q) {
    if (*p == '\\' && p[1] == q) {
      p += 2;
    } else {
      ++p;
    }
  }
  return p;
}

char* wordsplitter::next(char* sepch) {
  if (sepch != nullptr) *sepch = '\0';
  if (cursor == nullptr || *cursor == '\0') return nullptr;
  char* word = const_cast<char*>(skipwhite(cursor));
  if (*word == '\0') return nullptr;
  char* p = const_cast<char*>(wordend(word));
  if (*p == '\0') {
    cursor = nullptr;
    return word;
  }
  if (sepch != nullptr) *sepch = *p;
  *p = '\0';
  cursor = p + 1;
  return word;
}

std::vector<char*> wordvec(char* text) {
  std::vector<char*> words;
  words.reserve(20);
  wordsplitter split(text);
  for (char* w = split.next(); w != nullptr; w = split.next()) {
    words.push_back(w);
  }
  return words;
}

namespace {

/// The end of the word at p in a text made by the quote treatment of a
/// nested make command: a backslash and a double quote open a stretch that
/// the next backslash and double quote close (unclosed, it runs to the end
/// of the text); a single quote opens a stretch unless a backslash comes
/// before it, as in any text.
const char* formakeend(const char* p) {
  for (;;) {
    while (classof(*p) == plain || (*p == '\\' && p[1] != '"' && p[1] != '\'')) ++p;
    if (*p == '\\' && p[1] == '\'') {
      p += 2;
    } else if (*p == '\\') {
      const char* close = std::strstr(p + 2, "\\\"");
      p = close != nullptr ? close + 2 : p + std::strlen(p);
    } else if (*p == '\'') {
      p = skipquote(p);
      if (*p != '\0') ++p;
    } else if (*p == '"') {
      ++p;
    } else {
      return p;
    }
  }
}

template <const char* (*endof)(const char*)>
std::vector<std::string> splitby(const std::string& text) {
  /// The text is read where it is, twice: once to count the words, so that
  /// the vector is made at its size, once to copy them out. A NUL ends the
  /// text, as a wordsplitter splits it.
  const char* start = text.c_str();
  std::size_t count = 0;
  for (const char* p = skipwhite(start); *p != '\0'; p = skipwhite(endof(p))) ++count;
  std::vector<std::string> out;
  out.reserve(count);
  for (const char* p = skipwhite(start); *p != '\0';) {
    const char* e = endof(p);
    out.emplace_back(p, static_cast<std::size_t>(e - p));
    p = skipwhite(e);
  }
  return out;
}

}  // namespace

std::vector<std::string> splitwords(const std::string& text) { return splitby<wordend>(text); }

std::vector<std::string> splitformake(const std::string& text) { return splitby<formakeend>(text); }
