// The local macros of a target.
#include "locals.h"

#include "dosname.h"
#include "host.h"
#include "keepstate_report.h"
#include "state.h"

// Sets a target's local macros through macro records that are looked up by name once per run and
// slot, then reached by slot number. It also lends the report macro a command's file name for the
// lifetime of an object.
static_assert(sizeof(makerun::localrecords) / sizeof(macro*) == localslots);

const char* const localnames[localslots] = {"*", "*F", "*D", "<", "<F", "<D", "@",
                                            "@F", "@D", "?", "?F", "!", "!F"};

localslot localof(std::string_view name) {
  for (int s = 0; s < localslots; ++s)
    if (name == localnames[s]) return static_cast<localslot>(s);
  return localslots;
}

macro* localrecord(localslot s) {
  makerun& run = *mk;
  // The flag is separate from the record because null is a valid cached answer.
  if (!run.localfound[s]) {
    /// The record of the run's own level, made with the value it has: it
    /// stays the one every lookup of the name finds while the run lasts.
    macro* m = lookupmacro(localnames[s], false);
    if (m->fixed) {
      // Null makes setlocal leave a fixed macro alone.
      m = nullptr;
    } else if (m->level < run.level) {
      m = shadowmacro(m, m->hasvalue ? &m->value : nullptr);
    }
    run.localrecords[s] = m;
    run.localfound[s] = true;
  }
  return run.localrecords[s];
}

void setlocal(localslot s, std::string_view value) {
  if (macro* m = localrecord(s)) {
    m->hasvalue = true;
    m->value.assign(value.data(), value.size());
  }
}

void setlocalparts(localslot x, std::string_view value) {
  setlocal(x, value);
  // Relies on the enum order X, F, D, so x must not be newerslot or allslot: from newerslot, x + 2
  // would overwrite allslot.
  setlocal(static_cast<localslot>(x + 1), filepart(value));
  setlocal(static_cast<localslot>(x + 2), dirpart(value));
}

void definereportmacro() { setmacro(reportvariable, host::nullfile, 0); }

reportmacro::reportmacro(const std::string& name) {
  if (name.empty()) return;
  macro* r = lookupmacro(reportvariable, 0);
  if (r->fixed) return;
  m = r;
  hadvalue = m->hasvalue;
  // The old text waits in held until the destructor swaps it back, so nested objects must end in
  // reverse order.
  held.swap(m->value);
  m->hasvalue = true;
  m->value = name;
}

reportmacro::~reportmacro() {
  // Null here means the constructor changed nothing.
  if (m == nullptr) return;
  m->hasvalue = hadvalue;
  m->value.swap(held);
}
