// The scope of a target's local macros: $* $< $@ $? $! and their D and F
// forms, looked up before the macro table.
#ifndef MK392_LOCALSCOPE_H
#define MK392_LOCALSCOPE_H

#include <string>
#include <string_view>

#include "dosname.h"

/// The local macros, in the order setlocals defines them.
enum localslot {
  stemslot, stemfileslot, stemdirslot,
  sourceslot, sourcefileslot, sourcedirslot,
  nameslot, namefileslot, namedirslot,
  newerslot, newerfilesslot,
  allslot, allfilesslot,
  localslots,
};

/// The name of each local macro ("*", "*F", "*D", "<", ...).
extern const char* const localnames[localslots];

/// The local macro a reference names, or localslots for any other name.
constexpr localslot localof(std::string_view name) {
  if (name.empty() || name.size() > 2) return localslots;
  int base = 0;
  switch (name[0]) {
    case '*': base = stemslot; break;
    case '<': base = sourceslot; break;
    case '@': base = nameslot; break;
    case '?': base = newerslot; break;
    case '!': base = allslot; break;
    default: return localslots;
  }
  if (name.size() == 1) return static_cast<localslot>(base);
  if (name[1] == 'F') return static_cast<localslot>(base + 1);
  if (name[1] == 'D' && base < newerslot) return static_cast<localslot>(base + 2);
  return localslots;
}

/// Values of local macros. A slot without a value is looked up in the
/// scope around it (`outer`), and past the outermost one in the macro
/// table: a definition in a makefile, the command line's, the
/// environment's.
struct localscope {
  bool has[localslots] = {};
  /// The F and D forms of $*, $< and $@ are made from their macro when a
  /// reference first asks for them: most commands name few of them.
  bool derived[localslots] = {};
  std::string value[localslots];
  /// Raised while a value is expanded, so that one that refers to itself
  /// ends the run as a macro of the table does.
  int busy[localslots] = {};
  /// The scope this one stands in front of; null: the macro table.
  localscope* outer = nullptr;

  void set(localslot s, std::string_view v) {
    keepforms(s);
    has[s] = true;
    derived[s] = false;
    put(value[s], v);
  }
  void clear(localslot s) {
    keepforms(s);
    has[s] = false;
    derived[s] = false;
    value[s].clear();
  }
  /// Before the macro of `s` changes on its own, the F and D forms made
  /// from it take the value they had.
  void keepforms(localslot s) {
    if (s >= newerslot || (s - stemslot) % 3 != 0) return;
    valueof(static_cast<localslot>(s + 1));
    valueof(static_cast<localslot>(s + 2));
  }
  /// The value of a slot the scope holds.
  const std::string& valueof(localslot s) {
    if (derived[s]) {
      derived[s] = false;
      const std::string& whole = value[s - (s - stemslot) % 3];
      value[s].assign((s - stemslot) % 3 == 1 ? filepart(whole) : dirpart(whole));
    }
    return value[s];
  }
  /// X and its F and D forms (X one of $*, $<, $@) from `v`: the file
  /// part after the last separator, the directory part before it, "."
  /// without one.
  void setparts(localslot x, std::string_view v) {
    has[x] = true;
    put(value[x], v);
    has[x + 1] = has[x + 2] = true;
    derived[x + 1] = derived[x + 2] = true;
  }
  /// `v` into `to`, in the room `to` has (a target's name most often fits
  /// in that of the last target's): a copy without the general case of
  /// replacing a part of a string, unless `v` lies in `to` itself.
  static void put(std::string& to, std::string_view v) {
    if (v.size() <= to.capacity() && (v.data() + v.size() < to.data() || v.data() > to.data() + to.size())) {
      to.clear();
      to.append(v.data(), v.size());
      return;
    }
    to.assign(v.data(), v.size());
  }
  /// The scope that holds the slot's value (this one or one around it);
  /// null when none does.
  localscope* holder(localslot s) {
    localscope* l = this;
    while (l != nullptr && !l->has[s]) l = l->outer;
    return l;
  }
  /// Every value this scope and those around it give, in one scope.
  localscope flattened() {
    localscope all;
    for (int s = 0; s < localslots; ++s)
      if (localscope* h = holder(static_cast<localslot>(s))) all.set(static_cast<localslot>(s), h->valueof(static_cast<localslot>(s)));
    return all;
  }
};

#endif
