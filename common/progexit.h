// The single way out of a run.
#ifndef COMMON_PROGEXIT_H
#define COMMON_PROGEXIT_H

/// Thrown by the exit paths of both programs (mk392's quit, error and
/// fatal, cc392's drv_exit) and caught at the top of main, of a nested run
/// or of a test, so that nothing deep inside calls exit().
struct progexit {
  int status;
};

#endif
