// The update engine: brings targets up to date through the walk (walk.h),
// with the policy of a run; the local macros, -t, the -d lines and the file
// times it uses.
#ifndef MK392_ENGINE_H
#define MK392_ENGINE_H

#include <cstddef>
#include <string>
#include <vector>

#include "enginerun.h"
#include "records.h"
#include "suffixes.h"

struct commandreports;
struct commandrun;
struct commandtimes;

/// Brings `name` up to date; the update result (0 or 1).
int maketarget(enginerun& run, const std::string& name, bool required);

/// Brings every goal up to date (the required flag set): one after another,
/// or, when -j lets more than one target run at a time, as a parallel build
/// that makes independent targets at the same time. The number of targets
/// whose commands were handed on to be run (-q: shown, -n: would run).
std::size_t makegoals(enginerun& run, const std::vector<std::string>& goals);

/// Defines `*`, `<`, `@` and their D and F forms in the run's local macros.
void setlocals(readrun& run, const std::string& stem, const std::string& source,
               const std::string& name);

/// Defines X + "D" and X + "F" from `value`.
void setdirfile(readrun& run, const std::string& x, const std::string& value);

/// Defines X + "F" as the file parts of the words of `list`.
void setfilelist(readrun& run, const std::string& x, const std::string& list);

/// Sets the file's time to now (creating it when missing); prints
/// "touch NAME". Ends the run when that fails.
void touchfile(makerun& run, const std::string& name);

/// Prints one -d comparison line.
void showcompare(makerun& run, const std::string& name, filetime_t t1, const std::string& other,
                 filetime_t t2);

/// The file's time; when it cannot be examined the run's `now` if
/// `missingnow`, else NOTIME. Ends the run when an interrupt has been
/// caught.
filetime_t filetime(const makerun& run, const std::string& name, bool missingnow);

/// What the engine hands the run's targets' commands to (runcommands unless
/// a test put another runner in place; nullptr restores it). A nested run
/// hands them to its parent's.
void setcommandrunner(enginerun& run, commandrunner runner);

/// What the ranks of the run's parallel builds take for the time a target's
/// commands took when they last ran (a test's; nullptr: the state's, when
/// the run keeps one, else none is known, and each command weighs the
/// same).
void setcommandtimes(enginerun& run, const commandtimes* known);

#endif
