// Names for temporary files in the 8.3 form.
#include "tempname.h"

#include <cerrno>
#include <cstdio>

#include "dosname.h"
#include "host.h"

namespace {

/// The clock's twentieths of a second, set once, then 0 to 4 letters that
/// count the names made so far.
std::string stem;
constexpr std::string::size_type digits = 7;
constexpr std::string::size_type maxletters = 4;
/// Longer prefixes would cut the counting letters off the name.
constexpr std::string::size_type maxprefix = 7;

tempnamehooks hooks{host::nowms, host::exists};

void makestem() {
  std::uint32_t seconds = 0, millis = 0;
  hooks.clock(seconds, millis);
  std::uint32_t ticks = (seconds * 1000u + millis) / 50u;
  ticks &= 0x0FFFFFFFu;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%07lx", static_cast<unsigned long>(ticks));
  stem = buf;
}

/// a, b, ..., z, aa, ba, ..., zz, aaa, ..., zzzz, then aaaa again.
void advance() {
  std::string::size_type pos = digits;
  for (;;) {
    if (pos == stem.size()) {
      stem.push_back('a');
      return;
    }
    if (stem[pos] < 'z') {
      ++stem[pos];
      return;
    }
    stem[pos] = 'a';
    if (++pos == digits + maxletters) return;
  }
}

}  // namespace

void settempnamehooks(const tempnamehooks& h) {
  hooks.clock = h.clock ? h.clock : host::nowms;
  hooks.exists = h.exists ? h.exists : host::exists;
}

void resettempname() { stem.clear(); }

std::string tempname(const std::string& dir, const std::string& prefix,
                     const std::string& ext) {
  if (stem.empty()) makestem();
  std::string head = dir;
  if (!head.empty()) {
    char last = head.back();
    if (!isdossep(last)) head.push_back(host::pathsep);
  }
  const std::string used = prefix.substr(0, maxprefix);
  head += used;
  std::string name;
  for (;;) {
    advance();
    /// Prefix and stem together keep to the 8 characters of the name.
    std::string::size_type cut = stem.size() + used.size() > 8 ? stem.size() + used.size() - 8 : 0;
    name = head;
    name.append(stem, cut, std::string::npos);
    name += ext;
    if (!hooks.exists(name)) return name;
  }
}

std::FILE* createtempfile(const std::string& dir, const std::string& prefix,
                          const std::string& ext, std::string& name, int& err) {
  for (;;) {
    /// Marked first: a later run that finds the name marked by a run that
    /// no longer exists leaves it alone while a live run marks it too. A
    /// name that a copy of this run has marked is that copy's to make: its
    /// mark is left alone and the next name is tried.
    name = tempname(dir, prefix, ext);
    if (!host::marktemp(name)) continue;
    std::FILE* f = host::createexclusive(name, err);
    if (f != nullptr) return f;
    host::unmarktemp(name);
    if (err != EEXIST) return nullptr;
  }
}

bool removetempfile(const std::string& name) {
  const bool removed = host::remove(name);
  host::unmarktemp(name);
  return removed;
}
