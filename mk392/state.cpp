/*
 * Holds the single definitions of the run's global variables with their start values; readrules
 * alone among the counters starts at 1.
 */
#include "state.h"

#include "id.h"

const idrecord ident = {"70392 program builder", "mk392", "1.0", "1"};

makerun mk;
std::unordered_map<std::string, macro*> macroindex;

int level = 0;
int readrules = 1;
int dcount = 0;
std::vector<std::string> makefiles;
std::vector<std::string> cmdmacros;
std::string makeflags;
int keptfailures = 0;

volatile std::sig_atomic_t interrupted = 0;
bool hascurtarget = false;
std::string curtarget;
