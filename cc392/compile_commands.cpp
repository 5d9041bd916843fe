/*
 * Turns one cc392 command line into compilation database entries for clang, one for each C source.
 * compdb_entries reads the words through a stream of its own, sorts them into options, sources and
 * other inputs, and builds the entries only after the last word. compdb_arguments translates the
 * collected options for each source. compdb_json writes an entry as text; it does not check the
 * encoding, which compdb_utf8 does separately.
 */
#include "compile_commands.h"

#include <cstring>
#include <string_view>

#include "dosname.h"
#include "arg_stream.h"
#include "textfile.h"
#include "driver.h"
#include "options.h"
#include "messages.h"
#include "toolstart.h"

namespace {

/// What a compiler option becomes for clang: the word begins with
/// `prefix` and has more after it (`attached`) or is exactly it.
struct clang_rule {
  const char* prefix;
  bool attached;
  bool path;  ///< the rest is a directory: the host's form of it
};

// An option that no row matches is left out of the clang command. "-w" must be the whole word, so
// "-w2" does not match.
const clang_rule clang_rules[] = {
    {"-D", true, false},
    {"-U", true, false},
    {"-I", true, true},
    {"-w", false, false},
};

/// The argument stream of cc392 for one command line, without its side
/// effects: the words of CC392OPT, the lines of argument files (read as
/// cc392 reads them, nested as deep), then the command line.
struct stream {
  std::vector<std::string> envwords;
  std::size_t envnext = 0;
  // The words and the opener are held by reference, so both must outlive the stream.
  const std::vector<std::string>& words;
  // Starts at 1 because words[0] is the program name.
  std::size_t next = 1;
  std::vector<textfile> files;  ///< the top is read first
  const argfile_opener& open;
  std::string error;  ///< set: the line cannot be read further

  stream(const std::vector<std::string>& w, const argfile_opener& o) : words(w), open(o) {}
  ~stream() {
    for (const textfile& f : files) file_release(f.stream);
  }
  stream(const stream&) = delete;
  stream& operator=(const stream&) = delete;

  std::optional<std::string> get() {
    // After an error every source counts as used up. A caller that gets none must look at `error`
    // to tell a failure from the end of the arguments.
    if (!error.empty()) return std::nullopt;
    if (envnext < envwords.size()) return envwords[envnext++];
    while (!files.empty()) {
      if (std::optional<std::string> line = file_getline(files.back())) return line;
      std::FILE* done = files.back().stream;
      files.pop_back();
      // The end of a file and a failed read both end the lines, so the release is where a read
      // error shows.
      if (!file_release(done)) {
        error = "file read error";
        return std::nullopt;
      }
    }
    if (next < words.size()) return words[next++];
    return std::nullopt;
  }

  // Reports failure only through `error`; the next get() then returns none.
  void push(const std::string& name) {
    if (static_cast<int>(files.size()) >= ARGFILES) {
      error = msg_format("argument file stack overflow (\"%s\")", name);
      return;
    }
    std::FILE* f = nullptr;
    // A given opener is asked for every name, "-" as well. Without one, "-" leaves f null and ends
    // in the "cannot open" error, so standard input is not read.
    if (open) f = open(name);
    else if (name != "-") f = std::fopen(hostpath(name).c_str(), "r");
    if (f == nullptr) error = msg_format("cannot open \"%s\"", name);
    else files.push_back(textfile{f});
  }
};

}  // namespace

