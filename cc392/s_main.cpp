/*
 * Turns the sorted command line into a chain of phase runs: compile or macro-process, assemble,
 * link, locate, format. drv_main starts drv_run, which sets defaults, lets classify_args fill the
 * shared lists and settings, and hands over to dispatch. dispatch walks the stages through
 * translate_files and run_phase, where each stage's output name is appended to the list the next
 * stage reads. All state is global, so defaults must be in place before arguments are classified,
 * and drv_reset has to run before a second run in the same process. A nonzero status ends the
 * chain at the next stage boundary.
 */
#include "s_main.h"

#include <cstdio>
#include <initializer_list>
#include <new>

#include "catpath.h"
#include "dosname.h"
#include "id.h"
#include "progexit.h"
#include "s_arg.h"
#include "s_depend.h"
#include "s_file.h"
#include "s_mem.h"
#include "s_option.h"
#include "s_print.h"
#include "s_string.h"
#include "s_vms.h"
#include "toolstart.h"

drv_settings settings;
strlist copts, mopts, aopts, lopts, locopts, hexopts, ieeeopts, srecopts;
strlist cfiles, srcfiles, asmfiles, objfiles, lnofiles, outfiles, otherfiles;
int nsources = 0;
// These are globals so that cleanup, which takes no arguments, can reach them. tmp_out serves
// twice: first for the assembler source of each file in turn, later for the linked object handed
// to the locator.
drv_file tmp_out, tmp_args, tmp_fmt, lone_obj;

namespace {

const char C392[] = "c392";
const char M392[] = "m392";
const char A392[] = "a392";
const char L392[] = "l392";

/// Makes the file of a temporary name before a phase writes it. "-v0"
/// starts no phase, so it makes no file either.
void claim(drv_file& file) {
  if (settings.verbose != 2) tmp_claim(file);
}

bool is_formatter(const std::string& prog) {
  return prog == "ihex392" || prog == "ieee392" || prog == "srec392";
}

void add_all(strlist& list, const strlist& words) {
  for (const strnode* n = words.head; n != nullptr; n = n->next)
    list_add(list, n->text);
}

/// File names go to a phase in the form the phase opens them; the lists
/// and the messages keep them as they were given.
void add_files(strlist& list, const strlist& files) {
  for (const strnode* n = files.head; n != nullptr; n = n->next)
    list_add(list, hostpath(n->text));
}

/// The files a link or locate step reads: `inputs`, and the command files
/// named by the "@" words of its options.
std::vector<std::string> step_inputs(std::vector<std::string> inputs, const strlist& opts) {
  for (const strnode* n = opts.head; n != nullptr; n = n->next)
    if (n->text.size() > 1 && n->text[0] == '@') inputs.push_back(n->text.substr(1));
  return inputs;
}

/// The listing control handed to the locator.
std::optional<std::string> locate_listing() {
  // An explicit control wins if it has more than the two letters "PR"; a bare "PR" falls through
  // to the later cases. With a format chosen the locator writes to a temporary file, so the
  // listing is named after the "-o" name, or "a" without one. None leaves the locator without a
  // listing control.
  const drv_settings& s = settings;
  if (s.listing && s.listing->size() > 2) return s.listing;
  if (s.nopr) return std::string("NOPR");
  if (s.format != 0) {
    if (s.outname) return "PR(" + base_ext(*s.outname, "") + ")";
    return std::string("PR(a)");
  }
  return std::nullopt;
}

/// The run after "-V", "-?", "--help" and "--version" were looked for;
/// ends through drv_exit.
[[noreturn]] void drv_run(int count, const char* const* words) {
  startresult start = toolstart(count, words, print_usage);
  if (start != startresult::cont) drv_exit(start == startresult::stop ? 1 : 0);
  env_init();
  arg_init("CC392OPT", count, words);
  // These words go in before any argument is classified, so they stand ahead of what the user's
  // options add to the same lists. The model is set here for the same reason: a later option can
  // replace it.
  list_add(copts, "-e");
  list_add(aopts, "NOPR");
  list_add(lopts, "LNK");
  settings.model = 's';
  classify_args();
  dep_start(settings.verbose != 2);
  tmp_name(tmp_out);
  tmp_name(tmp_args);
  int status = dispatch();
  // Each step removed its files already; whatever is still the driver's
  // goes now, and the names are forgotten.
  for (drv_file* f : {&tmp_out, &tmp_args}) {
    file_remove(*f);
    drv_file_clear(*f);
  }
  // The report is written for a fully successful run; a failed one leaves the report file as it
  // was.
  if (status == 0) dep_write();
  drv_exit(status != 0 ? 1 : 0);
}

}  // namespace

