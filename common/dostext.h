// Text files read as DOS text mode reads them.
#ifndef COMMON_DOSTEXT_H
#define COMMON_DOSTEXT_H

#include <stdio.h>

#include <cstdio>

/// The next character of `stream`, or EOF. A CR just before a newline is
/// part of the line end, so CR LF comes as one '\n'; a CR anywhere else is
/// a character of its own. Files written on DOS thus read line by line as
/// files written here do. A CR that is not followed by a newline leaves
/// the character after it pushed back (ungetc), so the caller must read
/// again before it pushes back anything itself.
///
/// Makefiles are read a character at a time, so this is inline and takes
/// the characters from the stream's buffer without taking its lock: the
/// programs' threads never read streams.
inline int textgetc(std::FILE* stream) {
  int c = getc_unlocked(stream);
  if (c != '\r') return c;
  int next = getc_unlocked(stream);
  if (next == '\n') return '\n';
  if (next != EOF) std::ungetc(next, stream);
  return '\r';
}

#endif
