// The driver's state, its main flow and the phase steps.
#ifndef CC392_DRIVER_H
#define CC392_DRIVER_H

#include <optional>
#include <string>
#include <vector>

#include "arg_stream.h"
#include "dep_report.h"
#include "strlist.h"
#include "process.h"

/// What the options decided; all zero or empty at the start of a run.
struct drv_settings {
  bool c_only = false;     ///< "-E", "-Em": only the C compiler runs
  bool stop_src = false;   ///< "-cs": stop at assembler source
  bool stop_obj = false;   ///< "-c": stop at objects
  bool stop_lno = false;   ///< "-cl": stop at the linked object
  bool skip_link = false;  ///< "-cf": the locator takes the objects
  std::optional<std::string> outname;  ///< "-o"; the last one wins
  char format = 0;         ///< 0, 'h' ("-ihex"), 'i' ("-ieee"), 's' ("-srec")
  int verbose = 0;         ///< 1: "-v", 2: "-v0" (echo, start nothing)
  std::optional<std::string> listing;  ///< "PR" and the keyword's parameter
  bool nopr = false;       ///< listings were switched off last
  bool nolib = false;
  bool notrap = false;
  char model = 0;          ///< memory model letter
  bool float_s = false;
  bool ext = false;
  bool extm = false;
  bool bfwd = false;
  bool pvariant = false;
  bool pxros = false;
  bool ieee_c1 = false;
  bool model_set = false;
  bool float_set = false;
  bool pvariant_set = false;
  bool bfwd_set = false;
};

/// One run of the driver: drv_main makes it and hands it to every step.
struct drv_run {
  drv_settings settings;
  arg_stream args;
  /// The nodes of every list below.
  liststore nodes;
  /// Phase option lists.
  strlist copts, mopts, aopts, lopts, locopts, hexopts, ieeeopts, srecopts;
  /// Input lists, in argument order.
  strlist cfiles, srcfiles, asmfiles, objfiles, lnofiles, outfiles, otherfiles;
  /// Number of source files (C, assembler and macro sources).
  int nsources = 0;
  /// Intermediate files of the run and the object removed at exit.
  run_files files;
  dep_report report;
  program_starter start = host::runprogram;
};

/// The whole run: returns the exit status (0 to 3). The phases are
/// started by `start`.
int drv_main(int count, const char* const* words,
             const program_starter& start = host::runprogram);

/// What an argument is: an option, a control, or a file of one kind.
enum class arg_kind {
  option,   ///< begins with "-"
  control,  ///< no "-" at the start and no "." anywhere
  c_source,
  src_source,
  asm_source,
  object,
  linked,   ///< ".lno"
  located,  ///< ".out"
  ili,      ///< a linker command file
  ilo,      ///< a locator command file
  other,    ///< any other extension: handed to the linker
};

/// The kind of the argument `arg`, by its first character and the text
/// from its last "." (letters compared without case).
arg_kind classify_arg(const std::string& arg);

/// Reads every argument of the run's stream and files it by its
/// extension, or matches it as an option or control.
void classify_args(drv_run& run);

/// The message (with its "%s" filled in) with which a run refuses its
/// inputs before any phase runs: a ".out" file to format together with
/// other inputs (`others`: sources, objects, linked objects or other
/// files), or more than one; none when the inputs can be handled.
std::optional<std::string> inputs_refused(const std::vector<std::string>& outs,
                                          bool others);

/// Runs the phases for the classified inputs; returns the phase status.
int dispatch(drv_run& run);

/// First phase (when `firstprog` is given) and assembler for each file of
/// `list`; returns the sum of the statuses.
int translate_files(drv_run& run, const strlist& list, const char* firstprog,
                    const strlist* firstopts, const char* asmprog);

/// Builds the vector of one phase and runs it (directly for the
/// formatters, through an argument file for the others). `file` and
/// `value` are file names: the phase gets them in the host's form
/// (hostpath); the announcement shows `file` as given.
int run_phase(drv_run& run, const std::string& prog, const strlist* opts,
              const std::optional<std::string>& file, const char* word,
              const std::optional<std::string>& value, bool announce);

/// Zero when `a` and `b` are equal, ASCII letters compared without case.
int ext_equal(const std::string& a, const std::string& b);

/// Upper-cases the leading run of ASCII letters of `text`.
void upcase_word(std::string& text);

/// The two standard libraries for `settings`.
std::string lib_c(const drv_settings& settings);
std::string lib_float(const drv_settings& settings);

#endif