int drv_main(int count, const char* const* words) {
  try {
    // The inner handler reports exhausted memory through fatal. A progexit thrown from there would
    // not be caught by a handler beside it, hence the second, outer try.
    try {
      drv_run(count, words);
    } catch (const std::bad_alloc&) {
      fatal("out of memory");
    }
  } catch (const progexit& e) {
    return e.status;
  }
}

int ext_equal(const std::string& a, const std::string& b) {
  auto lower = [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  };
  if (a.size() != b.size()) return 1;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return 1;
  return 0;
}

void upcase_word(std::string& text) {
  for (char& c : text) {
    // Capitals are stepped over and the first character that is not a letter ends the loop, so
    // "pr(List)" becomes "PR(List)" and the parameter keeps its case.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    else if (!(c >= 'A' && c <= 'Z')) break;
  }
}

arg_kind classify_arg(const std::string& arg) {
  if (!arg.empty() && arg[0] == '-') return arg_kind::option;
  // The last dot decides: "a.b.C" gives ".C" and counts as a C source. Text without a dot, the
  // empty string included, is a control.
  std::string::size_type dot = arg.rfind('.');
  if (dot == std::string::npos) return arg_kind::control;
  static const struct {
    const char* ext;
    arg_kind kind;
  } kinds[] = {
      {".c", arg_kind::c_source},   {".src", arg_kind::src_source},
      {".asm", arg_kind::asm_source}, {".obj", arg_kind::object},
      {".lno", arg_kind::linked},   {".out", arg_kind::located},
      {".ili", arg_kind::ili},      {".ilo", arg_kind::ilo},
  };
  std::string ext = arg.substr(dot);
  for (const auto& k : kinds)
    if (ext_equal(ext, k.ext) == 0) return k.kind;
  return arg_kind::other;
}

void classify_args() {
  while (std::optional<std::string> arg = arg_next()) {
    switch (classify_arg(*arg)) {
      case arg_kind::option:
        match_option(*arg);
        break;
      case arg_kind::control:
        upcase_word(*arg);
        match_option(*arg);
        break;
      case arg_kind::c_source:
        list_add(cfiles, *arg);
        // The object is listed now, before it exists, so that objects reach the linker in argument
        // order whatever kind of source they come from.
        list_add(objfiles, base_ext(*arg, ".obj"));
        break;
      case arg_kind::src_source:
        list_add(srcfiles, *arg);
        list_add(objfiles, base_ext(*arg, ".obj"));
        break;
      case arg_kind::asm_source:
        list_add(asmfiles, *arg);
        list_add(objfiles, base_ext(*arg, ".obj"));
        break;
      case arg_kind::object:
        list_add(objfiles, *arg);
        break;
      case arg_kind::linked:
        list_add(lnofiles, *arg);
        break;
      case arg_kind::located:
        list_add(outfiles, *arg);
        break;
      case arg_kind::ili:
        // Command files become "@" words among the options, where step_inputs later finds them for
        // the report.
        list_add(lopts, "@" + hostpath(*arg));
        break;
      case arg_kind::ilo:
        list_add(locopts, "@" + hostpath(*arg));
        break;
      case arg_kind::other:
        list_add(otherfiles, *arg);
        break;
    }
  }
}

