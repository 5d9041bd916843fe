// The progress line of a parallel build at a terminal.
#include "progress.h"

#include <cstdio>
#include <unordered_set>
#include <utility>

#include "host.h"
#include "plan.h"
#include "state.h"

namespace {

/// Standard output, through the platform layer.
struct hostterminal : progressterminal {
  bool canshow() override {
    std::string term;
    return host::isterminal(1) && host::getenv("TERM", term) && !term.empty() && term != "dumb";
  }
  int columns() override { return host::terminalcolumns(1); }
};

hostterminal hostterm;
progressterminal* terminal = &hostterm;

/// A parallel build in progress.
struct build {
  bool counts = false;
  /// The targets its plan expects to run that have not started yet.
  std::unordered_set<std::string> planned;
};

struct statusline {
  std::vector<build> builds;  ///< innermost last
  /// A build counted on the line, and the line has not been forgotten.
  bool used = false;
  int done = 0;
  int total = 0;
  std::string last;   ///< the target that started last
  std::string shown;  ///< the text on the screen; empty when the line is off it
  bool midline = false;  ///< standard output ended in the middle of a line
};

statusline line;

bool counting() { return !line.builds.empty() && line.builds.back().counts; }

/// The line's text, cut to the width of the terminal. A byte that would
/// move the cursor or start an escape shows as '?'; the cut never splits
/// a UTF-8 character.
std::string linetext() {
  const std::string full =
      "[" + std::to_string(line.done) + "/" + std::to_string(line.total) + "] " + line.last;
  const int columns = terminal->columns();
  std::string text;
  int used = 0;
  for (char c : full) {
    const auto u = static_cast<unsigned char>(c);
    const bool continues = (u & 0xc0) == 0x80;
    if (!continues) {
      if (columns > 0 && used == columns) break;
      ++used;
    }
    text += u < 0x20 || u == 0x7f ? '?' : c;
  }
  return text;
}

void put(const std::string& text) {
  std::fputs(text.c_str(), stdout);
  std::fflush(stdout);
}

/// Draws the line over the one on the screen, or below an unfinished line.
void draw(const std::string& text, const char* end) {
  std::string out;
  if (line.shown.empty() && line.midline) out += "\n";
  line.midline = false;
  out += "\r" + text + "\x1b[K" + end;
  put(out);
}

bool anycounts() {
  for (const build& b : line.builds)
    if (b.counts) return true;
  return false;
}

}  // namespace

void setprogressterminal(progressterminal* t) {
  terminal = t != nullptr ? t : &hostterm;
  line = statusline{};
}

void progressstart(const std::vector<std::string>& goals) {
  build b;
  b.counts = !mk.opts.silent && terminal->canshow();
  if (b.counts) {
    if (!anycounts()) {
      std::vector<build> outer = std::move(line.builds);
      line = statusline{};
      line.builds = std::move(outer);
      line.used = true;
    }
    for (const plannode& n : planahead(goals).nodes)
      if (n.runs) b.planned.insert(n.name);
    line.total += static_cast<int>(b.planned.size());
  }
  line.builds.push_back(std::move(b));
}

void progressstop() {
  if (line.builds.empty()) return;
  progresshide();
  if (line.builds.back().counts) line.total -= static_cast<int>(line.builds.back().planned.size());
  line.builds.pop_back();
  /// The line of a nested run's build says nothing about the outer run,
  /// which does not build in parallel.
  if (line.builds.empty() && level > 0) line.used = false;
}

void progressbegun(const std::string& target) {
  if (!counting()) return;
  line.last = target;
  /// A target the plan did not expect (a failed one tried again, a file
  /// that a command changed) adds to the total.
  if (line.builds.back().planned.erase(target) == 0) ++line.total;
}

void progressended() {
  if (counting()) ++line.done;
}

void progresssettled(const std::string& target) {
  if (counting() && line.builds.back().planned.erase(target) != 0) --line.total;
}

void progressshow() {
  if (!counting() || line.last.empty()) return;
  const std::string text = linetext();
  if (text == line.shown) return;
  draw(text, "");
  line.shown = text;
}

void progresshide() {
  if (line.shown.empty()) return;
  put("\r\x1b[K");
  line.shown.clear();
}

void progresswrote(int last) {
  if (last >= 0) line.midline = last != '\n';
}

void progressleave(int status) {
  progresshide();
  if (status == 0 || !line.used || line.last.empty()) return;
  draw(linetext(), "\n");
  line.used = false;
}
