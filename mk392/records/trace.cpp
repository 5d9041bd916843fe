// The timeline of a run in the Chrome trace event format.
#include "trace.h"

#include <cerrno>
#include <chrono>
#include <cstdio>

#include "host.h"
#include "host_store.h"

namespace {

// A steady clock never runs backwards when the system time is set. Its starting point is
// arbitrary, so only differences between two readings mean anything.
std::int64_t clockmicros() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

/// The row of the critical path, beside the slots.
constexpr int criticalrow = 1000000;

}  // namespace

tracer::tracer() : base(clockmicros()) {}

tracer::~tracer() {
  // A forked child holds a copy of this object and of fd; the process check keeps it from writing
  // the closing bracket while the opener still adds events.
  if (fd >= 0 && host::processid() == opener) close();
}

bool tracer::open(const std::string& file, int& err) {
  // The file is opened for appending, so an old trace left in place would stay in front of the new
  // one.
  host::remove(file);
  // Cleared so that a failure that sets no errno is reported as EIO and not as some earlier error.
  errno = 0;
  fd = host::openappend(file);
  if (fd < 0) {
    err = errno != 0 ? errno : EIO;
    return false;
  }
  opener = host::processid();
  errno = 0;
  /// The format's array form: each event is one line ended by a comma, and
  /// a file cut after any of them (a run that was killed) is still a
  /// trace, as the format lets its closing bracket go.
  if (!host::appendto(fd, "[\n")) {
    err = errno != 0 ? errno : EIO;
    host::closefile(fd);
    fd = -1;
    return false;
  }
  return true;
}

std::int64_t tracer::now() const { return clockmicros() - base; }

void tracer::event(const std::string& json) {
  if (fd >= 0) host::appendto(fd, json + ",\n");
}

// Writes the naming events once per process and slot. Rows are told apart by pid and tid, so a new
// process id starts the set of named slots afresh. The slot must not be negative, as it becomes a
// vector index; command() sees to that. Slot 2, for example, grows the vector to three entries and
// is shown as "slot 3".
void tracer::name(int slot) {
  const long pid = host::processid();
  if (named != pid) {
    named = pid;
    slotsnamed.clear();
    event("{\"name\":\"process_name\",\"ph\":\"M\",\"pid\":" + std::to_string(pid) +
          ",\"args\":{\"name\":" + jsonstring(pid == opener ? "mk392" : "mk392 (nested run)") + "}}");
  }
  const auto s = static_cast<std::size_t>(slot);
  if (s >= slotsnamed.size()) slotsnamed.resize(s + 1);
  if (slotsnamed[s]) return;
  slotsnamed[s] = true;
  event("{\"name\":\"thread_name\",\"ph\":\"M\",\"pid\":" + std::to_string(pid) +
        ",\"tid\":" + std::to_string(slot) + ",\"args\":{\"name\":\"slot " +
        std::to_string(slot + 1) + "\"}}");
}

void tracer::command(const std::string& target, const std::string& line, int slot,
                     std::int64_t start, std::int64_t end) {
  if (slot < 0) slot = 0;
  // The times are kept even when no file is open, so spent() and span() work without one. A
  // target's commands merge into one span: 100 to 400 and then 700 to 900 give 100 to 900, gap
  // included.
  auto [it, added] = targets.try_emplace(target, times{start, end});
  if (!added) {
    if (start < it->second.first) it->second.first = start;
    if (end > it->second.last) it->second.last = end;
  }
  if (fd < 0) return;
  name(slot);
  const std::string shown = target.empty() ? std::string("(commands)") : target;
  event("{\"name\":" + jsonstring(shown) + ",\"cat\":\"command\",\"ph\":\"X\",\"ts\":" +
        std::to_string(start) + ",\"dur\":" + std::to_string(end - start) +
        ",\"pid\":" + std::to_string(host::processid()) + ",\"tid\":" + std::to_string(slot) +
        ",\"args\":{\"target\":" + jsonstring(target) + ",\"command\":" + jsonstring(line) + "}}");
}

// Gives -1 for a target that ran no command, since 0 is a possible length.
std::int64_t tracer::spent(const std::string& target) const {
  auto it = targets.find(target);
  return it == targets.end() ? -1 : it->second.last - it->second.first;
}

bool tracer::span(const std::string& target, std::int64_t& start, std::int64_t& end) const {
  auto it = targets.find(target);
  if (it == targets.end()) return false;
  start = it->second.first;
  end = it->second.last;
  return true;
}

