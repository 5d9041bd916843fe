// The report of a run to the program that started it: for each file the
// run made, the files read to make it. mk392 names the report file in
// MK392_DEPFILE; each line is "OUTPUT: FILE FILE ...". The last lines name
// the phase programs that ran (".PROGRAM: NAME ...") and the environment
// variables that decide what they make (".ENV: CC392OPT CC392BIN"), so that
// a result cache knows another compiler or other options from these.
#ifndef CC392_S_DEPEND_H
#define CC392_S_DEPEND_H

#include <string>
#include <vector>

/// Starts the report of a run: it is kept when MK392_DEPFILE names a
/// file and `runs` says that the phases run (not under "-v0").
void dep_start(bool runs);

/// `output` was made from `inputs` (names as given; the phases' form is
/// taken). An input that an earlier step made as a file of the run's own
/// stands for what that step read; an input that does not exist is left
/// out (a library the linker finds elsewhere), so a later build never
/// waits for it. `kept`: the output stays after the run and gets a line;
/// otherwise it is a file of the run's own (a temporary file, the object
/// of a lone source).
void dep_made(const std::string& output, const std::vector<std::string>& inputs,
              bool kept);

/// The phase program `program` ran (the name it was started by).
void dep_program(const std::string& program);

/// The object `object` was made from `source`: the source and every file
/// it includes (the -I directories of the compiler's options).
void dep_source(const std::string& object, const std::string& source, bool kept);

/// Appends the report to the file, all lines in one write so that the
/// lines of several runs never mix. A file that cannot be written costs
/// a warning line, never the run.
void dep_write();

/// A name as a report line writes it: blanks, tabs and ':' with a '\'
/// before them, '$' doubled, and a run of '\' doubled where a reader
/// would halve it (before a blank, ':', '#' or the end of the name).
std::string dep_escape(const std::string& name);

/// The lines dep_write would append (tests).
std::string dep_text();

/// Forgets the report (a new run in the same process, tests).
void dep_reset();

#endif
