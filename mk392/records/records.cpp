// Target, rule, command and macro records.
//
// The records form newest-first lists as the rest of the program expects;
// the name indexes in the run state always point at the newest record of
// a name, so every lookup answers what a walk from the list head would,
// in constant time.
#include "records.h"

#include "state.h"

target* findtarget(makerun& run, const std::string& name) { return run.records.targetindex.find(name); }

target* addtarget(makerun& run, std::string_view name) {
  const std::size_t hash = namehash(name);
  if (target* t = run.records.targetindex.find(name, hash)) return t;
  target* t = run.records.targets.make();
  t->name = name;
  t->time = NOTIME;
  t->next = run.records.targetlist;
  run.records.targetlist = t;
  run.records.targetindex.insert(t, hash);
  return t;
}

rule* findrule(makerun& run, const std::string& name) {
  const target* t = run.records.targetindex.find(name);
  return t != nullptr ? t->r : nullptr;
}

rule* addrule(makerun& run, const std::string& name) {
  target* t = addtarget(run, name);
  if (t->r != nullptr) return t->r;
  rule* r = run.records.rules.make();
  r->targ = t;
  t->r = r;
  r->next = run.records.rulelist;
  run.records.rulelist = r;
  run.records.rulestamp = newstamp();
  return r;
}

command* addcommand(makerun& run, const std::string& line) {
  command* c = run.records.commands.make();
  std::string::size_type i = 0;
  while (i < line.size() && iswhite(static_cast<unsigned char>(line[i]))) ++i;
  for (; i < line.size(); ++i) {
    if (line[i] == '+') {
      c->useshell = true;
    } else if (line[i] == '-') {
      c->noerror = true;
    } else if (line[i] == '@') {
      c->noecho = true;
    } else {
      break;
    }
  }
  c->text = line.substr(i);
  c->next = run.records.commandlist;
  run.records.commandlist = c;
  return c;
}

/// Puts a new macro record at the head of the list and makes it the one
/// the index finds for its name.
static void pushmacro(makerun& run, macro* m) {
  programstate& shared = run.shared;
  m->next = shared.macrolist;
  shared.macrolist = m;
  shared.macroindex[m->name] = m;
}

macro* shadowmacro(makerun& run, macro* m, const std::string* value) {
  macro* s = new macro;
  s->name = m->name;
  s->fixed = m->fixed;
  s->busy = 0;
  s->hasvalue = value != nullptr;
  if (value != nullptr) s->value = *value;
  s->level = run.level;
  s->shadowed = m;
  pushmacro(run, s);
  return s;
}

/// Exposed for the macro store (macros.cpp): a record made on the
/// first lookup of a name.
macro* newmacro(makerun& run, const std::string& name, bool fixed) {
  macro* m = new macro;
  m->name = name;
  m->fixed = fixed;
  m->level = run.level;
  pushmacro(run, m);
  return m;
}
