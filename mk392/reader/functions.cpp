// The built-in functions match, separate, protect and exist.
//
// Each function gets the whole call text (its own name first) in a buffer
// it may split in place, and returns a fresh text.
#include <cstring>
#include <vector>

#include "disk.h"
#include "functions.h"
#include "records.h"
#include "messages.h"
#include "readrun.h"
#include "words.h"

namespace {

using callbuffer = std::vector<char>;

callbuffer tobuffer(const std::string& text) {
  callbuffer buf(text.begin(), text.end());
  buf.push_back('\0');
  return buf;
}

std::string joinwords(const std::vector<char*>& words, std::size_t from,
                      const std::string& sep) {
  std::string out;
  for (std::size_t i = from; i < words.size(); ++i) {
    if (i > from) out += sep;
    out += words[i];
  }
  return out;
}

/// The text from the word after the one at `p` on: the rest of the call
/// behind that word, without the white space that leads to the next word.
const char* skipword(const char* p) {
  while (iswhite(static_cast<unsigned char>(*p))) ++p;
  while (*p != '\0' && !iswhite(static_cast<unsigned char>(*p))) ++p;
  while (iswhite(static_cast<unsigned char>(*p))) ++p;
  return p;
}

std::string fmatch(readrun& run, callbuffer& buf) {
  std::vector<char*> words = wordvec(buf.data());
  if (words.size() < 2 || words[1][0] != '.') {
    fatalerror(run, 1, "match: first argument (suffix) is missing");
  }
  std::vector<char*> selected;
  for (std::size_t i = 2; i < words.size(); ++i) {
    const char* dot = std::strrchr(words[i], '.');
    if (dot != nullptr && std::strcmp(dot, words[1]) == 0) {
      selected.push_back(words[i]);
    }
  }
  return joinwords(selected, 0, " ");
}

/// Decodes a separator written in double quotes: the quotes go, and
/// \n, \t and \ooo (octal) stand for the characters they name.
std::string decodeseparator(const char* arg) {
  std::string sep;
  for (const char* p = arg; *p != '\0';) {
    if (*p == '"') {
      ++p;
    } else if (*p == '\\' && p[1] != '\0') {
      ++p;
      if (*p == 'n') {
        sep += '\n';
        ++p;
      } else if (*p == 't') {
        sep += '\t';
        ++p;
      } else if (*p >= '0' && *p <= '7') {
        int code = 0;
        for (int k = 0; k < 3 && *p >= '0' && *p <= '7'; ++k, ++p) {
          code = code * 8 + (*p - '0');
        }
        // A NUL ends the separator, as it ends every text of the language.
        if ((code & 0xff) == 0) return sep;
        sep += static_cast<char>(code & 0xff);
      } else {
        sep += *p++;
      }
    } else {
      sep += *p++;
    }
  }
  return sep;
}

std::string fseparate(readrun& run, callbuffer& buf) {
  std::vector<char*> words = wordvec(buf.data());
  if (words.size() < 2) {
    fatalerror(run, 1, "separate: first argument (separator) is missing");
  }
  if (std::strlen(words[1]) >= 82) {
    fatalerror(run, 1, "separate: first argument too long");
  }
  std::string sep = words[1][0] == '"' ? decodeseparator(words[1]) : words[1];
  return joinwords(words, 2, sep);
}

std::string fprotect(readrun&, callbuffer& buf) {
  std::string arg = skipword(buf.data());
  if (arg.find_first_of(" '\"\\") == std::string::npos) return arg;
  std::string out = "\"";
  for (char c : arg) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  out += '"';
  return out;
}

std::string fexist(readrun& run, callbuffer& buf) {
  wordsplitter split(buf.data());
  split.next();
  char sep = '\0';
  char* file = split.next(&sep);
  if (file == nullptr) {
    fatalerror(run, 1, "exist: first argument (file name) is missing");
  }
  if (!run.disk().exists(file)) return std::string();
  const char* rest = file + std::strlen(file);
  if (sep != '\0') ++rest;
  while (iswhite(static_cast<unsigned char>(*rest))) ++rest;
  if (*rest == '\0') fatalerror(run, 1, "exist: second argument is missing");
  return rest;
}

struct function {
  const char* name;
  std::string (*call)(readrun& run, callbuffer&);
};

/// Searched from the top; names compare exactly.
constexpr function functiontable[] = {
    {"match", fmatch},
    {"separate", fseparate},
    {"protect", fprotect},
    {"exist", fexist},
};

}  // namespace

std::string callfunction(readrun& run, const std::string& text) {
  callbuffer buf = tobuffer(text);
  char sep = '\0';
  char* word = wordsplitter(buf.data()).next(&sep);
  if (word == nullptr) return std::string();
  for (const function& f : functiontable) {
    if (std::strcmp(f.name, word) == 0) {
      word[std::strlen(word)] = sep;
      return f.call(run, buf);
    }
  }
  fatalerror(run, 1, std::string("Unknown function: ") + word);
}
