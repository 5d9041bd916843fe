// The local macros of a target.
#include "locals.h"

#include "host.h"
#include "reportname.h"
#include "state.h"
#include "words.h"
#include "macros.h"

const char* const localnames[localslots] = {"*", "*F", "*D", "<", "<F", "<D", "@",
                                            "@F", "@D", "?", "?F", "!", "!F"};

static_assert(localof("*") == stemslot && localof("*D") == stemdirslot &&
              localof("<F") == sourcefileslot && localof("@D") == namedirslot &&
              localof("?F") == newerfilesslot && localof("!F") == allfilesslot &&
              localof("?D") == localslots && localof("@@") == localslots);

const std::string* localvalue(std::string_view name) {
  const localslot s = localof(name);
  if (s == localslots) return nullptr;
  localscope* h = mk->localsnow->holder(s);
  return h != nullptr ? &h->valueof(s) : nullptr;
}

usinglocals::usinglocals(localscope& scope) : before(mk->localsnow) {
  scope.outer = before;
  mk->localsnow = &scope;
}

usinglocals::~usinglocals() { mk->localsnow = before; }

/// A local macro that the command line (or the environment under -e)
/// fixed keeps that value: asked once per run, since the record's fixing
/// does not change while the run lasts.
static bool fixedlocal(localslot s) {
  makerun& run = *mk;
  if (!run.localfound[s]) {
    run.localfixed[s] = lookupmacro(localnames[s], false)->fixed;
    run.localfound[s] = true;
  }
  return run.localfixed[s];
}

/// No local macro is fixed: the common case, in which a definition is an
/// assignment.
static bool nonefixed() {
  makerun& run = *mk;
  if (run.anylocalfixed < 0) {
    run.anylocalfixed = 0;
    for (int s = 0; s < localslots; ++s)
      if (fixedlocal(static_cast<localslot>(s))) run.anylocalfixed = 1;
  }
  return run.anylocalfixed == 0;
}

void setlocal(localscope& scope, localslot s, std::string_view value) {
  if (nonefixed() || !fixedlocal(s)) scope.set(s, value);
}

void setlocal(localslot s, std::string_view value) { setlocal(mk->locals, s, value); }

void setlocalparts(localscope& scope, localslot x, std::string_view value) {
  const auto f = static_cast<localslot>(x + 1), d = static_cast<localslot>(x + 2);
  if (nonefixed() || (!fixedlocal(x) && !fixedlocal(f) && !fixedlocal(d))) {
    scope.setparts(x, value);
    return;
  }
  setlocal(scope, x, value);
  setlocal(scope, static_cast<localslot>(x + 1), filepart(value));
  setlocal(scope, static_cast<localslot>(x + 2), dirpart(value));
}

void setlocalparts(localslot x, std::string_view value) { setlocalparts(mk->locals, x, value); }

std::string filesof(const std::string& list) {
  std::string copy = list;
  std::string files;
  for (const char* word : wordvec(copy.data())) {
    files += filepart(word);
    files += ' ';
  }
  return files;
}

void setdeplocals(localscope& scope, const std::string& newer, const std::string& all) {
  setlocal(scope, newerslot, newer);
  setlocal(scope, allslot, all);
  setlocal(scope, newerfilesslot, filesof(newer));
  setlocal(scope, allfilesslot, filesof(all));
}

void tablelocal(std::string_view name) {
  const localslot s = localof(name);
  if (s == localslots) return;
  for (localscope* l = mk->localsnow; l != nullptr; l = l->outer) l->clear(s);
}

void definereportmacro() { setmacro(reportvariable, host::nullfile, 0); }

reportmacro::reportmacro(const std::string& name) {
  if (name.empty()) return;
  macro* r = lookupmacro(reportvariable, 0);
  if (r->fixed) return;
  m = r;
  hadvalue = m->hasvalue;
  held.swap(m->value);
  m->hasvalue = true;
  m->value = name;
}

reportmacro::~reportmacro() {
  if (m == nullptr) return;
  m->hasvalue = hadvalue;
  m->value.swap(held);
}
