// The local macros of a target.
#include "locals.h"

#include "host.h"
#include "reportname.h"
#include "readrun.h"
#include "words.h"
#include "macros.h"

// Indexed by localslot, so the order must be that of the enum: index 6 is nameslot, "@".
const char* const localnames[localslots] = {"*", "*F", "*D", "<", "<F", "<D", "@",
                                            "@F", "@D", "?", "?F", "!", "!F"};

static_assert(localof("*") == stemslot && localof("*D") == stemdirslot &&
              localof("<F") == sourcefileslot && localof("@D") == namedirslot &&
              localof("?F") == newerfilesslot && localof("!F") == allfilesslot &&
              localof("?D") == localslots && localof("@@") == localslots);

// The text comes back unexpanded and points into the scope that holds it, so a later set or clear
// of that slot changes what the caller sees.
const std::string* localvalue(readrun& run, std::string_view name) {
  const localslot s = localof(name);
  if (s == localslots) return nullptr;
  localscope* h = run.localsnow->holder(s);
  return h != nullptr ? &h->valueof(s) : nullptr;
}

// The scope must outlive the guard, and guards must end in the reverse order of their making,
// since each puts back the scope it found.
usinglocals::usinglocals(readrun& run, localscope& scope) : run(run), before(run.localsnow) {
  scope.outer = before;
  run.localsnow = &scope;
}

usinglocals::~usinglocals() { run.localsnow = before; }

/// A local macro that the command line (or the environment under -e)
/// fixed keeps that value: asked once per run, since the record's fixing
/// does not change while the run lasts.
static bool fixedlocal(readrun& run, localslot s) {
  if (!run.localfound[s]) {
    run.localfixed[s] = lookupmacro(run, localnames[s], false)->fixed;
    run.localfound[s] = true;
  }
  return run.localfixed[s];
}

/// No local macro is fixed: the common case, in which a definition is an
/// assignment.
static bool nonefixed(readrun& run) {
  // Negative means not asked yet. The loop has no early exit, so it also fills localfixed for
  // every slot.
  if (run.anylocalfixed < 0) {
    run.anylocalfixed = 0;
    for (int s = 0; s < localslots; ++s)
      if (fixedlocal(run, static_cast<localslot>(s))) run.anylocalfixed = 1;
  }
  return run.anylocalfixed == 0;
}

void setlocal(readrun& run, localscope& scope, localslot s, std::string_view value) {
  if (nonefixed(run) || !fixedlocal(run, s)) scope.set(s, value);
}

void setlocal(readrun& run, localslot s, std::string_view value) { setlocal(run, run.locals, s, value); }

void setlocalparts(readrun& run, localscope& scope, localslot x, std::string_view value) {
  const auto f = static_cast<localslot>(x + 1), d = static_cast<localslot>(x + 2);
  // When none of the three is fixed, setparts can leave F and D to be worked out on first use.
  // Otherwise each is settled by itself: with $< fixed, "sub/a.c" leaves $< alone but still gives
  // $(<F) "a.c" and $(<D) "sub".
  if (nonefixed(run) || (!fixedlocal(run, x) && !fixedlocal(run, f) && !fixedlocal(run, d))) {
    scope.setparts(x, value);
    return;
  }
  setlocal(run, scope, x, value);
  setlocal(run, scope, static_cast<localslot>(x + 1), filepart(value));
  setlocal(run, scope, static_cast<localslot>(x + 2), dirpart(value));
}

void setlocalparts(readrun& run, localslot x, std::string_view value) { setlocalparts(run, run.locals, x, value); }

unsigned localuses(std::string_view text) {
  unsigned uses = 0;
  std::string_view::size_type i = 0;
  while ((i = text.find('$', i)) != std::string_view::npos) {
    if (++i >= text.size()) return alllocaluses;
    const char c = text[i];
    if (c != '(' && c != '{') {
      const localslot s = localof(text.substr(i, 1));
      // This also catches "$$", whose second character names no local macro.
      if (s == localslots) return alllocaluses;
      uses |= 1u << s;
      ++i;
      continue;
    }
    /// Only a plain name up to its bracket: a nested reference, a blank
    /// (a function) or an unclosed bracket may name anything.
    const char closer = c == '(' ? ')' : '}';
    // The first closer is enough: in "$($(N))" it cuts the name to "$(N", which is no local macro,
    // so the answer is every bit.
    const std::string_view::size_type end = text.find(closer, i + 1);
    if (end == std::string_view::npos) return alllocaluses;
    const std::string_view name = text.substr(i + 1, end - i - 1);
    const localslot s = localof(name);
    if (s == localslots) return alllocaluses;
    uses |= 1u << s;
    i = end + 1;
  }
  return uses;
}

// From "a.h b/c.h" this makes "a.h c.h ", with the blank after the last word kept.
std::string filesof(const std::string& list) {
  std::string copy = list;
  std::string files;
  for (const char* word : wordvec(copy.data())) {
    files += filepart(word);
    files += ' ';
  }
  return files;
}

void setdeplocals(readrun& run, localscope& scope, const std::string& newer, const std::string& all) {
  setlocal(run, scope, newerslot, newer);
  setlocal(run, scope, allslot, all);
  setlocal(run, scope, newerfilesslot, filesof(newer));
  setlocal(run, scope, allfilesslot, filesof(all));
}

void tablelocal(readrun& run, std::string_view name) {
  const localslot s = localof(name);
  if (s == localslots) return;
  // Every scope in the chain is cleared, or an outer one's value would still hide the table. The
  // forms stay: after $@ was "a/b.obj", a makefile's "@ = plain" leaves $(@F) as "b.obj".
  for (localscope* l = run.localsnow; l != nullptr; l = l->outer) l->clear(s);
}

void definereportmacro(readrun& run) { setmacro(run, reportvariable, host::nullfile, 0); }

// The record is written in place, without the shadow setmacro may make, so the old value is kept
// here for the destructor. On both early returns m stays null and the destructor changes nothing.
reportmacro::reportmacro(readrun& run, const std::string& name) {
  if (name.empty()) return;
  macro* r = lookupmacro(run, reportvariable, 0);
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
