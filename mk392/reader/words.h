// Word splitting: texts cut at white space, quoted stretches kept whole.
#ifndef MK392_WORDS_H
#define MK392_WORDS_H

#include <string>
#include <vector>

/// Splits a text in place at white space; quoted stretches stay inside one
/// word with their quotes. Outside quotes a backslash before a quote or a
/// backslash makes it an ordinary character (skipescape). Each splitter
/// keeps its own place, so one text can be split while another is.
class wordsplitter {
 public:
  explicit wordsplitter(char* text) : cursor(text) {}
  /// The next word (NUL-terminated inside the text) or nullptr. `sepch`
  /// receives the white-space character that ended the word, or NUL at
  /// the end of the text.
  char* next(char* sepch = nullptr);

 private:
  char* cursor;
};

/// The position of the closing quote of the quoted stretch starting at p
/// (or of the terminating NUL when it is not closed); for a character
/// that is no quote, the position after it.
const char* skipquote(const char* p);

/// Outside quotes, the position after the character at p, or after the
/// two when p is a backslash before a quote or a backslash: such a quote
/// is an ordinary character, as the removal of quotes reads it, and opens
/// no quoted stretch.
const char* skipescape(const char* p);

/// Every word of `text` (changed in place), in order.
std::vector<char*> wordvec(char* text);

/// The words of a text as separate strings, split by the same rules.
std::vector<std::string> splitwords(const std::string& text);

/// The words of a text that the quote treatment of a nested make command
/// gave (its quotes removed, a backslash put before each double quote
/// left): such a backslash and quote opens a stretch that the next one
/// closes, so a value in double quotes stays one word and what follows it
/// is cut as usual.
std::vector<std::string> splitformake(const std::string& text);

#endif
