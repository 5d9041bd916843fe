/*
 * A hook that ignores its argument and reports 1 without any work.
 */
#include "s_vms.h"

int env_drop(const char* name) {
  (void)name;
  return 1;
}
