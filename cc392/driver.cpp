/*
 * Turns a command line into a chain of phase programs that compile, assemble, link, locate and
 * format. drv_main wraps run_driver, which sorts the words into the lists of one drv_run and
 * passes that to dispatch; translate_files and run_phase carry out the steps. The lists are the
 * hand-over between steps: a source adds its object to objfiles when it is classified, a link adds
 * its output to lnofiles, and a locate adds its output to outfiles. The steps must run in that
 * order, and a nonzero status from translation, linking or locating ends the chain.
 */
#include "driver.h"

#include <cstdio>
#include <initializer_list>
#include <new>

#include "catpath.h"
#include "dosname.h"
#include "id.h"
#include "progexit.h"
#include "arg_stream.h"
#include "dep_report.h"
#include "textfile.h"
#include "options.h"
#include "messages.h"
#include "filename.h"
#include "toolstart.h"

namespace {

const char C392[] = "c392";
const char M392[] = "m392";
const char A392[] = "a392";
const char L392[] = "l392";

/// Makes the file of a temporary name before a phase writes it. "-v0"
/// starts no phase, so it makes no file either.
void claim(const drv_run& run, drv_file& file) {
  if (run.settings.verbose != 2) tmp_claim(file);
}

// The programs named here get their words directly on the command line; run_phase gives the others
// an argument file.
bool is_formatter(const std::string& prog) {
  return prog == "ihex392" || prog == "ieee392" || prog == "srec392";
}

void add_all(liststore& store, strlist& list, const strlist& words) {
  for (const strnode* n = words.head; n != nullptr; n = n->next)
    list_add(store, list, n->text);
}

/// File names go to a phase in the form the phase opens them; the lists
/// and the messages keep them as they were given.
void add_files(liststore& store, strlist& list, const strlist& files) {
  for (const strnode* n = files.head; n != nullptr; n = n->next)
    list_add(store, list, hostpath(n->text));
}

/// The files a link or locate step reads: `inputs`, and the command files
/// named by the "@" words of its options.
std::vector<std::string> step_inputs(std::vector<std::string> inputs, const strlist& opts) {
  // "@l.ili" adds "l.ili"; a lone "@" names no file and is passed over.
  for (const strnode* n = opts.head; n != nullptr; n = n->next)
    if (n->text.size() > 1 && n->text[0] == '@') inputs.push_back(n->text.substr(1));
  return inputs;
}

/// The listing control handed to the locator.
std::optional<std::string> locate_listing(const drv_settings& s) {
  // A listing of just "PR" has two characters and names no file, so it falls through to the cases
  // below.
  if (s.listing && s.listing->size() > 2) return s.listing;
  if (s.nopr) return std::string("NOPR");
  if (s.format != 0) {
    // With a formatter the locator writes to a temporary name, so the listing is named after "-o"
    // instead: "out/p.hex" gives "PR(p)".
    if (s.outname) return "PR(" + base_ext(*s.outname, "") + ")";
    return std::string("PR(a)");
  }
  return std::nullopt;
}

/// The run after "-V", "-?", "--help" and "--version" were looked for;
/// ends through drv_exit.
[[noreturn]] void run_driver(drv_run& run, int count, const char* const* words) {
  startresult start = toolstart(count, words, print_usage);
  if (start != startresult::cont) drv_exit(start == startresult::stop ? 1 : 0);
  env_init(run.files);
  arg_init(run.args, "CC392OPT", count, words);
  // These words are added before the arguments are classified, so they stand ahead of the user's
  // options in their lists; the model is likewise a default that an option can replace.
  list_add(run.nodes, run.copts, "-e");
  list_add(run.nodes, run.aopts, "NOPR");
  list_add(run.nodes, run.lopts, "LNK");
  run.settings.model = 's';
  classify_args(run);
  // Whether the phases run is known only once the options have been matched.
  dep_start(run.report, run.settings.verbose != 2);
  tmp_name(run.files.tmp_out);
  tmp_name(run.files.tmp_args);
  int status = dispatch(run);
  // Each step removed its files already; whatever is still the driver's
  // goes now, and the names are forgotten.
  for (drv_file* f : {&run.files.tmp_out, &run.files.tmp_args}) {
    file_remove(*f);
    drv_file_clear(*f);
  }
  // A failed run leaves no lines in the report file.
  if (status == 0) dep_write(run.report);
  drv_exit(status != 0 ? 1 : 0);
}

}  // namespace

