// The macro store and the expander.
#include <cstring>

#include "macros.h"
#include "records.h"
#include "functions.h"
#include "messages.h"
#include "locals.h"
#include "readrun.h"

macro* lookupmacro(readrun& run, const std::string& name, bool fixed) {
  auto it = run.shared.macroindex.find(name);
  if (it != run.shared.macroindex.end()) {
    macro* m = it->second;
    if (m->busy != 0) fatalerror(run, 1, "Loop detected while expanding " + name);
    return m;
  }
  macro* m = newmacro(run, name, fixed);
  // A name with '=' can never be a variable; asking for it would match a
  // variable whose value happens to start with the rest of the name.
  std::string value;
  if (name.find('=') == std::string::npos && host::getenv(name, value)) {
    m->hasvalue = true;
    m->value = std::move(value);
    if (run.opts.envfirst) m->fixed = true;
  }
  return m;
}

/// The record a definition of m's name writes into, or nullptr when a
/// fixed record refuses a definition that is not. A nested run defines
/// into a shadow, so the outer value comes back when the nested records
/// are freed; with `keep` the shadow starts with the outer value.
static macro* definedrecord(readrun& run, macro* m, bool fixed, bool keep) {
  if (m->fixed && !fixed) return nullptr;
  tablelocal(run, m->name);
  if (m->level < run.level) m = shadowmacro(run, m, keep && m->hasvalue ? &m->value : nullptr);
  m->hasvalue = true;
  m->fixed = fixed;
  return m;
}

void setmacro(readrun& run, const std::string& name, const std::string& value, bool fixed) {
  if (macro* m = definedrecord(run, lookupmacro(run, name, fixed), fixed, false)) m->value = value;
}

/// The old value, one blank and `value`; without an old value, `value`.
/// The value grows in place, so a macro built up by many appends costs
/// what its text costs, not what each append would cost to copy it whole.
static void appendmacro(readrun& run, const std::string& name, const std::string& value, bool fixed) {
  macro* m = lookupmacro(run, name, fixed);
  if (!m->hasvalue) {
    setmacro(run, name, value, fixed);
    return;
  }
  if ((m = definedrecord(run, m, fixed, true)) == nullptr) return;
  m->value += ' ';
  m->value += value;
}

int definemacro(readrun& run, const std::string& line, bool fixed) {
  std::string::size_type eq = line.find('=');
  if (eq == std::string::npos) return 0;
  std::string::size_type nameend = 0;
  while (nameend < eq && !iswhite(static_cast<unsigned char>(line[nameend]))) {
    ++nameend;
  }
  std::string::size_type v = eq + 1;
  while (v < line.size() && iswhite(static_cast<unsigned char>(line[v]))) ++v;
  if (eq == 0 || line.compare(0, 2, "+=") == 0) {
    fatalerror(run, 1, "Badly formed macro");
  }
  bool append = line[eq - 1] == '+';
  if (append && nameend == eq) --nameend;
  std::string name = expand(run, line.substr(0, nameend));
  if (name.empty()) fatalerror(run, 1, "Badly formed macro");
  std::string value = expand(run, line.substr(v), &name);
  if (append) {
    appendmacro(run, name, value, fixed);
  } else {
    setmacro(run, name, value, fixed);
  }
  return 1;
}

std::string macroref(const std::string& name, char closer) {
  if (closer == ')') return "$(" + name + ")";
  if (closer == '}') return "${" + name + "}";
  return "$" + name;
}

/// Raises a macro's busy count for as long as its value is expanded; the
/// count comes down again also when the expansion ends the run.
namespace {
struct busyguard {
  macro* m;
  explicit busyguard(macro* mm) : m(mm) { ++m->busy; }
  ~busyguard() { --m->busy; }
  busyguard(const busyguard&) = delete;
  busyguard& operator=(const busyguard&) = delete;
};

/// How much of a text a message about its nesting shows. A reference
/// itself may be of any length.
constexpr std::string::size_type shownlength = 96;
/// Brackets nest this deep at most: deeper, a value is taken to refer to
/// itself without end.
constexpr int maxnesting = 32;

/// Values that refer to values that refer to values... expand recursively;
/// a chain deeper than this ends the run before the stack runs out.
constexpr int maxexpanddepth = 2000;

struct depthguard {
  int& depth;
  explicit depthguard(readrun& run) : depth(run.expanddepth) { ++depth; }
  ~depthguard() { --depth; }
  depthguard(const depthguard&) = delete;
  depthguard& operator=(const depthguard&) = delete;
};
}  // namespace

static void expandinto(readrun& run, std::string& out, const std::string& text, const std::string* self);

/// The value of the local macro `s` that scope `l` holds, which refers
/// to other macros or is being expanded already, appended to out.
static void substitutelocalvalue(readrun& run, std::string& out, localscope& l, localslot s,
                                 const std::string* self) {
  if (l.busy[s] != 0) fatalerror(run, 1, "Loop detected while expanding " + std::string(localnames[s]));
  ++l.busy[s];
  struct down {
    int& busy;
    ~down() { --busy; }
  } guard{l.busy[s]};
  expandinto(run, out, l.valueof(s), self);
}