// Only stores the path; close() writes it, so this has to be called before.
void tracer::critical(const std::vector<std::string>& names, std::int64_t length) {
  chain = names;
  criticallength = length;
}

void tracer::close() {
  // A second call finds fd at -1 and does nothing, so the destructor may follow an explicit
  // close().
  if (fd < 0) return;
  const std::string pid = std::to_string(host::processid());
  if (!chain.empty()) {
    event("{\"name\":\"thread_name\",\"ph\":\"M\",\"pid\":" + pid + ",\"tid\":" +
          std::to_string(criticalrow) + ",\"args\":{\"name\":\"critical path\"}}");
    for (const std::string& t : chain) {
      std::int64_t start = 0, end = 0;
      // A name on the path without a recorded command has no times to draw and is left out.
      if (!span(t, start, end)) continue;
      event("{\"name\":" + jsonstring(t) + ",\"cat\":\"critical\",\"ph\":\"X\",\"ts\":" +
            std::to_string(start) + ",\"dur\":" + std::to_string(end - start) + ",\"pid\":" + pid +
            ",\"tid\":" + std::to_string(criticalrow) + ",\"args\":{\"target\":" + jsonstring(t) +
            ",\"critical\":true}}");
    }
  }
  /// The last event ends the list: it carries no comma after it, and the
  /// bracket closes it.
  host::appendto(fd, "{\"name\":\"run\",\"cat\":\"run\",\"ph\":\"X\",\"ts\":0,\"dur\":" +
                         std::to_string(now()) + ",\"pid\":" + pid + ",\"tid\":" +
                         std::to_string(criticalrow + 1) + ",\"args\":{\"critical path us\":" +
                         std::to_string(criticallength) + "}}\n]\n");
  host::closefile(fd);
  fd = -1;
}

std::string tracesummary(std::int64_t critical, std::int64_t wall) {
  char text[96];
  // The arguments are microseconds: 12340000 and 20000000 read "critical path 12.3 s of 20.0 s
  // wall".
  std::snprintf(text, sizeof text, "critical path %.1f s of %.1f s wall",
                static_cast<double>(critical) / 1e6, static_cast<double>(wall) / 1e6);
  return text;
}

namespace {

/// The length of the UTF-8 sequence at text[i], 0 when it is not one.
std::size_t utf8length(const std::string& text, std::size_t i) {
  const auto u = static_cast<unsigned char>(text[i]);
  std::size_t n = 0;
  unsigned least = 0;
  // The lead bytes 0xc0 and 0xc1 could only begin overlong forms, and those above 0xf4 only codes
  // past 0x10ffff, so neither is accepted.
  if (u >= 0xc2 && u <= 0xdf) {
    n = 2, least = 0x80;
  } else if (u >= 0xe0 && u <= 0xef) {
    n = 3, least = 0x800;
  } else if (u >= 0xf0 && u <= 0xf4) {
    n = 4, least = 0x10000;
  } else {
    return 0;
  }
  if (i + n > text.size()) return 0;
  // Keeps the payload bits of the lead byte: five, four or three for n of 2, 3 or 4. For c3 a9
  // this gives 3, and the loop makes it (3 << 6) | 0x29 = 0xe9.
  unsigned code = u & (0xff >> (n + 1));
  for (std::size_t k = 1; k < n; ++k) {
    const auto c = static_cast<unsigned char>(text[i + k]);
    if ((c & 0xc0) != 0x80) return 0;
    code = (code << 6) | (c & 0x3f);
  }
  // Refuses overlong forms (e0 80 80 decodes to 0, below 0x800), codes past the last one (f4 90 80
  // 80 is 0x110000) and surrogates.
  if (code < least || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return 0;
  return n;
}

}  // namespace

// The result includes its quotes, so callers add none of their own.
std::string jsonstring(const std::string& text) {
  std::string out = "\"";
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x80) {
      if (u < 0x20 || u == 0x7f) {
        char esc[8];
        std::snprintf(esc, sizeof esc, "\\u%04x", u);
        out += esc;
      } else {
        out += c;
      }
    } else if (const std::size_t n = utf8length(text, i); n != 0) {
      out.append(text, i, n);
      // The loop's own ++i steps over the last byte of the sequence.
      i += n - 1;
    } else {
      /// A byte of no UTF-8 sequence stands for the character of its value,
      /// so the text stays valid JSON and the byte can be told.
      char esc[8];
      std::snprintf(esc, sizeof esc, "\\u%04x", u);
      out += esc;
    }
  }
  return out + "\"";
}
