#include "host_library.h"

#include <string>

#include <gtest/gtest.h>

/// The C library is always there to be loaded again; what is not there
/// is said by name.
TEST(HostLibrary, FindsSymbolsAndSaysWhatIsMissing) {
  std::string error;
  void* libc = host::openlibrary("libc.so.6", error);
  ASSERT_NE(libc, nullptr) << error;
  EXPECT_NE(host::librarysymbol(libc, "strlen", error), nullptr) << error;
  error.clear();
  EXPECT_EQ(host::librarysymbol(libc, "no_such_function_392", error), nullptr);
  EXPECT_NE(error.find("no_such_function_392"), std::string::npos) << error;
  error.clear();
  EXPECT_EQ(host::openlibrary("libnosuchlibrary392.so.1", error), nullptr);
  EXPECT_NE(error.find("libnosuchlibrary392.so.1"), std::string::npos) << error;
}
