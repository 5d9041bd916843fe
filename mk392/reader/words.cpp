// Word splitting: texts cut at white space, quoted stretches kept whole.
#include "words.h"

#include <cstring>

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