// The run lives outside both try blocks so that its files can still be cleaned up after an
// exception. The inner handler lies within the outer try, so a progexit that leaves fatal ends in
// the same place as one from run_driver.
int drv_main(int count, const char* const* words, const program_starter& start) {
  drv_run run;
  run.start = start;
  int status = 0;
  try {
    try {
      run_driver(run, count, words);
    } catch (const std::bad_alloc&) {
      fatal("out of memory");
    }
  } catch (const progexit& e) {
    status = e.status;
  }
  cleanup(run.files);
  interrupt_release();
  return status;
}

int ext_equal(const std::string& a, const std::string& b) {
  // Letters are folded by hand, so the locale has no say and bytes above 127 compare as they are.
  auto lower = [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  };
  // Equal lengths also keep b[i] in range in the loop below.
  if (a.size() != b.size()) return 1;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return 1;
  return 0;
}

// Only the keyword changes, not its parameter: "print(abc)" becomes "PRINT(abc)", while "sm1x"
// becomes "SM1x".
void upcase_word(std::string& text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    else if (!(c >= 'A' && c <= 'Z')) break;
  }
}

arg_kind classify_arg(const std::string& arg) {
  // The dash is tested before the extension, so "-Ix.c" is an option and not a C source. An empty
  // argument has no "." and counts as a control.
  if (!arg.empty() && arg[0] == '-') return arg_kind::option;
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
  // The last "." may lie in a directory name: "dir.d/plain" yields ".d/plain", which matches no
  // entry and makes the argument an "other" file.
  std::string ext = arg.substr(dot);
  for (const auto& k : kinds)
    if (ext_equal(ext, k.ext) == 0) return k.kind;
  return arg_kind::other;
}

void classify_args(drv_run& run) {
  while (std::optional<std::string> arg = arg_next(run.args)) {
    switch (classify_arg(*arg)) {
      case arg_kind::option:
        match_option(run, *arg);
        break;
      case arg_kind::control:
        upcase_word(*arg);
        match_option(run, *arg);
        break;
      case arg_kind::c_source:
        list_add(run.nodes, run.cfiles, *arg);
        // The object is listed here, not when it is made, so the link order follows the argument
        // order: "a.src b.c" links a.obj before b.obj although C files are translated first. The
        // directory is dropped, so "src/a.c" gives "a.obj".
        list_add(run.nodes, run.objfiles, base_ext(*arg, ".obj"));
        break;
      case arg_kind::src_source:
        list_add(run.nodes, run.srcfiles, *arg);
        list_add(run.nodes, run.objfiles, base_ext(*arg, ".obj"));
        break;
      case arg_kind::asm_source:
        list_add(run.nodes, run.asmfiles, *arg);
        list_add(run.nodes, run.objfiles, base_ext(*arg, ".obj"));
        break;
      case arg_kind::object:
        list_add(run.nodes, run.objfiles, *arg);
        break;
      case arg_kind::linked:
        list_add(run.nodes, run.lnofiles, *arg);
        break;
      case arg_kind::located:
        list_add(run.nodes, run.outfiles, *arg);
        break;
      case arg_kind::ili:
        list_add(run.nodes, run.lopts, "@" + hostpath(*arg));
        break;
      case arg_kind::ilo:
        list_add(run.nodes, run.locopts, "@" + hostpath(*arg));
        break;
      case arg_kind::other:
        list_add(run.nodes, run.otherfiles, *arg);
        break;
    }
  }
}

