// The report of a run to the program that started it: for each file the
// run made, the files read to make it. mk392 names the report file in
// MK392_DEPFILE; each line is "OUTPUT: FILE FILE ...". The last lines name
// the phase programs that ran (".PROGRAM: NAME ...") and the environment
// variables that decide what they make (".ENV: CC392OPT CC392BIN"), so that
// a result cache knows another compiler or other options from these.
#ifndef CC392_DEP_REPORT_H
#define CC392_DEP_REPORT_H

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "includes.h"
#include "strlist.h"

/// What a file was made from: the files read, and the places looked at
/// that held nothing.
struct dep_sources {
  std::vector<std::string> files;
  std::vector<std::string> absent;
};

/// One made file and what it was made from, in the phases' form.
struct dep_made_file {
  std::string output;
  dep_sources from;
};

/// The report of one run.
struct dep_report {
  std::optional<std::string> file;  ///< MK392_DEPFILE while the report is kept
  std::vector<dep_made_file> lines;  ///< the outputs that stay, in order
  /// The phase programs that ran, in order, each once.
  std::vector<std::string> programs;
  /// The run's own files and what each stands for.
  std::map<std::string, dep_sources> own;
  include_cache includes;
};

/// Starts the report of a run afresh: it is kept when MK392_DEPFILE names
/// a file and `runs` says that the phases run (not under "-v0").
void dep_start(dep_report& report, bool runs);

/// `output` was made from `inputs` (names as given; the phases' form is
/// taken). An input that an earlier step made as a file of the run's own
/// stands for what that step read; an input that does not exist is left
/// out (a library the linker finds elsewhere), so a later build never
/// waits for it. `kept`: the output stays after the run and gets a line;
/// otherwise it is a file of the run's own (a temporary file, the object
/// of a lone source).
void dep_made(dep_report& report, const std::string& output, const std::vector<std::string>& inputs,
              bool kept);

/// The phase program `program` ran (the name it was started by).
void dep_program(dep_report& report, const std::string& program);

/// The object `object` was made from `source`: the source and every file
/// it includes (the -I directories of the compiler's options `copts`).
void dep_source(dep_report& report, const strlist& copts, const std::string& object,
                const std::string& source, bool kept);

/// Appends the report to the file, all lines in one write so that the
/// lines of several runs never mix. A file that cannot be written costs
/// a warning line, never the run.
void dep_write(const dep_report& report);

/// The lines dep_write would append (tests).
std::string dep_text(const dep_report& report);

#endif
