// File-name editing.
#ifndef CC392_FILENAME_H
#define CC392_FILENAME_H

#include <string>

/// The file name of `path` (everything after its last '\', '/' or ':')
/// with the text from its last '.' replaced by `ext`; a name without a
/// '.' gets `ext` appended.
std::string base_ext(const std::string& path, const std::string& ext);

#endif
