// The driver's state, its main flow and the phase steps.
#ifndef CC392_S_MAIN_H
#define CC392_S_MAIN_H

#include <optional>
#include <string>
#include <vector>

#include "s_list.h"
#include "s_system.h"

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

extern drv_settings settings;

/// Phase option lists.
extern strlist copts, mopts, aopts, lopts, locopts, hexopts, ieeeopts, srecopts;

/// Input lists, in argument order.
extern strlist cfiles, srcfiles, asmfiles, objfiles, lnofiles, outfiles,
    otherfiles;

/// Number of source files (C, assembler and macro sources).
extern int nsources;

/// Intermediate files of the run and the object removed at exit.
extern drv_file tmp_out, tmp_args, tmp_fmt, lone_obj;

/// The whole run: returns the exit status (0 to 3).
int drv_main(int count, const char* const* words);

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

/// Reads every argument and files it by its extension, or matches it as
/// an option or control.
void classify_args();

/// The message (with its "%s" filled in) with which a run refuses its
/// inputs before any phase runs: a ".out" file to format together with
/// other inputs (`others`: sources, objects, linked objects or other
/// files), or more than one; none when the inputs can be handled.
std::optional<std::string> inputs_refused(const std::vector<std::string>& outs,
                                          bool others);

/// Runs the phases for the classified inputs; returns the phase status.
int dispatch();

/// First phase (when `firstprog` is given) and assembler for each file of
/// `list`; returns the sum of the statuses.
int translate_files(const strlist& list, const char* firstprog,
                    const strlist* firstopts, const char* asmprog);

/// Builds the vector of one phase and runs it (directly for the
/// formatters, through an argument file for the others). `file` and
/// `value` are file names: the phase gets them in the host's form
/// (hostpath); the announcement shows `file` as given.
int run_phase(const std::string& prog, const strlist* opts,
              const std::optional<std::string>& file, const char* word,
              const std::optional<std::string>& value, bool announce);

/// Removes what the run leaves behind; called on every way out, also from
/// the interrupt handler (so it allocates nothing).
void cleanup();

/// Zero when `a` and `b` are equal, ASCII letters compared without case.
int ext_equal(const std::string& a, const std::string& b);

/// Upper-cases the leading run of ASCII letters of `text`.
void upcase_word(std::string& text);

/// The two standard libraries for the current settings.
std::string lib_c();
std::string lib_float();

/// Empties the state of the run (a new run in the same process, tests).
void drv_reset();

#endif