// Returns false with `error` set when the line is refused, and `entries` is then empty. True with
// no entries means that there is nothing to compile.
bool compdb_entries(const std::vector<std::string>& words,
                    const std::optional<std::string>& cc392opt,
                    std::vector<compdb_entry>& entries, std::string& error,
                    const argfile_opener& open) {
  entries.clear();
  error.clear();
  std::vector<const char*> argv;
  argv.reserve(words.size());
  for (const std::string& w : words) argv.push_back(w.c_str());
  // When startdecision does not say to go on, no source is looked at and the result is success
  // without entries.
  if (startdecision(static_cast<int>(argv.size()), argv.data()) != startresult::cont)
    return true;

  stream in(words, open);
  if (cc392opt) in.envwords = arg_split(*cc392opt);
  std::vector<std::string> copts, cfiles, outs;
  copts.reserve(8);
  copts.emplace_back("-e");
  option_match match;
  bool others = false;
  while (std::optional<std::string> arg = in.get()) {
    arg_kind kind = classify_arg(*arg);
    switch (kind) {
      case arg_kind::option:
      case arg_kind::control: {
        if (kind == arg_kind::control) upcase_word(*arg);
        // An option that needs an argument takes it from the same stream, so the argument may be
        // the next line of a file or, after the file's last line, the next word of the command
        // line.
        match_entries(*arg, [&in] { return in.get(); }, match);
        // Tested before `missing`, because a failed stream also returns none and would otherwise
        // be reported as a missing argument. The break leaves only the switch; the same test below
        // it ends the loop.
        if (!in.error.empty()) break;
        if (match.missing != nullptr) {
          error = msg_format(MISSING_ARGUMENT, match.missing->name);
          return false;
        }
        if (match.hits.empty()) {
          error = msg_format(unmatched_message(*arg), *arg);
          return false;
        }
        // One word can match several entries. Only those with the P_C phase are kept for clang,
        // while "-f" acts on the stream whatever its phases.
        for (const option_hit& hit : match.hits) {
          if ((hit.entry->phases & P_C) != 0)
            copts.push_back(option_word(*hit.entry, hit.argument));
          if (hit.entry->special && std::strcmp(hit.entry->name, "-f") == 0)
            in.push(hit.argument);
        }
        break;
      }
      case arg_kind::c_source:
        cfiles.push_back(*arg);
        // `others` records that there was an input besides the located names in `outs`;
        // inputs_refused decides from the two together.
        others = true;
        break;
      case arg_kind::located:
        outs.push_back(*arg);
        break;
      case arg_kind::ili:
      case arg_kind::ilo:
        break;
      default:
        others = true;
        break;
    }
    if (!in.error.empty()) break;
  }
  if (!in.error.empty()) {
    error = in.error;
    return false;
  }
  if (std::optional<std::string> refused = inputs_refused(outs, others)) {
    error = *refused;
    return false;
  }
  // Entries are made after the whole stream is read, so an option also applies to the sources
  // before it: in "a.c -DX b.c" both files get -DX.
  for (const std::string& f : cfiles) {
    std::string file = hostpath(f);
    entries.push_back({file, compdb_arguments(copts, file)});
  }
  return true;
}

// Keeps the order of the options. With the options "-e", "-DA=1" and "-w" and the file "x.c" the
// result is clang -xc -DA=1 -w -c x.c; "-e" has no rule and is dropped.
std::vector<std::string> compdb_arguments(const std::vector<std::string>& copts,
                                          const std::string& file) {
  std::vector<std::string> args;
  args.reserve(copts.size() + 4);
  args.emplace_back("clang");
  args.emplace_back("-xc");
  for (const std::string& word : copts) {
    for (const clang_rule& r : clang_rules) {
      const std::string_view prefix = r.prefix;
      if (word.compare(0, prefix.size(), prefix) != 0) continue;
      const std::string_view rest = std::string_view(word).substr(prefix.size());
      // Equal means that the rule does not fit: "-D" alone has attached true and an empty rest,
      // and "-w2" has attached false and a rest of "2".
      if (r.attached == rest.empty()) continue;
      if (r.path) {
        args.push_back(std::string(prefix) + hostpath(std::string(rest)));
      } else {
        args.push_back(word);
      }
      break;
    }
  }
  args.emplace_back("-c");
  args.push_back(file);
  return args;
}