std::optional<std::string> inputs_refused(const std::vector<std::string>& outs,
                                          bool others) {
  // This is tested first, so two ".out" files together with a source get this message and not the
  // one about several files.
  if (!outs.empty() && others)
    return msg_format("I don't know what to do with \"%s\"", outs.front());
  if (outs.size() > 1) return std::string("multiple .out files");
  return std::nullopt;
}

// The model letter must be set by now; run_driver starts it at 's'. Model 'l' with float_s gives
// "c392ls.lib".
std::string lib_c(const drv_settings& settings) {
  std::string name = std::string("c392") + settings.model +
                     (settings.float_s ? "s" : "") + ".lib";
  return name;
}

std::string lib_float(const drv_settings& settings) {
  return std::string(settings.notrap ? "nt" : "") + "f392" + settings.model +
         ".lib";
}

namespace {

// The first flag that is set decides, so ext wins over extm, bfwd and pvariant when several are
// set.
std::string lib_variant(const drv_settings& settings) {
  if (settings.ext) return "ext";
  if (settings.extm) return "extm";
  if (settings.bfwd) return "bfwd";
  if (settings.pvariant) return "p";
  return "np";
}

std::string lib_full(const drv_settings& settings, const std::string& name) {
  std::string path = lib_path(lib_variant(settings), name);
  if (settings.pxros) path = catpath("../pxroslib", path);
  return path;
}

}  // namespace

// The words are laid out as program, file, output, options. Formatters are called with a null
// `word`, so their output name directly follows the input name.
int run_phase(drv_run& run, const std::string& prog, const strlist* opts,
              const std::optional<std::string>& file, const char* word,
              const std::optional<std::string>& value, bool announce) {
  if (announce && run.nsources > 1 && file) msg_print("%s:", *file);
  std::vector<std::string> vector;
  vector.push_back(prog_path("CC392BIN", prog));
  if (file) vector.push_back(hostpath(*file));
  if (value) {
    if (word != nullptr) vector.push_back(word);
    vector.push_back(hostpath(*value));
  }
  if (opts != nullptr)
    for (const strnode* n = opts->head; n != nullptr; n = n->next)
      vector.push_back(n->text);
  // The echo shows the full words, even where the phase will get them through an argument file.
  if (run.settings.verbose != 0) {
    std::string line = "+";
    for (const std::string& w : vector) line += " " + w;
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stdout);
  }
  // Reporting success lets the caller go on, so "-v0" echoes the later steps too.
  if (run.settings.verbose == 2) return 0;
  dep_program(run.report, vector[0]);
  if (is_formatter(prog)) return run_program(run.start, vector);

  // The words after the program name go in one to a line, and the file is closed before the phase
  // starts so that the phase reads all of it.
  std::FILE* argfile = tmp_create(run.files.tmp_args);
  for (std::size_t i = 1; i < vector.size(); ++i) file_putline(argfile, vector[i]);
  file_close(argfile, true);
  std::vector<std::string> command{vector[0]};
  // The C compiler takes the argument file as two words, "-f NAME"; the others take one, "@NAME".
  if (prog == C392) {
    command.push_back("-f");
    command.push_back(run.files.tmp_args.name);
  } else {
    command.push_back("@" + run.files.tmp_args.name);
  }
  int status = run_program(run.start, command);
  // Removed whatever the status, since the next phase uses the same name again.
  file_remove(run.files.tmp_args);
  return status;
}

