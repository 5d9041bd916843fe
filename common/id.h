// The identification record and the version header.
#ifndef COMMON_ID_H
#define COMMON_ID_H

#include <string>

struct idrecord {
  const char* title;
  const char* progname;
  const char* version;
  const char* revision;
};

/// Each program defines its own record (mk392 and cc392, and the tests).
extern const idrecord ident;

/// The version header: 38 characters and a newline.
const std::string& headertext();

/// The header made from any record (headertext uses `ident`).
std::string makeheader(const idrecord& record);

/// Writes the header line to standard error.
void printheader();

#endif
