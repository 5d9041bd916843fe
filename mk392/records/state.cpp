#include "state.h"

#include "id.h"
#include "buildstatus.h"

const idrecord ident = {"70392 program builder", "mk392", "1.0", "1"};

volatile std::sig_atomic_t interrupted = 0;

buildstatus& nostatus() {
  /// It holds nothing, so one serves the whole process.
  static buildstatus none;
  return none;
}

void recordstore::clear() {
  rules.clear();
  targets.clear();
  commands.clear();
  rulelist = nullptr;
  targetlist = nullptr;
  commandlist = nullptr;
  targetindex.clear();
  rulestamp = newstamp();
}

void recordstore::handover(recordstore& keeper) {
  recordstore* moved = &keeper;
  std::swap(moved->targetlist, targetlist);
  std::swap(moved->rulelist, rulelist);
  std::swap(moved->commandlist, commandlist);
  moved->targets.swap(targets);
  moved->rules.swap(rules);
  moved->commands.swap(commands);
  std::swap(moved->targetindex, targetindex);
  rulestamp = newstamp();
}

programstate::~programstate() {
  for (macro* m = macrolist; m != nullptr;) {
    macro* next = m->next;
    delete m;
    m = next;
  }
}

makerun::makerun()
    : ownshared(std::make_unique<programstate>()),
      ownreal(std::make_unique<realdisk>()),
      parent(nullptr),
      level(0),
      shared(*ownshared),
      status(&nostatus()),
      outermacros(nullptr),
      real(*ownreal),
      files(&real.cached) {}

makerun::makerun(makerun& outer)
    : parent(&outer),
      level(outer.level + 1),
      shared(outer.shared),
      suffixrule(outer.suffixrule),
      now(outer.now),
      opts(outer.opts),
      status(outer.status),
      trace(outer.trace),
      outermacros(outer.shared.macrolist),
      real(outer.real),
      files(outer.files) {
  /// Of the outer options, -d, -w and -G are the outer run's own.
  opts.debug = 0;
  opts.tostdout = false;
  opts.hasworkdir = false;
  opts.workdir.clear();
}

void makerun::setdisk(diskinterface* d) {
  /// The files may have changed while another disk was in use.
  real.cached.invalidate();
  files = d != nullptr ? d : &real.cached;
}

makerun::~makerun() {
  records.clear();
  if (level > 0) {
    /// Newest first: each freed record hands its name back to the record
    /// it shadowed (none for a name first seen in this run).
    macro* m = shared.macrolist;
    while (m != nullptr && m != outermacros) {
      macro* next = m->next;
      auto it = shared.macroindex.find(m->name);
      if (it != shared.macroindex.end() && it->second == m) {
        if (m->shadowed != nullptr) {
          it->second = m->shadowed;
        } else {
          shared.macroindex.erase(it);
        }
      }
      delete m;
      m = next;
    }
    shared.macrolist = outermacros;
  }
}