int translate_files(drv_run& run, const strlist& list, const char* firstprog,
                    const strlist* firstopts, const char* asmprog) {
  int sum = 0;
  for (const strnode* n = list.head; n != nullptr; n = n->next) {
    const std::string& name = n->text;
    const drv_settings& s = run.settings;
    // "-o" names the object only for a lone source under "-c": "-c -o x.obj a.c" makes x.obj, but
    // with two sources each object is named after its source.
    std::string object = run.nsources == 1 && s.stop_obj && s.outname ? *s.outname
                                                                      : base_ext(name, ".obj");
    int status = 0;
    if (firstprog != nullptr) {
      claim(run, run.files.tmp_out);
      const char* word = std::string(firstprog) == C392 ? "-o" : "TO";
      status = run_phase(run, firstprog, firstopts, name, word, run.files.tmp_out.name, true);
      if (status == 0)
        status = run_phase(run, asmprog, &run.aopts, run.files.tmp_out.name, "TO", object, false);
      // tmp_out is shared by all files of the list, so it goes before the next turn claims it
      // again.
      file_remove(run.files.tmp_out);
    } else {
      status = run_phase(run, asmprog, &run.aopts, name, "TO", object, true);
    }
    // The lone object is removed at exit, so it is recorded as the run's own and its sources
    // appear in the line of the final output.
    if (status == 0)
      dep_source(run.report, run.copts, object, name,
                 !(run.files.lone_obj.set != 0 && run.files.lone_obj.name == object));
    // A failure does not stop the loop; the remaining files are still translated, and dispatch
    // tests the sum before it links.
    sum += status;
  }
  return sum;
}

