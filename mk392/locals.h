// The local macros of a target: $* $< $@ $? $! and their D and F forms,
// defined before its commands run. They are a scope of their own, looked
// up before the macro table: defining them for every target of a large
// build is then a few assignments, and a target of a parallel build keeps
// its values in a scope of its own while other targets' are defined.
#ifndef MK392_LOCALS_H
#define MK392_LOCALS_H

#include <string>
#include <string_view>

#include "dosname.h"
#include "grammar.h"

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
    value[s].assign(v.data(), v.size());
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
    value[x].assign(v.data(), v.size());
    has[x + 1] = has[x + 2] = true;
    derived[x + 1] = derived[x + 2] = true;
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

/// The value a local macro of the current run's scope has for `name`;
/// null when `name` is no local macro or the scope gives it no value (the
/// macro table then answers).
const std::string* localvalue(std::string_view name);

/// While it lives, `scope` is the current run's scope of local macros,
/// in front of the one that was (its `outer`).
class usinglocals {
 public:
  explicit usinglocals(localscope& scope);
  ~usinglocals();
  usinglocals(const usinglocals&) = delete;
  usinglocals& operator=(const usinglocals&) = delete;

 private:
  localscope* before;
};

/// Defines the local macro in `scope` (by default the current run's own)
/// unless the command line fixed it (a definition then changes nothing).
void setlocal(localslot s, std::string_view value);
void setlocal(localscope& scope, localslot s, std::string_view value);

/// Defines the macro X and its F and D forms (X one of $*, $<, $@) from
/// `value`.
void setlocalparts(localslot x, std::string_view value);
void setlocalparts(localscope& scope, localslot x, std::string_view value);

/// The file part of each word of `list`, each followed by one blank.
std::string filesof(const std::string& list);

/// Defines $? (`newer`) and $! (`all`) and their F forms in `scope`.
void setdeplocals(localscope& scope, const std::string& newer, const std::string& all);

/// A definition of `name` in the macro table (a makefile's): a local
/// macro of that name takes its value from the table again.
void tablelocal(std::string_view name);

/// $(MK392_DEPFILE): in the expansion of a command that has a report file
/// of its own (.KEEPSTATE), the file's name, so that a program started
/// without a shell can be told where to report; everywhere else the null
/// file, so that such a command reports nowhere and its line reads the
/// same from one run to the next. The environment's value is not taken.
void definereportmacro();

/// While it lives, $(MK392_DEPFILE) is `name` (nothing changes when it is
/// empty, or when the command line defined the macro).
class reportmacro {
 public:
  explicit reportmacro(const std::string& name);
  ~reportmacro();
  reportmacro(const reportmacro&) = delete;
  reportmacro& operator=(const reportmacro&) = delete;

 private:
  macro* m = nullptr;
  bool hadvalue = false;
  std::string held;
};

#endif