std::optional<std::string> inputs_refused(const std::vector<std::string>& outs,
                                          bool others) {
  // The mixed case is tested first, so two ".out" files next to a source give this message and not
  // the one about multiple files.
  if (!outs.empty() && others)
    return msg_format("I don't know what to do with \"%s\"", outs.front());
  if (outs.size() > 1) return std::string("multiple .out files");
  return std::nullopt;
}

std::string lib_c() {
  // Model 's' gives "c392s.lib", and "c392ss.lib" with float_s set.
  std::string name = std::string("c392") + settings.model +
                     (settings.float_s ? "s" : "") + ".lib";
  return name;
}

std::string lib_float() {
  return std::string(settings.notrap ? "nt" : "") + "f392" + settings.model +
         ".lib";
}

namespace {

std::string lib_variant() {
  // The order is a priority: when several settings are on, the first one tested names the variant.
  if (settings.ext) return "ext";
  if (settings.extm) return "extm";
  if (settings.bfwd) return "bfwd";
  if (settings.pvariant) return "p";
  return "np";
}

std::string lib_full(const std::string& name) {
  std::string path = lib_path(lib_variant(), name);
  if (settings.pxros) path = catpath("../pxroslib", path);
  return path;
}

}  // namespace

int run_phase(const std::string& prog, const strlist* opts,
              const std::optional<std::string>& file, const char* word,
              const std::optional<std::string>& value, bool announce) {
  // The name is shown when there is more than one source, and callers pass `announce` as false for
  // a second step on the same file, so it appears once.
  if (announce && nsources > 1 && file) msg_print("%s:", *file);
  std::vector<std::string> vector;
  // The order is program, input file, keyword and value, then options. A C compile of a.c thus
  // becomes c392, a.c, "-o", the temporary name, "-e" and the remaining options. With a null
  // `word` the value stands alone, as the formatters get it.
  vector.push_back(prog_path("CC392BIN", prog));
  if (file) vector.push_back(hostpath(*file));
  if (value) {
    if (word != nullptr) vector.push_back(word);
    vector.push_back(hostpath(*value));
  }
  if (opts != nullptr)
    for (const strnode* n = opts->head; n != nullptr; n = n->next)
      vector.push_back(n->text);
  if (settings.verbose != 0) {
    std::string line = "+";
    for (const std::string& w : vector) line += " " + w;
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stdout);
  }
  // Reporting success lets the callers go on, so "-v0" echoes the later steps too.
  if (settings.verbose == 2) return 0;
  dep_program(vector[0]);
  if (is_formatter(prog)) return run_program(vector);

  std::FILE* argfile = tmp_create(tmp_args);
  // One argument per line, starting at 1 because the program name stays on the real command line.
  // The file must be closed before the phase starts, so that everything buffered is on disk.
  for (std::size_t i = 1; i < vector.size(); ++i) file_putline(argfile, vector[i]);
  file_close(argfile, true);
  std::vector<std::string> command{vector[0]};
  if (prog == C392) {
    command.push_back("-f");
    command.push_back(tmp_args.name);
  } else {
    command.push_back("@" + tmp_args.name);
  }
  int status = run_program(command);
  file_remove(tmp_args);
  return status;
}

