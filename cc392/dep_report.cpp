#include "dep_report.h"

#include <map>
#include <optional>
#include <unordered_set>

#include "dosname.h"
#include "host.h"
#include "id.h"
#include "includes.h"
#include "driver.h"
#include "messages.h"
#include "process.h"
#include "reportname.h"

namespace {

/// The directories of the compiler's -I options, as it opens them.
std::vector<std::string> include_dirs(const strlist& copts) {
  std::vector<std::string> dirs;
  for (const strnode* n = copts.head; n != nullptr; n = n->next)
    if (n->text.size() > 2 && n->text.compare(0, 2, "-I") == 0)
      dirs.push_back(hostpath(n->text.substr(2)));
  return dirs;
}

/// Records `output`: its inputs with the run's own files replaced by what
/// they stand for, each once, the missing ones left out. `ask`: whether
/// the inputs must still be asked about (the scanner's were read).
void record(dep_report& s, const std::string& output, const std::vector<std::string>& inputs,
            const std::vector<std::string>& absent, bool kept, bool ask) {
  dep_sources from;
  std::unordered_set<std::string> seen, missed;
  auto add = [&](const std::string& name) {
    if (seen.insert(name).second) from.files.push_back(name);
  };
  auto miss = [&](const std::string& name) {
    if (missed.insert(name).second) from.absent.push_back(name);
  };
  for (const std::string& given : inputs) {
    std::string name = hostpath(given);
    auto own = s.own.find(name);
    if (own != s.own.end()) {
      for (const std::string& f : own->second.files) add(f);
      for (const std::string& f : own->second.absent) miss(f);
    } else if (!ask || host::exists(name)) {
      add(name);
    }
  }
  for (const std::string& f : absent) miss(f);
  std::string out = hostpath(output);
  if (kept) {
    s.lines.push_back({out, std::move(from)});
  } else {
    s.own[out] = std::move(from);
  }
}

}  // namespace

void dep_start(dep_report& report, bool runs) {
  report = dep_report{};
  if (runs) report.file = env_get("MK392_DEPFILE");
}

void dep_made(dep_report& report, const std::string& output,
              const std::vector<std::string>& inputs, bool kept) {
  if (report.file) record(report, output, inputs, {}, kept, true);
}

void dep_program(dep_report& s, const std::string& program) {
  if (!s.file) return;
  for (const std::string& p : s.programs)
    if (p == program) return;
  s.programs.push_back(program);
}

void dep_source(dep_report& s, const strlist& copts, const std::string& object,
                const std::string& source, bool kept) {
  if (!s.file) return;
  include_lang lang =
      classify_arg(source) == arg_kind::c_source ? include_lang::c : include_lang::assembler;
  // The scanner reports only files it could read.
  const include_scan scan = include_files(s.includes, hostpath(source), lang, include_dirs(copts));
  record(s, object, scan.files, scan.absent, kept, false);
}

std::string dep_text(const dep_report& report) {
  /// A name with a line end in it cannot be written in a line.
  auto writable = [](const std::string& name) {
    return name.find_first_of("\r\n") == std::string::npos;
  };
  std::string text;
  std::string absent;
  std::unordered_set<std::string> missed;
  for (const dep_made_file& m : report.lines) {
    for (const std::string& f : m.from.absent)
      if (writable(f) && missed.insert(f).second) absent += ' ' + reportname(f);
    if (!writable(m.output)) continue;
    text += reportname(m.output) + ':';
    for (const std::string& f : m.from.files)
      if (writable(f)) text += ' ' + reportname(f);
    text += '\n';
  }
  // The places looked at in vain, for all outputs at once: the program
  // that reads the report keeps them for all it made.
  if (!absent.empty()) text += ".ABSENT:" + absent + '\n';
  // What decides what the phases made besides the files they read.
  std::string programs;
  for (const std::string& p : report.programs)
    if (writable(p)) programs += ' ' + reportname(p);
  if (text.empty() || programs.empty()) return text;
  return text + ".PROGRAM:" + programs + "\n.ENV: CC392OPT CC392BIN\n";
}

void dep_write(const dep_report& s) {
  if (!s.file || s.lines.empty()) return;
  std::string text = dep_text(s);
  bool written = false;
  {
    // Either the whole report is there or, after an interrupt, none.
    interrupt_hold hold;
    if (!interrupt_pending()) {
      int fd = host::openappend(*s.file);
      written = fd >= 0 && host::appendto(fd, text);
      host::closefile(fd);
    }
  }
  interrupt_check();
  if (!written)
    msg_print("%s", std::string(ident.progname) + ": " +
                        msg_format("cannot append to \"%s\" (warning)", *s.file));
}
