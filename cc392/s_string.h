// String copies and file-name editing.
#ifndef CC392_S_STRING_H
#define CC392_S_STRING_H

#include <string>

/// A copy of `text`.
std::string dupstr(const std::string& text);

/// `first` followed by `second`.
std::string catstr(const std::string& first, const std::string& second);

/// The file name of `path` (everything after its last '\', '/' or ':')
/// with the text from its last '.' replaced by `ext`; a name without a
/// '.' gets `ext` appended.
std::string base_ext(const std::string& path, const std::string& ext);

#endif
