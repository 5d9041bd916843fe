# Packages: "cpack" in the build tree makes a .tar.gz and a .deb of what
# "cmake --install" installs, at the same places below the prefix: bin/,
# etc/mk392.mk, share/man/man1 and share/bash-completion/completions. The
# tarball unpacks into one directory that can go anywhere (the programs
# find etc/ beside their own directory). The .deb installs below /usr in
# Debian's layout (debian-layout.cmake): /etc/mk392.mk as a conffile,
# compressed manual pages, a copyright file and a changelog.
set(CPACK_PACKAGE_NAME tool392)
set(CPACK_PACKAGE_VENDOR tool392)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "mk392 and cc392, the build front end of the 70392 cross toolchain")
set(CPACK_PACKAGE_CONTACT "tool392 maintainers <maintainers@tool392.example.org>")
# The extended description, below the summary line that cpack writes.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "mk392 is a make utility with its own makefile language; cc392 is the
compiler driver that runs the phase programs of the 70392 toolchain
(preprocessor, compiler, assembler, linker and object formatters),
which are not part of this package.")
set(CPACK_GENERATOR TGZ DEB)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
# The libraries the programs need, worked out from the programs when the
# Debian tool for it is there; else the C and C++ run-time libraries,
# which covers a build with either kind of run-time.
find_program(TOOL392_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(TOOL392_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libstdc++6, libgcc-s1")
endif()

# mk392 loads libcurl only for a remote result cache (an http:// or
# https:// MK392_CACHE), and builds without one when it is missing.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libcurl4")

set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_LIST_DIR}/debian/conffiles)
set(CPACK_TOOL392_DEBIAN_DIR ${CMAKE_CURRENT_LIST_DIR}/debian)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/debian-layout.cmake)

include(CPack)
