// Host hooks run on the way out.
#ifndef CC392_S_VMS_H
#define CC392_S_VMS_H

/// Called by cleanup with "COPYRIGHT". The entries a run adds live in its
/// own environment and end with it, so there is nothing to undo here;
/// returns 1 like the hosts that need no action. Safe in a signal handler.
int env_drop(const char* name);

#endif
