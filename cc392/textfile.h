// Text files with the driver's error messages.
#ifndef CC392_TEXTFILE_H
#define CC392_TEXTFILE_H

#include <cstdio>
#include <optional>
#include <string>

/// The longest piece of a line that file_getline returns at once.
constexpr int LINE_MAX_PIECE = 999;

/// A stream read by lines. Looking for the line end behind a full piece,
/// file_getline may read a CR that no newline follows; a stream takes
/// back only one character (the one after that CR), so the CR is kept
/// here and begins the next piece.
struct textfile {
  std::FILE* stream = nullptr;
  bool held_cr = false;
};

/// Opens `name` ("-": standard input for "r", standard output otherwise)
/// under the host's form of the name (hostpath); failure is fatal, with
/// the name as given: "cannot open" for reading, "cannot create" otherwise.
std::FILE* file_open(const std::string& name, const char* mode);

/// The next line without its line end, or none at the end of the file.
/// The stream is read as DOS text mode reads it: a CR just before the
/// newline is part of the line end. A line longer than 999 characters
/// comes in pieces of 999.
std::optional<std::string> file_getline(textfile& file);

/// Writes `text` and a newline.
void file_putline(std::FILE* stream, const std::string& text);

/// Closes a stream (standard input and output stay open); an error met
/// by the stream or by the close is fatal: "file read error" or
/// "file write error".
void file_close(std::FILE* stream, bool writing);

/// Closes a stream that file_getline read (standard input stays open)
/// without a message: false when the stream or the close met an error.
bool file_release(std::FILE* stream);

#endif
