// Messages and string helpers; the line reader and word splitting.
#include "token.h"

#include <cstring>

#include "dosname.h"
#include "dostext.h"
#include "host.h"
#include "id.h"
#include "make.h"
#include "progress.h"
#include "state.h"

bool iswhite(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' ||
         c == '\r';
}

// ---- Messages -------------------------------------------------------------

/// The one message format: with the reading position while a makefile
/// line is current. Standard output is flushed first so that under -w the
/// message lands after the lines written before it.
static void writemessage(const std::string& text) {
  progresshide();
  std::fflush(stdout);
  if (mk.curline == -1) {
    std::fprintf(stderr, "%s: %s\n", ident.progname, text.c_str());
  } else {
    std::fprintf(stderr, "%s: %s, line %d: %s\n", ident.progname,
                 mk.curfile.c_str(), mk.curline, text.c_str());
  }
  std::fflush(stderr);
}

void error(int code, const std::string& text) {
  writemessage(text);
  if (code != 0) quit(code);
}

void fatalerror(int code, const std::string& text) {
  writemessage(text);
  quit(code);
}

void warning(const std::string& text) {
  std::fflush(stdout);
  std::fprintf(stderr, "%s (warning)\n", text.c_str());
  std::fflush(stderr);
}

// ---- Strings --------------------------------------------------------------

std::string splitlast(const std::string& s, const char* set, std::string* head,
                      bool* hashead) {
  std::string::size_type last = s.find_last_of(set);
  if (hashead != nullptr) *hashead = last != std::string::npos;
  if (last == std::string::npos) {
    if (head != nullptr) head->clear();
    return s;
  }
  if (head != nullptr) *head = s.substr(0, last);
  return s.substr(last + 1);
}

// ---- Line reader ----------------------------------------------------------

std::FILE* openmakefile(const std::string& name, const char* mode) {
  return openhostfile(hostpath(name), mode);
}

std::FILE* openhostfile(const std::string& path, const char* mode) {
  if (host::isdirectory(path)) return nullptr;
  return std::fopen(path.c_str(), mode);
}

/// Appends one physical line (without its line end, LF or CR LF) to
/// `line`. A NUL byte ends the text of the line, as it ends any text of the
/// language; the rest of that physical line is dropped. False when the
/// stream was at its end and nothing could be read.
static bool readphysical(std::FILE* stream, std::string& line) {
  int c = textgetc(stream);
  if (c == EOF) return false;
  bool cut = false;
  while (c != EOF && c != '\n') {
    if (c == '\0') cut = true;
    if (!cut) line.push_back(static_cast<char>(c));
    c = textgetc(stream);
  }
  return true;
}

bool getlogline(std::FILE* stream, std::string& line) {
  line.clear();
  ++mk.curline;
  if (!readphysical(stream, line)) return false;
  for (;;) {
    if (interrupted) quit(1);
    // A backslash that is the last non-blank character continues the line,
    // unless it is the first character or doubled.
    std::string::size_type end = line.size();
    while (end > 0 && iswhite(static_cast<unsigned char>(line[end - 1]))) --end;
    if (end < 2 || line[end - 1] != '\\' || line[end - 2] == '\\') return true;
    line.erase(end - 1);
    ++mk.curline;
    if (!readphysical(stream, line)) return true;
  }
}

// ---- Word splitting -------------------------------------------------------

static char* cursor = nullptr;

static bool isquote(char c) { return c == '\'' || c == '"'; }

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

char* nextword(char* text, char* sepch) {
  if (text != nullptr) cursor = text;
  if (sepch != nullptr) *sepch = '\0';
  if (cursor == nullptr || *cursor == '\0') return nullptr;
  while (iswhite(static_cast<unsigned char>(*cursor))) ++cursor;
  if (*cursor == '\0') return nullptr;
  char* word = cursor;
  char* p = cursor;
  for (;;) {
    if (*p == '\0') {
      cursor = nullptr;
      return word;
    }
    if (iswhite(static_cast<unsigned char>(*p))) {
      if (sepch != nullptr) *sepch = *p;
      *p = '\0';
      cursor = p + 1;
      return word;
    }
    if (isquote(*p)) {
      p = const_cast<char*>(skipquote(p));
      if (*p != '\0') ++p;
    } else {
      ++p;
    }
  }
}

std::vector<char*> wordvec(char* text) {
  std::vector<char*> words;
  words.reserve(20);
  for (char* w = nextword(text); w != nullptr; w = nextword(nullptr)) {
    words.push_back(w);
  }
  return words;
}

std::vector<std::string> splitwords(const std::string& text) {
  std::vector<char> buf(text.begin(), text.end());
  buf.push_back('\0');
  std::vector<std::string> out;
  for (char* w : wordvec(buf.data())) out.emplace_back(w);
  return out;
}
