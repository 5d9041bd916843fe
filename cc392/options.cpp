/*
 * Turns command line arguments into words on the phase lists of a run and into changes of its
 * settings, guided by option_table. match_option is the way in: match_entries collects the entries
 * that fit, then each hit is routed to the lists its phase bits name and, if marked special,
 * handed to special_option. One argument can hit several entries, and they act in table order. The
 * settings carry "set" flags beside some values, so the order of options on the command line
 * decides which of them counts. An argument that fits nothing, or lacks its word, ends the run
 * through fatal.
 */
#include "options.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

#include "id.h"
#include "arg_stream.h"
#include "driver.h"
#include "messages.h"

namespace {

bool is_letter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

/// The phase list of `run` for one bit of phase_bits.
strlist& phase_list(drv_run& run, unsigned bit) {
  // The order must agree with the bits of option_entry::phases: bit 0 is copts, bit 7 srecopts.
  // `bit` is not checked and must be below 8.
  strlist* const lists[] = {&run.copts,  &run.mopts,   &run.aopts,    &run.lopts,
                            &run.locopts, &run.hexopts, &run.ieeeopts, &run.srecopts};
  return *lists[bit];
}

/// Sets the flags of "-F", "-B" and "-O": the first option that decides a
/// library choice wins.
void float_letters(drv_settings& settings, const std::string& argument) {
  // A bare option stands before the test of float_set, so it also replaces an earlier choice.
  if (argument.empty()) {
    settings.float_s = true;
    settings.float_set = true;
    return;
  }
  if (settings.float_set) return;
  // float_set was tested before the loop, not in it, so within one argument the last letter
  // counts: "Ss" leaves float_s true. Other letters are skipped and decide nothing.
  for (char c : argument) {
    if (c == 'S') settings.float_s = false;
    else if (c == 's') settings.float_s = true;
    else continue;
    settings.float_set = true;
  }
}

// One decision on either flag shuts out every later argument here, but letters of the same
// argument add up: "bM" clears bfwd and sets pvariant. 'B' settles both flags at once.
void variant_letters(drv_settings& settings, const std::string& argument) {
  if (settings.pvariant_set || settings.bfwd_set) return;
  for (char c : argument) {
    switch (c) {
      case 'B':
        settings.bfwd = true;
        settings.pvariant = false;
        settings.bfwd_set = true;
        settings.pvariant_set = true;
        break;
      case 'b':
        settings.bfwd = false;
        settings.bfwd_set = true;
        break;
      case 'M':
        settings.pvariant = true;
        settings.pvariant_set = true;
        break;
      case 'm':
        settings.pvariant = false;
        settings.pvariant_set = true;
        break;
      default:
        break;
    }
  }
}

// Shares pvariant_set with variant_letters, so whichever decides first wins: 'M' there makes a
// later 'm' here do nothing. bfwd_set is not asked, so after a lone 'b' there the choice of
// pvariant is still open here.
void optimize_letters(drv_settings& settings, const std::string& argument) {
  if (settings.pvariant_set) return;
  for (char c : argument) {
    if (c == 'M') settings.pvariant = true;
    else if (c == 'm') settings.pvariant = false;
    else continue;
    settings.pvariant_set = true;
  }
}

/// The entries by the first two characters of their names, so that an
/// argument is compared only with the few entries that can begin it, not
/// with the whole table. A bucket's entries stay in table order; entries
/// of other beginnings that share the bucket are told apart by the
/// characters themselves.
class entry_index {
 public:
  // A counting sort. The first pass counts the entries of bucket b in count[b + 1], and the
  // running sum turns that into the place where each bucket starts: buckets of 2, 0 and 3 entries
  // give 0, 2, 2, 5. Going through the table in order again keeps table order within a bucket.
  entry_index() {
    std::array<std::uint16_t, buckets + 1> count{};
    for (const option_entry* e = option_table; e->name != nullptr; ++e)
      if (e->name[0] != '\0' && e->name[1] != '\0') ++count[bucket(e->name[0], e->name[1]) + 1];
    for (std::size_t b = 0; b < buckets; ++b) count[b + 1] = static_cast<std::uint16_t>(count[b + 1] + count[b]);
    // Saved before the second pass, which moves count on with every entry it places.
    start = count;
    for (const option_entry* e = option_table; e->name != nullptr; ++e)
      if (e->name[0] != '\0' && e->name[1] != '\0')
        order[count[bucket(e->name[0], e->name[1])]++] = static_cast<std::uint16_t>(e - option_table);
  }

