// File names written in DOS form, as the host's file system knows them.
#ifndef COMMON_DOSNAME_H
#define COMMON_DOSNAME_H

#include <string>

/// The name under which the file system finds the file that a makefile,
/// a command line or an argument file names `name`. Names written for DOS
/// separate directories with '\'; this host's separator stands in their
/// place. The name as written stays what the programs compare, store and
/// show; only the question to the file system uses this one.
std::string hostpath(const std::string& name);

#endif
