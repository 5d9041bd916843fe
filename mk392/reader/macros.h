// Macros: their definition, lookup and expansion.
#ifndef MK392_MACROS_H
#define MK392_MACROS_H

#include <string>

#include "records.h"

struct readrun;

/// The record of `name`, made if there is none (its value from the
/// environment on first lookup). Ends the run on a loop.
macro* lookupmacro(readrun& run, const std::string& name, bool fixed);
void setmacro(readrun& run, const std::string& name, const std::string& value, bool fixed);
/// 1 when `line` held '=' and was taken as a definition, else 0.
int definemacro(readrun& run, const std::string& line, bool fixed);
/// `text` fully expanded. `self`: the macro being defined (nullptr: none).
std::string expand(readrun& run, const std::string& text, const std::string* self = nullptr);
/// `text` fully expanded, appended to `out` (whose room is reused).
void expandappend(readrun& run, std::string& out, const std::string& text);
/// "$(name)", "${name}" or "$name" for closer ')', '}' or 0.
std::string macroref(const std::string& name, char closer);
void exportmacro(readrun& run, const std::string& name);
/// The macro has a value: a target's local macro, or the table's record
/// (looked up as a reference would be).
bool macrodefined(readrun& run, const std::string& name);
/// The value of the macro (looked up with fixed 0, so a name not yet known
/// takes the environment's value); false when it has none.
bool macrovalue(readrun& run, const std::string& name, std::string& value);

#endif
