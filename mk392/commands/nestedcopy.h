// A nested make of a parallel build, run in a copy of the program (fork)
// beside the other targets instead of alone in this process.
//
// The copy starts from the state of the run at that point, as the nested
// run in this process would, and runs the nested make exactly as that
// does; its output goes into the outer target's collecting files, so the
// target's block keeps the nested run's blocks inside it in the order of a
// serial run. It builds on the slots of the outer run's jobserver: the slot
// the outer target holds is its own, and it takes further tokens from the
// same pool. It gives back nothing but its exit status and, through a
// pipe, how far its build got (for the progress line) and what the nested
// run leaves to the program after it (variables it exported, -r); it ends
// without unwinding into the frames it was copied from.
#ifndef MK392_NESTEDCOPY_H
#define MK392_NESTEDCOPY_H

#include <string>
#include <vector>

#include "host.h"
#include "runstop.h"

struct jobstarter;
struct commandrun;

class nestedcopy {
 public:
  /// A nested make of `run`'s commands.
  explicit nestedcopy(commandrun& run) : run(run) {}
  ~nestedcopy();
  nestedcopy(const nestedcopy&) = delete;
  nestedcopy& operator=(const nestedcopy&) = delete;

  /// Runs the nested make `words` in a copy made by `starter`, with `out`
  /// and `err` as its standard output and error: its pid. False when no
  /// copy is made; the nested make then runs in this process.
  bool start(jobstarter& starter, std::vector<std::string>& words, int out, int err, int& pid);

  /// The descriptor through which the copy tells; -1 once it has ended.
  int relayfd() const { return relay; }
  /// Reads what the copy has told so far and hands its count on to the
  /// run's status.
  void read();

  /// How the nested make ended.
  struct outcome {
    enum kind {
      ended,    ///< it returned, as the nested run in this process would
      stopped,  ///< it ended the run: `stop` is what its way out left
      broke,    ///< the copy died otherwise (a signal, a status of no meaning)
    };
    kind how = ended;
    runstop stop;
  };
  /// The copy has ended with `st`: the rest of what it told is read, and
  /// what the nested run leaves to the program (its exported variables,
  /// -r, failures that -k went past, an interrupt that came after its
  /// last check) is taken over here.
  outcome finish(const host::childstatus& st);

 private:
  /// Takes the complete records of `pending`.
  void records();

  commandrun& run;
  int relay = -1;
  std::string pending;
  /// What the copy added to the line's count, and whether it said that
  /// its build was over (a copy that died did not).
  int addedtotal = 0;
  int addeddone = 0;
  bool told = false;
  /// What its end told, taken once it has ended.
  struct count {
    int total = 0;
    int done = 0;
    std::string last;
  } final;
  /// The NAME=VALUE entries the nested run put into the environment, and
  /// the names it took out.
  std::vector<std::string> exported;
  std::vector<std::string> removed;
  bool norules = false;
};

#endif