/// A reference to a target's local macro that its scope gives a value:
/// that value appended to out, true; false for any other reference. A
/// plain value (the common one: a file's name) is appended here; one that
/// refers to macros, and every error, is left to substitutelocalvalue.
static inline bool substitutelocal(readrun& run, std::string& out, std::string_view name,
                                   const std::string* self) {
  const localslot s = localof(name);
  if (s == localslots) return false;
  localscope* l = run.localsnow->holder(s);
  if (l == nullptr) return false;
  if (l->busy[s] == 0) {
    const std::string& v = l->valueof(s);
    if (v.size() < 2 || std::memchr(v.data(), '$', v.size()) == nullptr) {
      out.append(v.data(), v.size());
      return true;
    }
  }
  substitutelocalvalue(run, out, *l, s, self);
  return true;
}

static void substitute(readrun& run, std::string& out, const std::string& name, char closer,
                       const std::string* self) {
  if (self != nullptr && name == *self) {
    out += macroref(name, closer);
    return;
  }
  /// A target's local macros stand in front of the table.
  if (substitutelocal(run, out, name, self)) return;
  macro* m = lookupmacro(run, name, 0);
  if (!m->hasvalue) return;
  if (m->value.size() >= 2 && m->value.find('$') != std::string::npos) {
    busyguard guard(m);
    expandinto(run, out, m->value, self);
    return;
  }
  out += m->value;
}

std::string expand(readrun& run, const std::string& text, const std::string* self) {
  std::string out;
  out.reserve(text.size() + 1);
  expandinto(run, out, text, self);
  return out;
}

void expandappend(readrun& run, std::string& out, const std::string& text) { expandinto(run, out, text, nullptr); }

/// The expansion of text appended to out: a value that refers to values
/// is written where it ends up, not copied through a string of its own.
static void expandinto(readrun& run, std::string& out, const std::string& text, const std::string* self) {
  depthguard depth(run);
  if (depth.depth > maxexpanddepth) {
    fatalerror(run, 1, "Macro/function nesting too deep: " + text.substr(0, shownlength));
  }
  const std::string::size_type start = out.size();
  const std::string::size_type n = text.size();
  std::string::size_type i = 0;
  while (i < n) {
    // Plain text up to the next reference goes out in one piece.
    std::string::size_type dollar = text.find('$', i);
    if (dollar == std::string::npos) {
      out.append(text.data() + i, n - i);
      break;
    }
    out.append(text.data() + i, dollar - i);
    i = dollar + 1;
    if (i >= n) fatalerror(run, 1, "syntax error, incomplete macro.");
    char c = text[i];
    if (c != '(' && c != '{') {
      /// $@ and the others of one letter, the most frequent references of
      /// a command, need no name made.
      if (self != nullptr || !substitutelocal(run, out, std::string_view(&text[i], 1), nullptr))
        substitute(run, out, std::string(1, c), 0, self);
      ++i;
      continue;
    }
    const char closer = c == '(' ? ')' : '}';
    char expected[maxnesting];
    int depth = 0;
    expected[depth++] = closer;
    std::string ref;
    bool closed = false;
    ++i;
    while (i < n) {
      char d = text[i];
      if (d == expected[depth - 1]) {
        ++i;
        if (--depth == 0) {
          closed = true;
          break;
        }
        ref += d;
      } else if (d == '$' && i + 1 < n) {
        char e = text[i + 1];
        ref += d;
        ref += e;
        i += 2;
        if (e == '(' || e == '{') {
          if (depth == maxnesting) {
            fatalerror(run, 1, "Macro/function nesting too deep: " + ref);
          }
          expected[depth++] = e == '(' ? ')' : '}';
        }
      } else {
        ref += d;
        ++i;
      }
    }
    if (!closed) fatalerror(run, 1, "Improper macro.\n" + out.substr(start));

    if (ref.find_first_of(" \t") != std::string::npos) {
      // A built-in function call; a definition keeps it as a call.
      std::string call =
          ref.find('$') != std::string::npos ? expand(run, ref, self) : ref;
      out += self != nullptr ? macroref(call, closer) : callfunction(run, call);
    } else {
      // A computed name ($($(N))) is expanded before it is looked up.
      std::string name =
          ref.find('$') != std::string::npos ? expand(run, ref, self) : ref;
      substitute(run, out, name, closer, self);
    }
  }
}

void exportmacro(readrun& run, const std::string& name) {
  macro* m = lookupmacro(run, name, 0);
  std::string value;
  if (const std::string* local = localvalue(run, name)) {
    value = expand(run, *local);
  } else {
    busyguard guard(m);
    if (m->hasvalue) value = expand(run, m->value);
  }
  host::setenv(name, value);
}

bool macrodefined(readrun& run, const std::string& name) {
  const bool table = lookupmacro(run, name, 0)->hasvalue;
  return localvalue(run, name) != nullptr || table;
}

bool macrovalue(readrun& run, const std::string& name, std::string& value) {
  macro* m = lookupmacro(run, name, 0);
  if (const std::string* local = localvalue(run, name)) {
    value = *local;
    return true;
  }
  if (m == nullptr || !m->hasvalue) return false;
  value = m->value;
  return true;
}
