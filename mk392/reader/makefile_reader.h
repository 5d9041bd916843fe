// The makefile reader: lines into records.
#ifndef MK392_MAKEFILE_READER_H
#define MK392_MAKEFILE_READER_H

#include <cstdio>
#include <string>

struct readrun;

/// Reads a whole makefile into the records and closes the stream. 0 when
/// `stream` is null, else 1. Every error ends the run.
int readmakefile(readrun& run, std::FILE* stream, const std::string& name);

#endif