  /// The entries whose names begin with `first` and `second` (and a few
  /// others), in table order: [begin, end) of the table's numbers.
  const std::uint16_t* begin(char first, char second) const { return &order[start[bucket(first, second)]]; }
  const std::uint16_t* end(char first, char second) const { return &order[start[bucket(first, second) + 1]]; }

 private:
  /// A power of two; the entries begin with some 150 different pairs.
  static constexpr std::size_t buckets = 512;
  // Going through unsigned char keeps characters above 127 from becoming negative. For "-c" this
  // is (45 * 37 + 99) & 511 = 1764 & 511 = 228.
  static std::size_t bucket(char first, char second) {
    const auto a = static_cast<unsigned char>(first), b = static_cast<unsigned char>(second);
    return (a * 37u + b) & (buckets - 1);
  }
  std::array<std::uint16_t, buckets + 1> start{};
  // Holds positions in option_table, so these must fit in 16 bits, and OPTION_ENTRIES must not be
  // below the number of entries placed.
  std::array<std::uint16_t, OPTION_ENTRIES> order{};
};

const entry_index& index_of_entries() {
  // Built on the first call and kept; option_table must not change after that.
  static const entry_index index;
  return index;
}

}  // namespace

// An entry that is not joined drops the argument. A joined one with the replacement "-x" and the
// argument "7" gives "-x7".
std::string option_word(const option_entry& entry, const std::string& argument) {
  std::string word = entry.replacement != nullptr ? entry.replacement : entry.name;
  if (entry.joined) word += argument;
  return word;
}

void route_option(liststore& store, strlist& list, const option_entry& entry,
                  const std::string& argument) {
  list_add(store, list, option_word(entry, argument));
}

// `name` is the entry's name from the table, not the argument as typed. A name without a branch
// here changes nothing, so a new special entry needs a branch of its own.
void special_option(drv_run& run, const std::string& name, const std::string& argument) {
  drv_settings& s = run.settings;
  if (name == "-c") s.stop_obj = true;
  else if (name == "-cs") s.stop_src = true;
  else if (name == "-cl") s.stop_lno = true;
  else if (name == "-cf") s.skip_link = true;
  else if (name == "-E" || name == "-Em") s.c_only = true;
  else if (name == "-f") arg_push(run.args, argument);
  else if (name == "-o") s.outname = argument;
  else if (name == "-v") s.verbose = 1;
  else if (name == "-v0") s.verbose = 2;
  else if (name == "-ihex") s.format = 'h';
  else if (name == "-ieee") s.format = 'i';
  else if (name == "-srec") s.format = 's';
  else if (name == "-nolib") s.nolib = true;
  else if (name == "-notrap") s.notrap = true;
  else if (name == "-P") s.pxros = true;
  else if (name == "-M") {
    // The first -M with a letter wins, and only that letter is kept: "sl" gives 's'. A bare -M
    // leaves the choice open.
    if (!s.model_set && !argument.empty()) {
      s.model = argument[0];
      s.model_set = true;
    }
  } else if (name == "-F") float_letters(s, argument);
  else if (name == "-B") variant_letters(s, argument);
  else if (name == "-O") optimize_letters(s, argument);
  else if (name == "-x") {
    if (argument.empty() || argument.find('i') != std::string::npos) s.ext = true;
    else s.extm = true;
  } else if (name == "-g") {
    if (argument.find('s') != std::string::npos) s.ieee_c1 = true;
  } else if (name == "PR" || name == "PRINT") {
    // PR and NOPR undo each other, so the last one given counts. Both spellings are stored as
    // "PR": PRINT with "(a.lst)" becomes "PR(a.lst)".
    s.listing = "PR" + argument;
    s.nopr = false;
  } else if (name == "NOPR" || name == "NOPRINT") {
    s.listing.reset();
    s.nopr = true;
  }
}

option_match match_entries(
    const std::string& arg,
    const std::function<std::optional<std::string>()>& next) {
  option_match match;
  match_entries(arg, next, match);
  return match;
}

