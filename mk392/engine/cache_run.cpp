// The result cache of a run: its configuration, the keys, the lookup and
// the storing of a target's result.
#include "cache_run.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "buildstatus.h"
#include "cache_http.h"
#include "cache_key.h"
#include "enginerun.h"
#include "records.h"
#include "macros.h"
#include "messages.h"
#include "host.h"
#include "host_store.h"
#include "keepstate_report.h"
#include "reportname.h"
#include "sequence.h"
#include "state.h"

namespace {

/// A companion of MK392_CACHE: the macro's value (expanded), which is the
/// environment variable's unless a makefile or the command line set it.
std::string setting(readrun& run, const char* suffix) {
  // Joins the suffix to MK392_CACHE, so "_SIZE" asks for MK392_CACHE_SIZE and an empty suffix for
  // the macro that names the store.
  const std::string name = std::string(cachevariable) + suffix;
  std::string value;
  // A macro that is not defined gives the empty string, which startcaching takes as not given. A
  // defined one is expanded, so its value may refer to other macros.
  if (!macrovalue(run, name, value)) return std::string();
  return expand(run, macroref(name, ')'));
}

/// A setting taken from the environment alone: credentials do not belong in
/// a makefile.
std::string environmentonly(const char* suffix) {
  std::string value;
  host::getenv(std::string(cachevariable) + suffix, value);
  return value;
}

void say(buildstatus& to, const std::string& text) { warning(to, "result cache: " + text); }

/// Where the warnings of the cache `c` go.
buildstatus& statusof(const resultcache& c) { return c.status != nullptr ? *c.status : nostatus(); }

bool usable(resultcache& c, const cachestatus& st);

/// What the thread of stores met since the last look.
void sayproblems(resultcache& c) {
  if (cachewriter* w = c.writing())
    for (const cachestatus& st : w->problems()) usable(c, st);
}

/// Whether a store's answer can be used; a failure is said once, a
/// refused entry each time.
bool usable(resultcache& c, const cachestatus& st) {
  switch (st.what) {
    case cachestatus::found:
      return true;
    case cachestatus::missing:
      return false;
    case cachestatus::refused:
      // `warned` is left alone here, so a refused entry neither silences a later failure nor is
      // silenced by an earlier one.
      ++c.counts.refused;
      say(statusof(c), st.text + "; not used");
      return false;
    case cachestatus::failed:
      /// What the thread of stores found of the server holds for the
      /// lookups too.
      if (st.down) c.store->giveup();
      if (!c.warned) say(statusof(c), st.text + (st.down ? "; the build goes on without it" : "; nothing more is stored"));
      c.warned = true;
      return false;
  }
  return false;
}

// The working directory with a '/' at its end: "/home/a/clone" becomes "/home/a/clone/", while "/"
// stays as it is. The '/' matters to treename, whose prefix comparison would otherwise take
// "/home/a/clonex/b.h" as inside.
std::string rootdir() {
  std::string dir = host::getcwd();
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

/// A name for the key: inside the directory relative to it, else as given.
std::string keyname(const std::string& root, const std::string& name) {
  // With the root "/home/a/clone/", "/home/a/clone/inc/b.h" becomes "inc/b.h", while
  // "/usr/include/stdio.h" and "../other/x.h" are returned unchanged.
  std::string inside;
  return treename(root, name, inside) ? inside : name;
}

/// The first word of a command line: the program it starts.
std::string programword(const std::string& line) {
  const std::size_t start = line.find_first_not_of(" \t");
  // A line of blanks and tabs alone starts no program. The empty word it gives is not compared
  // with the make program in cachelookup.
  if (start == std::string::npos) return std::string();
  const std::size_t end = line.find_first_of(" \t", start);
  return line.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

/// The commands' report as the variant and the result keep it, for the
/// state's record of a target that came from the cache.
std::string reporttext(const std::string& target, const cachevariant& v, const actionresult& r) {
  // For led.obj made from led.c, with x.h looked for in vain and led.lst written as well, the text
  // is "led.obj: led.c", ".ABSENT: x.h" and ".OUTPUT: led.lst", a line each, given names that
  // reportname leaves unchanged. Programs and variables of the variant are not part of it.
  std::string reads = reportname(target) + ':';
  std::string absent = ".ABSENT:";
  for (const cachevariant::input& i : v.inputs) {
    if (i.what == cachevariant::read) reads += ' ' + reportname(i.name);
    if (i.what == cachevariant::absent) absent += ' ' + reportname(i.name);
  }
  std::string outputs = ".OUTPUT:";
  bool anyoutput = false;
  for (const cachedfile& f : r.files) {
    // The target already heads the first line, so it is not listed again as an extra output.
    if (f.path == target) continue;
    outputs += ' ' + reportname(f.path);
    anyoutput = true;
  }
  std::string text = reads + '\n';
  // 8 is the length of ".ABSENT:", so the line is written only when a name was added to it.
  if (absent.size() > 8) text += absent + '\n';
  if (anyoutput) text += outputs + '\n';
  return text;
}

/// Whether what `v` was made from is what is there now.
bool matches(resultcache& c, const cachevariant& v) {
  // All inputs must agree, and the first that differs ends the comparison. A variant without
  // inputs matches at once, since the first key has already fixed the command lines and the
  // declared dependencies.
  for (const cachevariant::input& i : v.inputs) {
    switch (i.what) {
      case cachevariant::read:
        // A file that is gone now hashes as "-", which differs from the digest recorded when it
        // was read.
        if (c.hashof(i.name) != i.hash) return false;
        break;
      case cachevariant::program: {
        // The word is looked up again with the present PATH and the content found is compared, not
        // the place. A program that was not found then ("-") matches only if it is still not
        // found.
        const std::string& file = c.programfile(i.name);
        if ((file.empty() ? std::string("-") : c.hashof(file)) != i.hash) return false;
        break;
      }
      case cachevariant::absent:
        if (host::exists(i.name)) return false;
        break;
      case cachevariant::env: {
        std::string value;
        // An unset variable is held as "-", which no hexadecimal digest can equal, so setting or
        // unsetting one makes the variant differ.
        const std::string now = host::getenv(i.name, value) ? sha256hex(value) : "-";
        if (now != i.hash) return false;
        break;
      }
    }
  }
  return true;
}

/// Makes the directories above `name` that are missing.
void makeparents(const std::string& name) {
  const std::size_t slash = name.rfind('/');
  // A plain name lies in the working directory and "/x" in the root, so neither has a parent to
  // make. This also ends the recursion.
  if (slash == std::string::npos || slash == 0) return;
  const std::string dir = name.substr(0, slash);
  bool made = false;
  int err = 0;
  // The deepest directory is tried first, and only ENOENT leads upwards. For "a/b/c.o" with
  // neither directory there, "a/b" fails, the recursion makes "a", and the last call makes "a/b".
  // Nothing is returned: a directory that is still missing shows as a write error in restore.
  if (host::makedirectory(dir, 0777, made, err) || err != ENOENT) return;
  makeparents(dir);
  host::makedirectory(dir, 0777, made, err);
}

/// Puts the file `f` of a result in place, with the current time.
bool restore(resultcache& c, const cachedfile& f) {
  std::string data;
  if (!usable(c, c.store->get(cachearea::cas, f.hash, data))) return false;
  // The length recorded in the result must agree with the bytes received before anything on disk
  // is touched.
  if (data.size() != f.size) return false;
  makeparents(f.path);
  const std::size_t slash = f.path.rfind('/');
  // The temporary file stands beside the final one, which keeps both in one directory, and the
  // process id and counter keep names apart. For "obj/led.obj", process 812 and the third restore,
  // it is "obj/.mk392cache.812.3"; a name without '/' gets no directory part.
  const std::string temp = f.path.substr(0, slash == std::string::npos ? 0 : slash + 1) +
                           ".mk392cache." + std::to_string(host::processid()) + '.' +
                           std::to_string(++c.restored);
  int err = 0;
  if (!host::writereplace(temp, f.path, data, err, f.executable ? 0777 : 0666, true)) {
    say(statusof(c), f.path + ": " + host::errortext(err));
    return false;
  }
  // The new file could have the size and time of the one it replaced, and hashof would then answer
  // with the old hash.
  c.forget(f.path);
  c.counts.restoredbytes += data.size();
  return true;
}

}  // namespace

resultcache::resultcache(const cacheconfig& config, std::unique_ptr<cachestore> s)
    : store(std::move(s)), config(config), owner(host::processid()) {}

// After a fork only the forking thread exists in the child, so a copy that destroyed the writer
// would wait for a thread it does not have. Releasing the pointers gives them up without running
// their destructors.
resultcache::~resultcache() {
  /// A copy leaves the original's thread and connection alone.
  if (owner != host::processid()) {
    (void)stores.release();
    (void)store.release();
  }
}

// Called before the store is used by a lookup, a store or the close. In the owning process it only
// tells whether there is a store; the first call after a fork replaces the inherited one.
bool resultcache::inthisprocess() {
  if (owner == host::processid()) return store != nullptr;
  /// The original's connection and thread are not this process's to use
  /// or end.
  (void)store.release();
  (void)stores.release();
  // Recording the new owner makes later calls return early and lets the destructor free the store
  // opened here. `copy` keeps writer() from starting a thread in this process.
  owner = host::processid();
  copy = true;
  cachestatus st;
  store = opencachestore(config, st);
  return store != nullptr;
}

// Started on first use, so a run that stores nothing has no thread. The thread gets a second store
// opened from the same configuration, which keeps its connection apart from that of the lookups.
// When that store cannot be opened the answer is null.
cachewriter* resultcache::writer() {
  if (stores == nullptr && !copy && store->writes()) {
    cachestatus st;
    std::unique_ptr<cachestore> out = opencachestore(config, st);
    if (out == nullptr) return nullptr;
    stores = std::make_unique<cachewriter>(std::move(out));
  }
  return stores.get();
}

void resultcache::close() {
  if (!inthisprocess()) return;
  // finish() comes first because it joins the thread: only then are the last problems known and
  // may the thread's counters be read without a lock. The reset keeps a second close from adding
  // them again.
  if (stores != nullptr) {
    stores->finish();
    for (const cachestatus& st : stores->problems()) usable(*this, st);
    counts.stored += stores->stored;
    counts.storedbytes += stores->storedbytes;
    stores.reset();
  }
  store->close();
}

// The reference returned points into `hashes`, or to the fixed "-". It holds until the entry is
// erased or hashed anew, so a caller that needs the value for longer must copy it.
const std::string& resultcache::hashof(const std::string& name) {
  static const std::string none = "-";
  host::entrystatus st;
  // A directory or another entry that is not a regular file counts as unreadable, and what was
  // remembered under the name is dropped.
  if (!host::filestatus(name, st) || !st.regular) {
    hashes.erase(name);
    return none;
  }
  known& k = hashes[name];
  // An empty hash marks an entry that was just created, whose size and time mean nothing yet.
  if (!k.hash.empty() && k.size == st.size && k.mtimens == st.mtimens) return k.hash;
  std::uint64_t size = 0;
  int err = 0;
  if (!sha256file(name, k.hash, size, err)) {
    hashes.erase(name);
    return none;
  }
  // These were taken before the content was read, so a change of size or time during the hashing
  // shows up as a difference at the next call and the file is hashed again.
  k.size = st.size;
  k.mtimens = st.mtimens;
  return k.hash;
}

const std::string& resultcache::programfile(const std::string& word) {
  std::string path;
  host::getenv("PATH", path);
  // Any change of PATH may change every answer, so all are dropped together. References returned
  // earlier end with them.
  if (path != programpath) {
    programs.clear();
    programpath = path;
  }
  // A word that is not found is remembered too, as an empty name, and is not searched for again
  // under the same PATH.
  auto [it, added] = programs.try_emplace(word);
  if (added) it->second = host::programfile(word);
  return it->second;
}

bool treename(const std::string& root, const std::string& name, std::string& inside) {
  std::string rest;
  if (!name.empty() && name[0] == '/') {
    // `root` ends in '/', so the directory's own name without it does not match here and counts as
    // outside.
    if (name.compare(0, root.size(), root) != 0) return false;
    rest = name.substr(root.size());
  } else {
    rest = name;
  }
  std::vector<std::string> parts;
  std::size_t i = 0;
  while (i <= rest.size()) {
    std::size_t end = rest.find('/', i);
    if (end == std::string::npos) end = rest.size();
    const std::string part = rest.substr(i, end - i);
    // ".." takes back the part before it; with none left the name climbs out. "obj/../led.obj"
    // gives "led.obj", but "obj/../../x.h" fails at its second "..". This works on the text alone:
    // the file system is not asked, so symbolic links are not followed.
    if (part == "..") {
      if (parts.empty()) return false;
      parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    i = end + 1;
  }
  // Nothing left means the directory itself, as with ".", which is not a name inside it. `inside`
  // is written only from here on, so a false answer leaves it as it was.
  if (parts.empty()) return false;
  inside.clear();
  for (const std::string& p : parts) {
    if (!inside.empty()) inside += '/';
    inside += p;
  }
  return true;
}

std::string lineintree(const std::string& line, const std::string& root) {
  // With "/" as the root, every absolute name would contain it, so such lines stay unchanged.
  if (root.empty() || root == "/") return line;
  auto namechar = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           c == '_' || c == '.' || c == '-' || c == '/';
  };
  std::string out;
  std::size_t i = 0;
  for (;;) {
    const std::size_t at = line.find(root, i);
    if (at == std::string::npos) break;
    const std::size_t after = at + root.size();
    /// Not the end of a longer name: no '/' in the word before it (an
    /// option's letters, "-I", may be).
    std::size_t back = at;
    while (back > 0 && namechar(line[back - 1]) && line[back - 1] != '/') --back;
    // In "-I/home/a/clone/inc" the walk back passes "I" and "-" and stops at the blank, so the
    // name starts here. In "/x/home/a/clone/z" it passes "x" and stops at a '/', so the match is
    // the middle of another name.
    const bool starts = back == 0 || line[back - 1] != '/';
    // "/home/a/clone/inc" and a closing quote end the name properly, while the "x" of
    // "/home/a/clonex" continues it.
    const bool ends = after == line.size() || line[after] == '/' || !namechar(line[after]);
    out.append(line, i, at - i);
    out += starts && ends ? std::string(".") : root;
    i = after;
  }
  out.append(line, i, std::string::npos);
  return out;
}

void startcaching(enginerun& run, bool readonly) {
  if (run.keep == nullptr) return;
  // A nested run shares the nearest enclosing cache, and so also its counts and its single warning
  // about a failure.
  for (const enginerun* outer = run.parentrun(); outer != nullptr; outer = outer->parentrun()) {
    if (outer->cache != nullptr) {
      run.cache = outer->cache;
      return;
    }
  }
  cacheconfig config;
  config.where = setting(run, "");
  if (config.where.empty()) return;
  const std::string write = setting(run, "_WRITE");
  if (write == "yes" || write == "1" || write == "on") config.write = cacheconfig::writing::yes;
  if (write == "no" || write == "0" || write == "off") config.write = cacheconfig::writing::no;
  // Comes after the macro has been read, so a read-only run overrides even MK392_CACHE_WRITE=yes.
  if (readonly) config.write = cacheconfig::writing::no;
  if (const std::string size = setting(run, "_SIZE"); !size.empty() && !parsecachesize(size, config.limit))
    say(*run.status, std::string(cachevariable) + "_SIZE: not a size: " + size);
  config.header = environmentonly("_HEADER");
  config.netrc = setting(run, "_NETRC");
  if (const std::string t = setting(run, "_TIMEOUT"); !t.empty()) {
    char* end = nullptr;
    const double seconds = std::strtod(t.c_str(), &end);
    // The whole text must be a positive number: "2.5" gives 2500 milliseconds, while "10s" stops
    // at the "s" and is reported, leaving the default in place.
    if (end != t.c_str() && *end == '\0' && seconds > 0)
      config.timeoutms = static_cast<long>(seconds * 1000);
    else
      say(*run.status, std::string(cachevariable) + "_TIMEOUT: not a number of seconds: " + t);
  }
  cachestatus st;
  std::unique_ptr<cachestore> store = opencachestore(config, st);
  if (store == nullptr) {
    /// The text never holds a user or password of a URL.
    say(*run.status, urlwithoutcredentials(config.where) + ": " + st.text + "; the build goes on without it");
    return;
  }
  run.cache = std::make_shared<resultcache>(config, std::move(store));
  run.cache->status = run.status;
}

void closecaching(enginerun& run) {
  if (run.cache == nullptr) return;
  // A run that shares its parent's cache must leave it open, because the parent may still look up
  // and store.
  if (run.parentrun() != nullptr && run.parentrun()->cache == run.cache) return;
  resultcache& c = *run.cache;
  // Closing before the counts are printed lets the thread's stores be included in them.
  c.close();
  if (run.cachestats) {
    const cachecounts& n = c.counts;
    std::fflush(stdout);
    run.status->sayline("result cache " + std::string(c.store->where().c_str()) + ": " +
                        std::to_string(n.hits) + " hits, " + std::to_string(n.misses) + " misses, " +
                        std::to_string(n.stored) + " stored, " + std::to_string(n.notcached) +
                        " not cached, " + std::to_string(n.refused) + " refused; " +
                        std::to_string(n.restoredbytes) + " bytes restored, " +
                        std::to_string(n.storedbytes) + " bytes stored");
    std::fflush(stdout);
  }
  run.cache.reset();
}

cacheanswer cachelookup(enginerun& run, const walkframe& f, const std::vector<command*>& cmds, commandsof how,
                        bool dryrun, cacheprobe& probe, commandreports& restored) {
  // The probe starts out unusable, so an early return makes a later cachestoreresult do nothing
  // for this target.
  probe = cacheprobe{};
  resultcache* c = run.cache.get();
  if (c == nullptr || how == commandsof::fallback || cmds.empty() || !c->inthisprocess())
    return cacheanswer::none;
  sayproblems(*c);
  const std::string root = rootdir();
  const std::string rootname = root.substr(0, root.size() - 1);
  // Counts the target as not cached and, with debugging on, says why. `probe.usable` is still
  // false wherever this is called.
  auto never = [&](const char* why) {
    ++c->counts.notcached;
    if (run.opts.debug >= 1) {
      run.status->sayline(std::string(f.name.c_str()) + ": not cached (" + why + ")");
    }
    return cacheanswer::none;
  };
  if (!treename(root, f.name, probe.target)) return never("outside the directory");

  cachekey key;
  key.add("mk392 result", "1");
  key.add("target", probe.target);
  for (const command* cmd : cmds) {
    const std::string line = expand(run, cmd->text);
    const std::string word = programword(line);
    if (!word.empty() && word == run.opts.makeprog) return never("a nested make");
    // The flags go in a fixed order, so a silent line run through the shell reads "@+ cc392 -c
    // ./led.c" however its prefixes were written.
    std::string flags;
    if (cmd->noecho) flags += '@';
    if (cmd->noerror) flags += '-';
    if (cmd->useshell) flags += '+';
    key.add("line", flags + ' ' + lineintree(line, rootname));
    const std::string& program = c->programfile(word);
    // A program inside the directory is entered by its relative name and its hash, one that is not
    // found as its word and "-". Replacing a compiler in place therefore changes the key.
    key.add("program", program.empty() ? word + " -" : keyname(root, program) + ' ' + c->hashof(program));
  }
  auto dependency = [&](const std::string& name) {
    key.add("dependency", keyname(root, name) + ' ' + c->hashof(name));
  };
  // The source of a suffix rule is not among the declared dependencies and has to be added by
  // itself.
  if (how == commandsof::suffix) dependency(f.src());
  if (f.r != nullptr)
    for (const target* d : f.r->deps) dependency(d->name);
  probe.key = key.hash();
  // Set before the store is asked, so that a miss from here on can still be stored under this key.
  probe.usable = true;
  if (run.opts.debug >= 3) {
    run.status->say(std::string(f.name.c_str()) + ": cache key " + probe.key.c_str() + " of\n" +
                    key.fields().c_str());
  }

  // Counted as a miss in advance, so the returns below need no count of their own; a hit takes it
  // back at the end.
  ++c->counts.misses;
  std::string data;
  actionresult manifestentry;
  // The manifest travels in the `stdoutraw` of an action result, where storetask puts it. An entry
  // that cannot be decoded is a miss.
  if (!usable(*c, c->store->get(cachearea::ac, probe.key, data)) ||
      !decoderesult(data, manifestentry) || !decodemanifest(manifestentry.stdoutraw, probe.manifest))
    return cacheanswer::miss;
  const cachevariant* chosen = nullptr;
  // The first variant that matches is taken, and the rest are not compared.
  for (const cachevariant& v : probe.manifest.variants) {
    if (matches(*c, v)) {
      chosen = &v;
      break;
    }
  }
  if (chosen == nullptr) return cacheanswer::miss;
  actionresult result;
  if (!usable(*c, c->store->get(cachearea::ac, chosen->key, data)) || !decoderesult(data, result) ||
      result.exitcode != 0)
    return cacheanswer::miss;
  /// Only files of the directory are put in place.
  for (const cachedfile& file : result.files) {
    std::string inside;
    // The path must also be in its reduced form: "./led.obj" reduces to "led.obj" and is turned
    // down. All paths are checked before the first file is written.
    if (!treename(root, file.path, inside) || inside != file.path) return cacheanswer::miss;
  }
  if (!dryrun) {
    // A file that cannot be restored turns the answer into a miss, though files restored before it
    // stay in place.
    for (const cachedfile& file : result.files)
      if (!restore(*c, file)) return cacheanswer::miss;
    restored.files.parse(reporttext(probe.target, *chosen, result));
  }
  --c->counts.misses;
  ++c->counts.hits;
  if (run.opts.debug >= 1 || dryrun) {
    run.status->sayline(std::string(f.name.c_str()) + ": from the cache");
  }
  return cacheanswer::hit;
}

void cachestoreresult(enginerun& run, const cacheprobe& probe, const commandreports& reports) {
  resultcache* c = run.cache.get();
  if (c == nullptr || !probe.usable || !c->inthisprocess()) return;
  // Without a complete report the variant would lack inputs, and could then match when one of them
  // has changed.
  if (reports.lost) {
    ++c->counts.notcached;
    return;
  }
  if (!c->store->writes()) return;
  const std::string root = rootdir();
  /// The files made: the target's own and those reported written.
  std::vector<std::string> made{probe.target};
  cachetask task;
  task.key = probe.key;
  task.manifest = probe.manifest;
  cachevariant& variant = task.variant;
  for (const reportedfile& r : reports.files.entries()) {
    if (r.name.find('\n') != std::string::npos) return;
    switch (r.kind) {
      case reportkind::output: {
        std::string inside;
        if (!treename(root, r.name, inside)) {
          ++c->counts.notcached;
          if (run.opts.debug >= 1) {
            run.status->sayline(std::string(probe.target.c_str()) + ": not cached (" +
                                r.name.c_str() + " is outside the directory)");
          }
          return;
        }
        // The target heads the list already; a report of it as an output must not store it twice.
        if (inside != probe.target) made.push_back(inside);
        break;
      }
      case reportkind::read: {
        const std::string& hash = c->hashof(r.name);
        // A file the commands read and then removed hashes as "-" and is recorded as absent, so
        // the variant matches while nothing is there.
        variant.inputs.push_back({hash == "-" ? cachevariant::absent : cachevariant::read, hash,
                                  keyname(root, r.name)});
        break;
      }
      case reportkind::absent:
        variant.inputs.push_back({cachevariant::absent, "-", keyname(root, r.name)});
        break;
    }
  }
  /// The programs that ran and the environment variables that decide what
  /// they make.
  for (const std::string& p : reports.files.programs()) {
    const std::string& file = c->programfile(p);
    // The word is kept, not the file it was found as, because matches looks it up again in the
    // PATH of that time.
    variant.inputs.push_back({cachevariant::program, file.empty() ? "-" : c->hashof(file), p});
  }
  for (const std::string& v : reports.files.variables()) {
    std::string value;
    variant.inputs.push_back(
        {cachevariant::env, host::getenv(v, value) ? sha256hex(value) : "-", v});
  }
  /// The bytes are read now, before a later command may change a file;
  /// the thread of stores hashes and stores them.
  for (const std::string& name : made) {
    host::entrystatus st;
    std::string data;
    int err = 0;
    // One file that is missing, unreadable or not regular drops the whole result. Commands that
    // make no file of the target's name end here.
    if (!host::filestatus(name, st) || !st.regular || !host::readfile(name, data, err)) return;
    // The empty hash and the zero size are filled in by storetask. `files` and `contents` must
    // grow together, as it pairs them by index.
    task.files.push_back({name, std::string(), 0, st.runnable});
    task.contents.push_back(std::move(data));
  }
  sayproblems(*c);
  if (cachewriter* w = c->writer()) {
    // The count for this task is added in close(), once the thread has ended.
    w->add(std::move(task));
  } else if (c->copy) {
    std::uint64_t bytes = 0;
    // A copy stores at once through the store it opened in inthisprocess, and counts the result
    // here.
    if (usable(*c, storetask(*c->store, task, bytes))) ++c->counts.stored;
    c->counts.storedbytes += bytes;
  }
}
