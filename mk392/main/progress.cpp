// The progress line of a parallel build at a terminal.
#include "progress.h"

#include <cstdio>
#include <utility>

#include "host.h"

namespace {

void put(const std::string& text) {
  std::fputs(text.c_str(), stdout);
  std::fflush(stdout);
}

}  // namespace

bool hostterminal::canshow() {
  std::string term;
  return host::isterminal(1) && host::getenv("TERM", term) && !term.empty() && term != "dumb";
}

int hostterminal::columns() { return host::terminalcolumns(1); }

// ---- The line ------------------------------------------------------------------

/// The line's text, cut to the width of the terminal. A byte that would
/// move the cursor or start an escape shows as '?'; the cut never splits
/// a UTF-8 character.
std::string progressline::linetext() const {
  const std::string full =
      "[" + std::to_string(count.done) + "/" + std::to_string(count.total) +
      (count.cached > 0 ? ", " + std::to_string(count.cached) + " from the cache" : std::string()) +
      "] " + count.last;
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
  if (count.started(!silent && terminal.canshow(), nested, planned)) {
    shown.clear();
    midline = false;
    used = true;
  }
}

void progressline::buildended() {
  if (!count.building()) return;
  hide();
  /// The line of a nested run's build says nothing about the outer run,
  /// which does not build in parallel.
  if (count.ended()) used = false;
}

void progressline::targetbegun(const std::string& target) { count.begun(target); }

void progressline::targetended() { count.finished(); }

void progressline::targetsettled(const std::string& target) { count.settled(target); }

void progressline::targetcached(const std::string& target) {
  count.begun(target);
  count.finished();
  ++count.cached;
}

void progressline::nestedprogress(int total, int done, const std::string& last) {
  count.add(total, done, last);
}

void progressline::waiting() {
  if (!count.counting() || count.last.empty()) return;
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
  if (status == 0 || !used || count.last.empty()) return;
  draw(linetext(), "\n");
  used = false;
}
