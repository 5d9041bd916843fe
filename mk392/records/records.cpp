// Target, rule, command and macro records.
//
// The records form newest-first lists as the rest of the program expects;
// the name indexes in the run state always point at the newest record of
// a name, so every lookup answers what a walk from the list head would,
// in constant time.
#include "records.h"

#include "state.h"

target* findtarget(const std::string& name) { return mk->records.targetindex.find(name); }

target* addtarget(std::string_view name) {
  const std::size_t hash = namehash(name);
  if (target* t = mk->records.targetindex.find(name, hash)) return t;
  target* t = new target;
  t->name = name;
  t->time = NOTIME;
  t->next = mk->records.targetlist;
  mk->records.targetlist = t;
  mk->records.targetindex.insert(t, hash);
  return t;
}

rule* findrule(const std::string& name) {
  const target* t = mk->records.targetindex.find(name);
  return t != nullptr ? t->r : nullptr;
}

rule* addrule(const std::string& name) {
  target* t = addtarget(name);
  if (t->r != nullptr) return t->r;
  rule* r = new rule;
  r->targ = t;
  t->r = r;
  r->next = mk->records.rulelist;
  mk->records.rulelist = r;
  mk->records.rulestamp = newstamp();
  return r;
}

command* addcommand(const std::string& line) {
  command* c = new command;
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
  c->next = mk->records.commandlist;
  mk->records.commandlist = c;
  return c;
}

/// Puts a new macro record at the head of the list and makes it the one
/// the index finds for its name.
static void pushmacro(macro* m) {
  programstate& shared = mk->shared;
  m->next = shared.macrolist;
  shared.macrolist = m;
  shared.macroindex[m->name] = m;
}

macro* shadowmacro(macro* m, const std::string* value) {
  macro* s = new macro;
  s->name = m->name;
  s->fixed = m->fixed;
  s->busy = 0;
  s->hasvalue = value != nullptr;
  if (value != nullptr) s->value = *value;
  s->level = mk->level;
  s->shadowed = m;
  pushmacro(s);
  return s;
}

/// Exposed for the macro store (macros.cpp): a record made on the
/// first lookup of a name.
macro* newmacro(const std::string& name, bool fixed) {
  macro* m = new macro;
  m->name = name;
  m->fixed = fixed;
  m->level = mk->level;
  pushmacro(m);
  return m;
}
