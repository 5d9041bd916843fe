// Messages; the line reader and word splitting.
#ifndef MK392_TOKEN_H
#define MK392_TOKEN_H

#include <cstdio>
#include <string>
#include <vector>

#include "grammar.h"
#include "runstop.h"


// ---- Messages -------------------------------------------------------------

/// "mk392: TEXT" (or "mk392: FILE, line N: TEXT" while a makefile is read:
/// mk->curfile, mk->curline). Code 0 writes it to standard error at once;
/// any other code ends the run with it (runstop; -1 gives exit status 255).
void error(int code, const std::string& text);

/// What error() throws for a nonzero code.
runstop errorstop(int code, const std::string& text);

/// error() for a nonzero code, for callers that need the compiler to know
/// that control does not come back.
[[noreturn]] void fatalerror(int code, const std::string& text);

/// Writes a message as error() made it to standard error.
void writemessage(const std::string& message);

/// Writes "TEXT (warning)\n" to standard error.
void warning(const std::string& text);

// ---- Line reader ----------------------------------------------------------

/// Opens a makefile for reading (mode "r" unless given), under the host's
/// form of its name (hostpath). A directory does not open: reading it
/// would give no lines and pass for an empty makefile.
std::FILE* openmakefile(const std::string& name, const char* mode = "r");

/// openmakefile for a name that is in the host's form already.
std::FILE* openhostfile(const std::string& path, const char* mode = "r");

/// The next logical line of `stream` (continuations joined, line ends
/// removed: LF, or CR LF as DOS text mode reads it), counted into
/// curline; false at end of file. Stops the run (runstop) when an
/// interrupt has been caught.
bool getlogline(std::FILE* stream, std::string& line);

// ---- Word splitting -------------------------------------------------------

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
