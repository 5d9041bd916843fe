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
// run leaves to the program after it (relayedfields: the variables it
// exported, -r, failures -k went past); it ends without unwinding into the
// frames it was copied from.
#ifndef MK392_NESTEDCOPY_H
#define MK392_NESTEDCOPY_H

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host.h"
#include "runstop.h"

struct jobstarter;
struct commandrun;

/// Something a nested run may change that outlives it, with how a copy
/// that ran it tells the change and how the original takes it back. Both
/// sides are made from the one list of them (relayedfields), so that a
/// new thing the original is to learn is one row.
struct relayedfield {
  /// The letter of its records.
  char kind;
  /// What it is in `run` now, as text: in the copy before its nested make
  /// and again after it.
  std::string (*value)(const commandrun& run);
  /// The records that tell the change from `before` to `after`; none when
  /// nothing changed.
  std::vector<std::string> (*changes)(const std::string& before, const std::string& after);
  /// Takes one of its records back into the original's `run`.
  void (*take)(commandrun& run, const std::string& payload);
};

/// Everything a nested run may change that the program after it sees.
std::span<const relayedfield> relayedfields();

/// The letters of the copy's records of how far its build got (p) and of
/// its end (x); no field takes them.
inline constexpr char progresskind = 'p';
inline constexpr char endkind = 'x';

/// One record of what a copy tells: its letter, the length of the payload,
/// a colon and the payload.
std::string relayrecord(char kind, std::string_view payload);
/// Hands each complete record at the start of `pending` to `take` and
/// removes it; an incomplete one stays for more to come.
void takerecords(std::string& pending,
                 const std::function<void(char kind, std::string payload)>& take);

/// What the nested run of a copy changed, as the copy tells it and the
/// original takes it in.
class relayedchanges {
 public:
  /// In the copy, before its nested make: what each field is.
  void note(const commandrun& run);
  /// In the copy, after it: the records that tell what changed.
  std::string told(const commandrun& run) const;
  /// In the original: keeps a record of a field's; false when `kind` is
  /// no field's.
  bool keep(char kind, std::string payload);
  /// In the original, once the copy has ended: what was kept, in `run`.
  void take(commandrun& run);

 private:
  std::vector<std::string> before;
  std::vector<std::pair<const relayedfield*, std::string>> kept;
};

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
  /// What the nested run changed, taken once the copy has ended.
  relayedchanges changes;
};

#endif
