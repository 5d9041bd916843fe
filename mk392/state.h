// The state of one make run, in one place, so that a nested run can save
// and restore it in one step.
#ifndef MK392_STATE_H
#define MK392_STATE_H

#include <csignal>
#include <string>
#include <unordered_map>
#include <vector>

#include "grammar.h"
#include "nameindex.h"

struct options {
  int debug = 0;  ///< number of -d letters
  bool showlines = false;
  bool envfirst = false;
  bool ignore = false;
  bool keepgoing = false;
  bool dryrun = false;
  bool question = false;
  bool silent = false;
  bool touch = false;
  bool tostdout = false;
  bool always = false;  ///< -B: every target reached is out of date
  int jobs = 1;  ///< -j: targets whose commands may run at the same time
  std::string makeprog;
  bool hasworkdir = false;
  std::string workdir;
};

inline const std::string& targetname(const target* t) { return t->name; }
inline const std::string& rulename(const rule* r) { return r->targ->name; }

/// The rule, target and command lists of a run with their name indexes.
/// A lookup finds the newest record of a name, as a walk from the list
/// head would.
struct recordstore {
  target* targetlist = nullptr;
  rule* rulelist = nullptr;
  command* commandlist = nullptr;
  nameindex<target, targetname> targetindex;
  nameindex<rule, rulename> ruleindex;
};

/// The last jobserver word that MAKEFLAGS held: the pool of job slots that
/// a make above this run (GNU make writes "--jobserver-auth=R,W", from 4.4
/// "--jobserver-auth=fifo:PATH", before 4.2 "--jobserver-fds=R,W") shares
/// with the programs it starts. Kept for the run; nothing uses it yet.
struct jobserverword {
  enum class form {
    none,      ///< MAKEFLAGS held no jobserver word
    pipe,      ///< inherited descriptors: tokens are read from `readfd`, given back to `writefd`
    fifo,      ///< a named pipe at `path`
    unusable,  ///< a value of neither form
  };
  form how = form::none;
  std::string word;  ///< the word as MAKEFLAGS held it
  int readfd = -1;
  int writefd = -1;
  std::string path;
};

/// Everything a nested run saves before it starts and restores after it.
/// The macro list is shared: the nested run starts from the outer list and
/// the records it puts in front of the saved head are freed afterwards
/// (freenestedrecords), which also restores the macro index.
class jobtable;

struct makerun {
  recordstore records;
  macro* macrolist = nullptr;
  rule* suffixrule = nullptr;
  rule* firstrule = nullptr;
  bool hasshellcmds = false;
  std::vector<std::string> shellcmds;
  std::vector<std::string> goals;
  filetime_t now = 0;
  options opts;
  jobserverword jobserver;
  std::string curfile;
  int curline = -1;
  /// The targets of a parallel build that run now; the way out waits for
  /// them. nullptr in a serial run.
  jobtable* jobtab = nullptr;
};

/// The current run.
extern makerun mk;

/// The newest macro record of each name (shared by all nesting levels).
extern std::unordered_map<std::string, macro*> macroindex;

// State that is not saved around a nested run.
extern int level;          ///< nesting level, 0 for the outermost run
extern int readrules;      ///< 1 at start; -r makes it 0
extern int dcount;         ///< number of -D letters in this run
extern std::vector<std::string> makefiles;  ///< -f names, in order
extern std::vector<std::string> cmdmacros;  ///< mac=def words, in order
extern std::string makeflags;               ///< "MAKEFLAGS+=" and words
/// Commands that failed under -k without '-', -i or .IGNORE: the run goes
/// on with other targets but does not end as a success.
extern int keptfailures;

/// Set by the interrupt handler; tested at fixed points.
extern volatile std::sig_atomic_t interrupted;
/// The target whose command runs or has just failed.
extern bool hascurtarget;
extern std::string curtarget;

#endif