// Fills a match the caller owns, clearing what an earlier call left. When `missing` is set, the
// hits may be incomplete, so it must be tested first.
void match_entries(const std::string& arg,
                   const std::function<std::optional<std::string>()>& next,
                   option_match& match) {
  match.hits.clear();
  match.missing = nullptr;
  // Several entries may need the following word. It is taken from the stream at most once and
  // shared by them; asking again would swallow another argument.
  std::optional<std::string> nextword;
  bool fetched = false;
  /// Every name has two characters at least.
  if (arg.size() < 2) return;
  const entry_index& index = index_of_entries();
  const std::uint16_t* const last = index.end(arg[0], arg[1]);
  for (const std::uint16_t* at = index.begin(arg[0], arg[1]); at != last; ++at) {
    const option_entry* e = &option_table[*at];
    // Different pairs of characters can share a bucket.
    if (e->name[0] != arg[0] || e->name[1] != arg[1]) continue;
    std::size_t len = std::strlen(e->name);
    if (arg.compare(0, len, e->name) != 0) continue;
    const std::string_view rest = std::string_view(arg).substr(len);
    const std::string* argument = nullptr;
    switch (e->argform) {
      case arg_form::none:
        // A joined entry accepts a rest that does not begin with a letter, since a letter would
        // make it a longer word: a joined PR would take "(x)" from "PR(x)" but not match "PRINT".
        if (!rest.empty() && (!e->joined || is_letter(rest[0]))) continue;
        break;
      case arg_form::attached:
        if (rest.empty()) continue;
        break;
      case arg_form::either:
        // An attached rest is used first; the following word is asked for only when there is none.
        if (!rest.empty()) break;
        if (!fetched) {
          nextword = next();
          fetched = true;
        }
        if (!nextword) {
          match.missing = e;
          return;
        }
        argument = &*nextword;
        break;
    }
    if (argument != nullptr) {
      match.hits.push_back(option_hit{e, *argument});
    } else {
      match.hits.push_back(option_hit{e, std::string(rest)});
    }
  }
}

// Gives a pattern, not a finished text: its "%s" is left for fatal to fill. An empty argument is
// reported as a control.
const char* unmatched_message(const std::string& arg) {
  return !arg.empty() && arg[0] == '-' ? "unrecognized option: \"%s\""
                                       : "unrecognized control: \"%s\"";
}

void match_option(drv_run& run, const std::string& arg) {
  // Every entry is matched before any acts: no argument matches both an
  // entry that acts on the stream ("-f") and a later one that reads from it.
  option_match match = match_entries(arg, [&run] { return arg_next(run.args); });
  // Comes before the test for no hits: an option whose word is missing may have none and would be
  // reported as unrecognized.
  if (match.missing != nullptr) fatal(MISSING_ARGUMENT, match.missing->name);
  if (match.hits.empty()) fatal(unmatched_message(arg), arg);
  for (const option_hit& hit : match.hits) {
    const option_entry& e = *hit.entry;
    // One hit can go to several lists: phases of 5 has bits 0 and 2, so the word goes to copts and
    // aopts.
    for (unsigned bit = 0; bit < 8; ++bit)
      if ((e.phases & (1u << bit)) != 0)
        route_option(run.nodes, phase_list(run, bit), e, hit.argument);
    if (e.special) special_option(run, e.name, hit.argument);
  }
}

void print_usage(std::FILE* stream) {
  static const char* const lines[] = {
      "Usage: %s [options] files",
      "Options:",
      "   -V        display version header",
      "   -?        display this text",
      "   -cs       don't assemble: stop at .src",
      "   -c        don't link: stop at .obj",
      "   -cl       don't locate: stop at .lno",
      "   -cf       skip the linking phase; call the locator directly",
      "   -nolib    don't link with the standard libraries",
      "   -notrap   use a floating point library without trap handler",
      "   -ihex     produce an Intel hex output file",
      "   -ieee     produce an IEEE-695 output file",
      "   -srec     produce an S-record output file",
      "   -f <file> read arguments from file (\"-\" denotes standard input)",
      "   -o <file> specify the output file",
      "   -Wm<arg>  pass argument directly to the macro processor",
      "   -Wa<arg>  pass argument directly to the assembler",
      "   -Wc<arg>  pass argument directly to the compiler",
      "   -Wl<arg>  pass argument directly to the linker",
      "   -Wo<arg>  pass argument directly to the locator",
      "   -Wf<arg>  pass argument directly to the object formatter",
      "   -v        verbose option: show commands invoked",
      "   -v0       same as -v, but commands are not started",
      "Remaining options are passed to the appropriate compiler phase.",
  };
  // All lines pass through msg_format, not just the first, so a percent sign meant literally has
  // to be written "%%".
  for (const char* line : lines) {
    std::string text = msg_format(line, ident.progname) + '\n';
    std::fwrite(text.data(), 1, text.size(), stream);
  }
}