int dispatch(drv_run& run) {
  drv_settings& s = run.settings;
  // The count must be ready before the first phase, because the announcements and the object names
  // depend on it.
  run.nsources = list_count(run.asmfiles) + list_count(run.srcfiles) + list_count(run.cfiles);
  if (std::optional<std::string> refused = inputs_refused(
          list_words(run.outfiles), run.nsources > 0 || run.objfiles.head != nullptr ||
                        run.lnofiles.head != nullptr || run.otherfiles.head != nullptr))
    fatal("%s", *refused);
  // The single entry in objfiles is the one the source added when it was classified. With "main.c
  // led.obj" there are two entries, so main.obj is kept.
  if (run.nsources == 1 && list_count(run.objfiles) == 1 && !s.stop_obj &&
      !s.stop_src && !s.c_only && s.verbose != 2)
    drv_file_set(run.files.lone_obj, run.objfiles.head->text);

  int status = 0;
  if (s.c_only) {
    for (const strnode* n = run.cfiles.head; n != nullptr; n = n->next)
      status += run_phase(run, C392, &run.copts, n->text, nullptr, std::nullopt, true);
    return status;
  }
  if (s.stop_src) {
    for (const strnode* n = run.cfiles.head; n != nullptr; n = n->next)
      status += run_phase(run, C392, &run.copts, n->text, nullptr, std::nullopt, true);
    if (s.listing) list_add(run.nodes, run.mopts, *s.listing);
    for (const strnode* n = run.asmfiles.head; n != nullptr; n = n->next)
      status += run_phase(run, M392, &run.mopts, n->text, nullptr, std::nullopt, true);
    return status;
  }

  // The listing control goes to the last phase that will run: the assembler here, the linker under
  // "-cl", otherwise the locator.
  if (s.stop_obj && s.listing) list_add(run.nodes, run.aopts, *s.listing);
  if (s.ieee_c1) list_add(run.nodes, run.ieeeopts, "-c1");
  status = translate_files(run, run.cfiles, C392, &run.copts, A392);
  status += translate_files(run, run.asmfiles, M392, &run.mopts, A392);
  status += translate_files(run, run.srcfiles, nullptr, nullptr, A392);
  if (s.stop_obj || status != 0) return status;

  strlist linkset;
  list_join(linkset, run.objfiles);
  list_join(linkset, run.otherfiles);
  // With no objects there is nothing to resolve, and adding libraries would start a needless link
  // for a run that has only ".lno" files.
  if (linkset.head != nullptr && !s.nolib) {
    list_add(run.nodes, linkset, lib_full(s, lib_c(s)));
    list_add(run.nodes, linkset, lib_full(s, lib_float(s)));
  }

  if (linkset.head != nullptr && !s.skip_link) {
    std::optional<std::string> output;
    // Unless the run stops at the linked object, that object is an intermediate and can use
    // tmp_out, which the translations have given up by now.
    bool to_tmp = !s.stop_lno;
    if (to_tmp) {
      claim(run, run.files.tmp_out);
      output = run.files.tmp_out.name;
    } else {
      output = s.outname;
    }
    if (output) {
      // The locate step below takes its input from this list, so the new object joins any ".lno"
      // files given as arguments.
      list_add(run.nodes, run.lnofiles, *output);
      list_add(run.nodes, run.lopts, "TO");
      list_add(run.nodes, run.lopts, hostpath(*output));
    }
    if (s.stop_lno && s.listing) list_add(run.nodes, run.lopts, *s.listing);
    add_files(run.nodes, run.lopts, linkset);
    status = run_phase(run, L392, &run.lopts, std::nullopt, nullptr, std::nullopt, false);
    if (status != 0) {
      if (to_tmp) file_remove(run.files.tmp_out);
      return status;
    }
    // A temporary output is recorded as not kept, so the located file's line names the objects and
    // command files behind it.
    if (output) dep_made(run.report, *output, step_inputs(list_words(linkset), run.lopts), !to_tmp);
  }
  if (s.stop_lno) return status;

  // A lone ".out" argument skips this block and goes straight to the formatter.
  if (run.lnofiles.head != nullptr || (s.skip_link && linkset.head != nullptr)) {
    std::optional<std::string> output;
    // When a formatter follows, "-o" names the formatter's output, so the locator writes to a
    // temporary file.
    if (s.format != 0) {
      tmp_name(run.files.tmp_fmt);
      claim(run, run.files.tmp_fmt);
      output = run.files.tmp_fmt.name;
    } else {
      output = s.outname;
    }
    // The list was empty until now, because inputs_refused rejects a ".out" file beside other
    // inputs; the formatter can therefore take the head.
    if (output) list_add(run.nodes, run.outfiles, *output);
    strlist locate;
    list_add(run.nodes, locate, "LOC");
    if (output) {
      list_add(run.nodes, locate, "TO");
      list_add(run.nodes, locate, hostpath(*output));
    }
    if (s.skip_link) {
      list_add(run.nodes, locate, "PTOG");
      add_files(run.nodes, locate, linkset);
    }
    add_files(run.nodes, locate, run.lnofiles);
    if (std::optional<std::string> control = locate_listing(s))
      list_add(run.nodes, locate, *control);
    add_all(run.nodes, locate, run.locopts);
    status = run_phase(run, L392, &locate, std::nullopt, nullptr, std::nullopt, false);
    // The linked object is no longer needed, whether locating worked or not; the report below uses
    // just its name.
    file_remove(run.files.tmp_out);
    if (status == 0 && output) {
      std::vector<std::string> inputs;
      if (s.skip_link) inputs = list_words(linkset);
      for (const strnode* n = run.lnofiles.head; n != nullptr; n = n->next)
        inputs.push_back(n->text);
      dep_made(run.report, *output, step_inputs(inputs, run.locopts), s.format == 0);
    }
  }

  if (s.format != 0 && status == 0 && run.outfiles.head != nullptr) {
    const char* prog = s.format == 'h' ? "ihex392" : s.format == 'i' ? "ieee392" : "srec392";
    const strlist* opts = s.format == 'h'   ? &run.hexopts
                          : s.format == 'i' ? &run.ieeeopts
                                            : &run.srecopts;
    // Without "-o" the name follows the format: 'h' gives a.hex, 'i' a.abs and 's' a.sre.
    std::string output = s.outname.value_or(
        s.format == 'h' ? "a.hex" : s.format == 'i' ? "a.abs" : "a.sre");
    status = run_phase(run, prog, opts, run.outfiles.head->text, nullptr, output, false);
    if (status == 0) dep_made(run.report, output, {run.outfiles.head->text}, true);
  }
  // This is reached after a failed locate or format as well, so the temporary file goes in those
  // cases too.
  if (run.files.tmp_fmt.set != 0) {
    file_remove(run.files.tmp_fmt);
    drv_file_clear(run.files.tmp_fmt);
  }
  return status;
}
