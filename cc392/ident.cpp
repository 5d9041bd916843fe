// The identification record of cc392, in a file of its own: a program
// that links the driver's library for its reading of command lines (mk392
// --compdb) keeps its own record, and the linker takes this one only where
// no other is defined.
#include "id.h"

const idrecord ident = {"70392 steering program", "cc392", "1.0", "1"};