int translate_files(const strlist& list, const char* firstprog,
                    const strlist* firstopts, const char* asmprog) {
  int sum = 0;
  for (const strnode* n = list.head; n != nullptr; n = n->next) {
    const std::string& name = n->text;
    // The "-o" name applies to the object only for a single source with "-c"; otherwise it belongs
    // to a later stage, or several sources would overwrite one file.
    std::string object = nsources == 1 && settings.stop_obj && settings.outname
                             ? *settings.outname
                             : base_ext(name, ".obj");
    int status = 0;
    if (firstprog != nullptr) {
      claim(tmp_out);
      const char* word = std::string(firstprog) == C392 ? "-o" : "TO";
      status = run_phase(firstprog, firstopts, name, word, tmp_out.name, true);
      if (status == 0)
        status = run_phase(asmprog, &aopts, tmp_out.name, "TO", object, false);
      // Removed whether or not the steps succeeded; the next file claims the same name again.
      file_remove(tmp_out);
    } else {
      status = run_phase(asmprog, &aopts, name, "TO", object, true);
    }
    if (status == 0)
      dep_source(object, name, !(lone_obj.set != 0 && lone_obj.name == object));
    // A failure does not stop the loop, so the remaining files are still translated; the nonzero
    // sum keeps dispatch from linking.
    sum += status;
  }
  return sum;
}

