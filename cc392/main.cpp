/*
 * Hands the command line to drv_main and returns its result as exit status.
 */
#include "driver.h"

int main(int argc, char** argv) { return drv_main(argc, argv); }
