/*
 * Fills message patterns and writes them to standard error; fatal puts the program's name in front
 * and leaves through drv_exit.
 */
#include "messages.h"

#include <cstdio>

#include "id.h"
#include "process.h"

std::string msg_format(const char* pattern, const std::string& argument) {
  std::string text;
  for (const char* p = pattern; *p != '\0'; ++p) {
    if (p[0] == '%' && p[1] == 's') {
      text += argument;
      ++p;
    } else if (p[0] == '%' && p[1] == '%') {
      text += '%';
      ++p;
    } else {
      // A '%' before any other character, or at the end, is kept.
      text += *p;
    }
  }
  return text;
}

void msg_print(const char* pattern, const std::string& argument) {
  std::string line = msg_format(pattern, argument) + '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
}

void fatal(const char* pattern, const std::string& argument) {
  std::fprintf(stderr, "%s: ", ident.progname);
  msg_print(pattern, argument);
  drv_exit(2);
}
