// The count of a progress line.
#include "progresscount.h"

#include <utility>

bool progresscount::anycounts() const {
  for (const build& b : builds)
    if (b.counts) return true;
  return false;
}

bool progresscount::started(bool counts, bool nested,
                            const std::function<std::vector<std::string>()>& planned) {
  build b;
  b.nested = nested;
  b.counts = counts;
  bool fresh = false;
  if (b.counts) {
    if (!anycounts()) {
      /// What an earlier build counted is forgotten.
      done = total = cached = 0;
      last.clear();
      fresh = true;
    }
    for (std::string& name : planned()) b.planned.insert(std::move(name));
    total += static_cast<int>(b.planned.size());
  }
  builds.push_back(std::move(b));
  return fresh;
}

bool progresscount::ended() {
  if (builds.empty()) return false;
  if (builds.back().counts) total -= static_cast<int>(builds.back().planned.size());
  const bool nested = builds.back().nested;
  builds.pop_back();
  return builds.empty() && nested;
}

void progresscount::begun(const std::string& target) {
  if (!counting()) return;
  last = target;
  /// A target the plan did not expect (a failed one tried again, a file
  /// that a command changed) adds to the total.
  if (builds.back().planned.erase(target) == 0) ++total;
}

void progresscount::finished() {
  if (counting()) ++done;
}

void progresscount::settled(const std::string& target) {
  if (counting() && builds.back().planned.erase(target) != 0) --total;
}

void progresscount::add(int moretotal, int moredone, const std::string& lastbegun) {
  if (!counting()) return;
  total += moretotal;
  done += moredone;
  if (!lastbegun.empty()) last = lastbegun;
}

