// The C compiles of a cc392 command line, as clang tools (clangd) read
// them from a compile database. The command line is read with the
// driver's own classification and option table, and nothing is run,
// written or kept: tools such as mk392 call this for lines they do not
// run.
#ifndef CC392_COMPILE_COMMANDS_H
#define CC392_COMPILE_COMMANDS_H

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

/// One C source and the words a clang tool reads for it.
struct compdb_entry {
  std::string file;                    ///< the source, as the compiler opens it
  std::vector<std::string> arguments;  ///< "clang", "-xc", options, "-c", file
};

/// Opens an argument file named by "-f"; nullptr when it cannot.
using argfile_opener = std::function<std::FILE*(const std::string& name)>;

/// The C sources that the cc392 command line `words` compiles (word 0 the
/// program, then its arguments, as mk392 starts it), each with the clang
/// arguments for it, in the order cc392 compiles them. `cc392opt`: the
/// value of CC392OPT that the command sees (none when unset); its words
/// come first, as in cc392. Argument files ("-f") are opened with `open`,
/// by default from the file system under the host's form of the name;
/// "-" (standard input) cannot be read then. A line on which cc392 would
/// stop before compiling ("-V", "-?", "--help", "--version") has no
/// entries. False, with `error` the message with which cc392 would end
/// (or why an argument file cannot be read), when cc392 would refuse the
/// line.
bool compdb_entries(const std::vector<std::string>& words,
                    const std::optional<std::string>& cc392opt,
                    std::vector<compdb_entry>& entries, std::string& error,
                    const argfile_opener& open = {});

/// The clang arguments for a C source `file` that the compiler gets with
/// the options `copts` (its option list, in order): "clang", "-xc", the
/// options clang reads in the same sense, "-c" and the file. -D and -U
/// are kept, -I with its directory in the host's form, "-w" (no warnings)
/// stays "-w". Everything else is dropped: the memory model, the library
/// and floating-point choices, debug and optimisation options and the
/// stop options change no meaning of the source that clang could be told
/// about (the compiler defines no macro for them), and clang would take
/// several of them (-M, -x, -m, -E) for options of its own.
std::vector<std::string> compdb_arguments(const std::vector<std::string>& copts,
                                          const std::string& file);

/// `text` as a JSON string, with its quotes: '"' and '\' escaped, control
/// characters as \b, \f, \n, \r, \t or \u00XX; other bytes as they are.
std::string json_string(const std::string& text);

/// True when `text` is well-formed UTF-8 (no overlong forms, surrogates
/// or code points past U+10FFFF): JSON text is Unicode, and clang tools
/// refuse a whole compile database that holds anything else.
bool utf8_valid(const std::string& text);

/// True when every text of the entry (its directory too) is well-formed
/// UTF-8, so that the entry can be written as JSON.
bool compdb_utf8(const std::string& directory, const compdb_entry& entry);

/// One entry of a compile database, on one line without a line end:
/// {"directory": ..., "file": ..., "arguments": [...]}. `directory` is the
/// directory the command runs in (absolute).
std::string compdb_json(const std::string& directory, const compdb_entry& entry);

#endif