int dispatch() {
  drv_settings& s = settings;
  nsources = list_count(asmfiles) + list_count(srcfiles) + list_count(cfiles);
  if (std::optional<std::string> refused = inputs_refused(
          list_words(outfiles), nsources > 0 || objfiles.head != nullptr ||
                        lnofiles.head != nullptr || otherfiles.head != nullptr))
    fatal("%s", *refused);
  // classify_args adds one object per source, so a single entry here is the source's own: "a.c"
  // alone makes a.obj disposable, while "a.c b.obj" gives two entries and a.obj stays. "-v0" is
  // excluded because cleanup would delete an a.obj that this run never made.
  if (nsources == 1 && list_count(objfiles) == 1 && !s.stop_obj &&
      !s.stop_src && !s.c_only && s.verbose != 2)
    drv_file_set(lone_obj, objfiles.head->text);

  int status = 0;
  if (s.c_only) {
    for (const strnode* n = cfiles.head; n != nullptr; n = n->next)
      status += run_phase(C392, &copts, n->text, nullptr, std::nullopt, true);
    return status;
  }
  if (s.stop_src) {
    for (const strnode* n = cfiles.head; n != nullptr; n = n->next)
      status += run_phase(C392, &copts, n->text, nullptr, std::nullopt, true);
    if (s.listing) list_add(mopts, *s.listing);
    for (const strnode* n = asmfiles.head; n != nullptr; n = n->next)
      status += run_phase(M392, &mopts, n->text, nullptr, std::nullopt, true);
    return status;
  }

  if (s.stop_obj && s.listing) list_add(aopts, *s.listing);
  if (s.ieee_c1) list_add(ieeeopts, "-c1");
  status = translate_files(cfiles, C392, &copts, A392);
  status += translate_files(asmfiles, M392, &mopts, A392);
  status += translate_files(srcfiles, nullptr, nullptr, A392);
  if (s.stop_obj || status != 0) return status;

  strlist linkset;
  list_join(linkset, objfiles);
  list_join(linkset, otherfiles);
  // The libraries follow the user's files, and are added only if there is something to link: a run
  // given just a ".lno" file gets none.
  if (linkset.head != nullptr && !s.nolib) {
    list_add(linkset, lib_full(lib_c()));
    list_add(linkset, lib_full(lib_float()));
  }

  if (linkset.head != nullptr && !s.skip_link) {
    std::optional<std::string> output;
    // Unless the run stops at the linked object, the link result is an intermediate in tmp_out,
    // and "-o" is left for the locator or formatter.
    bool to_tmp = !s.stop_lno;
    if (to_tmp) {
      claim(tmp_out);
      output = tmp_out.name;
    } else {
      output = s.outname;
    }
    if (output) {
      // Appending the output here is what makes the locate stage below run and read it.
      list_add(lnofiles, *output);
      list_add(lopts, "TO");
      list_add(lopts, hostpath(*output));
    }
    if (s.stop_lno && s.listing) list_add(lopts, *s.listing);
    add_files(lopts, linkset);
    status = run_phase(L392, &lopts, std::nullopt, nullptr, std::nullopt, false);
    if (status != 0) {
      if (to_tmp) file_remove(tmp_out);
      return status;
    }
    if (output) dep_made(*output, step_inputs(list_words(linkset), lopts), !to_tmp);
  }
  if (s.stop_lno) return status;

  // Entered for ".lno" arguments, for the object just linked, or under "-cf" for the unlinked
  // objects and libraries. A lone ".out" argument skips it and goes straight to the formatter.
  if (lnofiles.head != nullptr || (s.skip_link && linkset.head != nullptr)) {
    std::optional<std::string> output;
    if (s.format != 0) {
      tmp_name(tmp_fmt);
      claim(tmp_fmt);
      output = tmp_fmt.name;
    } else {
      output = s.outname;
    }
    // The formatter takes the head of this list. As inputs_refused rejects a ".out" file beside
    // other inputs, the head is either the user's file or the one located here.
    if (output) list_add(outfiles, *output);
    strlist locate;
    list_add(locate, "LOC");
    if (output) {
      list_add(locate, "TO");
      list_add(locate, hostpath(*output));
    }
    if (s.skip_link) {
      list_add(locate, "PTOG");
      add_files(locate, linkset);
    }
    add_files(locate, lnofiles);
    if (std::optional<std::string> control = locate_listing())
      list_add(locate, *control);
    add_all(locate, locopts);
    status = run_phase(L392, &locate, std::nullopt, nullptr, std::nullopt, false);
    file_remove(tmp_out);
    if (status == 0 && output) {
      std::vector<std::string> inputs;
      if (s.skip_link) inputs = list_words(linkset);
      for (const strnode* n = lnofiles.head; n != nullptr; n = n->next)
        inputs.push_back(n->text);
      // With a format chosen the located file is temporary, so it gets no line itself and stands
      // for what the locator read.
      dep_made(*output, step_inputs(inputs, locopts), s.format == 0);
    }
  }

  if (s.format != 0 && status == 0 && outfiles.head != nullptr) {
    const char* prog = s.format == 'h' ? "ihex392" : s.format == 'i' ? "ieee392" : "srec392";
    const strlist* opts = s.format == 'h' ? &hexopts : s.format == 'i' ? &ieeeopts : &srecopts;
    std::string output = s.outname.value_or(
        s.format == 'h' ? "a.hex" : s.format == 'i' ? "a.abs" : "a.sre");
    status = run_phase(prog, opts, outfiles.head->text, nullptr, output, false);
    if (status == 0) dep_made(output, {outfiles.head->text}, true);
  }
  if (tmp_fmt.set != 0) {
    file_remove(tmp_fmt);
    drv_file_clear(tmp_fmt);
  }
  return status;
}

void cleanup() {
  env_drop("COPYRIGHT");
  // A temporary name whose file the driver already removed may have been
  // taken by another program since; only the driver's own files go.
  for (drv_file* f : {&tmp_out, &tmp_args, &tmp_fmt})
    if (f->set != 0 && f->present != 0) host::remove(f->name);
  // No presence flag is tested here, since a phase and not the driver creates this file; dispatch
  // sets the name only when the object is not wanted after the run.
  if (lone_obj.set != 0) host::remove(lone_obj.name);
}

void drv_reset() {
  arg_reset();
  system_reset();
  settings = drv_settings{};
  // The heads are cleared before mem_reset destroys the nodes, so no list is left pointing at
  // freed memory.
  for (strlist* l : {&copts, &mopts, &aopts, &lopts, &locopts, &hexopts,
                     &ieeeopts, &srecopts, &cfiles, &srcfiles, &asmfiles,
                     &objfiles, &lnofiles, &outfiles, &otherfiles})
    l->head = nullptr;
  for (drv_file* f : {&tmp_out, &tmp_args, &tmp_fmt, &lone_obj}) {
    drv_file_clear(*f);
    f->name.clear();
  }
  nsources = 0;
  dep_reset();
  mem_reset();
}
