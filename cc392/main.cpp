/*
 * Hands the command line to drv_main, whose result becomes the exit status.
 */
#include "s_main.h"

int main(int argc, char** argv) { return drv_main(argc, argv); }
