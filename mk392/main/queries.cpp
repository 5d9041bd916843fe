// Questions about the makefiles that the outermost run answers instead of
// making its goals: the targets that have rules, the dependency graph, and
// the compile database.
#include <cstdio>
#include <cstring>
#include <optional>

#include "enginerun.h"
#include "buildstatus.h"
#include "state.h"
#include "compdb.h"
#include "dotgraph.h"
#include "host.h"
#include "mainflow.h"
#include "plan.h"
#include "prefetch.h"

namespace {

/// The words of the questions.
struct queryword {
  const char* word;
  query asked;
};
constexpr queryword querywords[] = {
    {"--targets", query::targets}, {"--graph", query::graph}, {"--compdb", query::compdb}};

/// The compile database of `goals`, for the run's directory and the
/// CC392OPT that its commands would see.
void writecompdb(mainrun& run, const std::vector<std::string>& goals) {
  std::string value;
  std::optional<std::string> cc392opt;
  if (host::getenv("CC392OPT", value)) cc392opt = value;
  /// A nested run adds its entries, each with its own directory, to
  /// those of the outermost run, which writes them all.
  if (run.compdb != nullptr) {
    compiledatabase(run, goals, host::getcwd(), cc392opt, *run.compdb);
    return;
  }
  compiledatabase(run, goals, host::getcwd(), cc392opt,
                  [&run](std::string_view piece) { run.status->say(piece); });
}

}  // namespace

std::vector<const char*> takequery(makerun& run, int count, const char* const* words,
                                   query& asked) {
  std::vector<const char*> rest;
  for (int i = 0; i < count; ++i) {
    const queryword* q = nullptr;
    for (const queryword& w : querywords)
      if (i > 0 && std::strcmp(words[i], w.word) == 0) q = &w;
    if (q == nullptr) {
      rest.push_back(words[i]);
      continue;
    }
    if (asked != query::none && asked != q->asked) usage(run);
    asked = q->asked;
  }
  return rest;
}

std::vector<const char*> taketrace(makerun& run, const std::vector<const char*>& words,
                                   traceasked& asked) {
  static constexpr char fileword[] = "--trace=";
  std::vector<const char*> rest;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const char* w = words[i];
    if (i > 0 && std::strncmp(w, fileword, sizeof fileword - 1) == 0) {
      asked.name = w + sizeof fileword - 1;
      if (asked.name.empty()) usage(run);
      asked.file = true;
    } else if (i > 0 && std::strcmp(w, "--trace-summary") == 0) {
      asked.summary = true;
    } else if (i > 0 && std::strcmp(w, "--trace") == 0) {
      usage(run);
    } else {
      rest.push_back(w);
    }
  }
  return rest;
}

std::vector<std::string> targetnames(const makerun& run) {
  /// The rule list is newest first, and a name gets its record once.
  std::vector<std::string> names;
  for (const rule* r = run.records.rulelist; r != nullptr; r = r->next)
    if (r->targ->name.empty() || r->targ->name[0] != '.') names.push_back(r->targ->name);
  return {names.rbegin(), names.rend()};
}

std::vector<std::string> suffixtargets(mainrun& run, const std::vector<std::string>& goals) {
  std::vector<std::string> names;
  for (const plannode& n : planahead(run, goals).nodes)
    if (n.kind == plankind::suffix && !n.hasrule && (n.name.empty() || n.name[0] != '.'))
      names.push_back(n.name);
  return names;
}

int answer(mainrun& run, query asked, const std::vector<std::string>& goals) {
  /// The plan asks for the times a run would: ahead of it on the pool, in
  /// the batches of a run.
  prefetchtimes(run, goals);
  if (asked == query::targets) {
    /// A line a name, written in pieces of many lines.
    std::string lines;
    auto add = [&lines, &run](const std::string& name) {
      lines.append(name.c_str()).push_back('\n');
      if (lines.size() < 64 * 1024) return;
      run.status->say(lines);
      lines.clear();
    };
    for (const std::string& name : targetnames(run)) add(name);
    for (const std::string& name : suffixtargets(run, goals)) add(name);
    if (!lines.empty()) run.status->say(lines);
  } else if (asked == query::compdb) {
    writecompdb(run, goals);
  } else {
    dotgraph(makeplan(run, goals), [&run](std::string_view piece) { run.status->say(piece); });
  }
  return 0;
}
