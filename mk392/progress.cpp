// The progress line of a parallel build at a terminal.
#include "progress.h"

#include <cstdio>
#include <utility>

#include "host.h"

namespace {

/// Standard output, through the platform layer.
struct standardoutput : progressterminal {
  bool canshow() override {
    std::string term;
    return host::isterminal(1) && host::getenv("TERM", term) && !term.empty() && term != "dumb";
  }
  int columns() override { return host::terminalcolumns(1); }
};

void put(const std::string& text) {
  std::fputs(text.c_str(), stdout);
  std::fflush(stdout);
}

}  // namespace

progressterminal& hostterminal() {
  static standardoutput out;
  return out;
}

bool progressline::anycounts() const {
  for (const build& b : builds)
    if (b.counts) return true;
  return false;
}

/// The line's text, cut to the width of the terminal. A byte that would
/// move the cursor or start an escape shows as '?'; the cut never splits
/// a UTF-8 character.
std::string progressline::linetext() const {
  const std::string full = "[" + std::to_string(done) + "/" + std::to_string(total) + "] " + last;
  const int columns = terminal.columns();
  std::string text;
  int width = 0;
  for (char c : full) {
    const auto u = static_cast<unsigned char>(c);
    const bool continues = (u & 0xc0) == 0x80;
    if (!continues) {
      if (columns > 0 && width == columns) break;
      ++width;
    }
    text += u < 0x20 || u == 0x7f ? '?' : c;
  }
  return text;
}

/// Draws the line over the one on the screen, or below an unfinished line.
void progressline::draw(const std::string& text, const char* end) {
  std::string out;
  if (shown.empty() && midline) out += "\n";
  midline = false;
  out += "\r" + text + "\x1b[K" + end;
  put(out);
}

void progressline::buildstarted(bool silent, bool nested,
                                const std::function<std::vector<std::string>()>& planned) {
  build b;
  b.nested = nested;
  b.counts = !silent && terminal.canshow();
  if (b.counts) {
    if (!anycounts()) {
      /// A new line: what an earlier build counted is forgotten.
      done = total = 0;
      last.clear();
      shown.clear();
      midline = false;
      used = true;
    }
    for (std::string& name : planned()) b.planned.insert(std::move(name));
    total += static_cast<int>(b.planned.size());
  }
  builds.push_back(std::move(b));
}

void progressline::buildended() {
  if (builds.empty()) return;
  hide();
  if (builds.back().counts) total -= static_cast<int>(builds.back().planned.size());
  const bool nested = builds.back().nested;
  builds.pop_back();
  /// The line of a nested run's build says nothing about the outer run,
  /// which does not build in parallel.
  if (builds.empty() && nested) used = false;
}

void progressline::targetbegun(const std::string& target) {
  if (!counting()) return;
  last = target;
  /// A target the plan did not expect (a failed one tried again, a file
  /// that a command changed) adds to the total.
  if (builds.back().planned.erase(target) == 0) ++total;
}

void progressline::targetended() {
  if (counting()) ++done;
}

void progressline::targetsettled(const std::string& target) {
  if (counting() && builds.back().planned.erase(target) != 0) --total;
}

void progressline::waiting() {
  if (!counting() || last.empty()) return;
  const std::string text = linetext();
  if (text == shown) return;
  draw(text, "");
  shown = text;
}

void progressline::hide() {
  if (shown.empty()) return;
  put("\r\x1b[K");
  shown.clear();
}

void progressline::wrote(int lastbyte) {
  if (lastbyte >= 0) midline = lastbyte != '\n';
}

void progressline::leave(int status) {
  hide();
  if (status == 0 || !used || last.empty()) return;
  draw(linetext(), "\n");
  used = false;
}
