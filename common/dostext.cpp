// Text files read as DOS text mode reads them.
#include "dostext.h"

int textgetc(std::FILE* stream) {
  int c = std::getc(stream);
  if (c != '\r') return c;
  int next = std::getc(stream);
  if (next == '\n') return '\n';
  if (next != EOF) std::ungetc(next, stream);
  return '\r';
}
