// The built-in functions of macro references.
#ifndef MK392_FUNCTIONS_H
#define MK392_FUNCTIONS_H

#include <string>

struct readrun;

/// The result of the call text "name arguments..." (already expanded).
std::string callfunction(readrun& run, const std::string& text);

#endif
