// The file times that the walk of the goals will ask for, asked ahead of
// it on the platform's pool of threads.
#ifndef MK392_PREFETCH_H
#define MK392_PREFETCH_H

#include <cstddef>
#include <string>
#include <vector>

struct enginerun;

/// Below this many names the walk asks for each time itself: gathering
/// them and starting threads would cost more than it saves (on a null
/// build the pool pays from about 800 names on).
constexpr std::size_t prefetchminimum = 1000;

/// Gathers the names whose times the update engine will ask for when it
/// makes `goals` in `run`, as far as the records tell them without asking (the
/// targets and dependencies of the rules the goals reach, and the sources
/// that the suffix rules name for them), and asks the disk for their times
/// in batches, on the pool of threads; the disk remembers the answers and
/// the walk finds them there. A stat has no effect, so a name that the
/// walk then does not ask for costs only its question. Nothing is gathered
/// when the records cannot give `minimum` names (a target and a source for
/// each target record). Changes no record and prints nothing; an interrupt
/// ends the asking (and the walk then ends the run at its first file
/// time).
void prefetchtimes(enginerun& run, const std::vector<std::string>& goals,
                   std::size_t minimum = prefetchminimum);

#endif
