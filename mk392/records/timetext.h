// How -d shows a file time.
#ifndef MK392_TIMETEXT_H
#define MK392_TIMETEXT_H

#include <string>

#include "host.h"

/// The seconds since 1970 in hexadecimal (at least eight digits), a dot
/// and the nanoseconds (nine decimal digits): 0x6b2f3e98.250000000, so two
/// times within one second read differently. A time before 1970 has a
/// minus sign before the 0x; a file that does not exist reads 0x80000000,
/// with no dot.
std::string timetext(host::filetime_t t);

#endif