namespace {

/// Appends `text` as a JSON string, with its quotes: the stretches that
/// need no escape are copied whole.
/// The bytes that a JSON string cannot hold as they are.
struct escapes {
  bool needed[256] = {};
  constexpr escapes() {
    for (int c = 0; c < 0x20; ++c) needed[c] = true;
    needed[static_cast<unsigned char>('"')] = needed[static_cast<unsigned char>('\\')] = true;
  }
};
// Filled at compile time. Bytes from 0x80 up are not marked and are copied as they are, so the
// output is valid UTF-8 only if the input is.
constexpr escapes json_escapes;

void append_json(std::string& out, std::string_view text) {
  out += '"';
  std::size_t from = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (!json_escapes.needed[c]) continue;
    // `from` is the start of the stretch not yet copied. For a"b the quote at i = 1 copies a, sets
    // `from` to 2 and adds the escaped quote; the b is copied after the loop.
    out.append(text, from, i - from);
    from = i + 1;
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default: {
        static const char hex[] = "0123456789abcdef";
        out += "\\u00";
        out += hex[c >> 4];
        out += hex[c & 0xf];
      }
    }
  }
  out.append(text, from, text.size() - from);
  out += '"';
}

}  // namespace

std::string json_string(const std::string& text) {
  std::string out;
  out.reserve(text.size() + 2);
  append_json(out, text);
  return out;
}

// The first byte of a sequence gives its length and, for four values, a narrower range for the
// second byte. An empty text is valid.
bool utf8_valid(const std::string& text) {
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n;) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    std::size_t more = 0;
    unsigned int low = 0x80, high = 0xbf;  // the range of the second byte
    if (c >= 0xc2 && c <= 0xdf) {
      more = 1;
    } else if (c >= 0xe0 && c <= 0xef) {
      more = 2;
      if (c == 0xe0) low = 0xa0;   // overlong
      if (c == 0xed) high = 0x9f;  // surrogates
    } else if (c >= 0xf0 && c <= 0xf4) {
      more = 3;
      if (c == 0xf0) low = 0x90;   // overlong
      if (c == 0xf4) high = 0x8f;  // past U+10FFFF
    } else {
      // Reached by a continuation byte with no lead (0x80 to 0xbf), by 0xc0 and 0xc1, which could
      // only start overlong forms, and by 0xf5 and above.
      return false;
    }
    // The last byte of the sequence is at i + more and must lie inside the text: a lone 0xc3 at
    // the end has more = 1 and is refused.
    if (i + more >= n) return false;
    for (std::size_t k = 1; k <= more; ++k) {
      const auto b = static_cast<unsigned char>(text[i + k]);
      // The narrowed range holds for the second byte only; e0 80 80 fails here because 0x80 is
      // below 0xa0.
      if (k == 1 ? (b < low || b > high) : (b < 0x80 || b > 0xbf)) return false;
    }
    i += more + 1;
  }
  return true;
}

bool compdb_utf8(const std::string& directory, const compdb_entry& entry) {
  if (!utf8_valid(directory) || !utf8_valid(entry.file)) return false;
  for (const std::string& a : entry.arguments)
    if (!utf8_valid(a)) return false;
  return true;
}

std::string compdb_json(const std::string& directory, const compdb_entry& entry) {
  static constexpr std::string_view head = "{\"directory\": ", middle = ", \"file\": ",
                                    list = ", \"arguments\": [", comma = ", ", tail = "]}";
  /// The room of the text without escapes, so that it is made at its size.
  std::size_t size = head.size() + directory.size() + middle.size() + entry.file.size() +
                     list.size() + tail.size() + 4;
  // Two quotes and a comma for each argument, one comma more than is written. Escapes are not
  // counted; they only make the string grow past the reserved room.
  for (const std::string& a : entry.arguments) size += a.size() + 2 + comma.size();
  std::string text;
  text.reserve(size);
  text += head;
  append_json(text, directory);
  text += middle;
  append_json(text, entry.file);
  text += list;
  for (std::size_t i = 0; i < entry.arguments.size(); ++i) {
    if (i != 0) text += comma;
    append_json(text, entry.arguments[i]);
  }
  text += tail;
  return text;
}
