# Run by cpack (CPACK_PRE_BUILD_SCRIPTS) on the staged tree of a package
# before it is packed. For the .deb it makes the Debian layout: the default
# rules file in /etc, where the FHS puts the configuration of a /usr
# install (mk392 looks there when its own ../etc has none), the manual
# pages compressed, and the copyright file and changelog in
# /usr/share/doc/tool392. The tarball keeps the tree of an install.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
set(root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
if(NOT EXISTS "${root}/usr/bin")
  message(FATAL_ERROR "debian-layout: no usr/bin in ${root}")
endif()

file(MAKE_DIRECTORY "${root}/etc")
file(RENAME "${root}/usr/etc/mk392.mk" "${root}/etc/mk392.mk")
file(REMOVE_RECURSE "${root}/usr/etc")

# gzip -9n: the best compression, no name or time in the header, so the
# package is the same from one build to the next.
find_program(GZIP gzip REQUIRED)
function(compress file)
  execute_process(COMMAND ${GZIP} -9nf "${file}" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "debian-layout: gzip ${file} ended with ${status}")
  endif()
endfunction()
file(GLOB pages "${root}/usr/share/man/man1/*.1")
foreach(page IN LISTS pages)
  compress("${page}")
endforeach()

set(doc "${root}/usr/share/doc/${CPACK_PACKAGE_NAME}")
file(MAKE_DIRECTORY "${doc}")
file(COPY "${CPACK_TOOL392_DEBIAN_DIR}/copyright" DESTINATION "${doc}")
# The date of the build (SOURCE_DATE_EPOCH when set, for a reproducible one).
string(TIMESTAMP date "%a, %d %b %Y %H:%M:%S +0000" UTC)
file(WRITE "${doc}/changelog"
  "${CPACK_PACKAGE_NAME} (${CPACK_PACKAGE_VERSION}) unstable; urgency=medium\n\n"
  "  * Release ${CPACK_PACKAGE_VERSION}.\n\n"
  " -- ${CPACK_PACKAGE_CONTACT}  ${date}\n")
compress("${doc}/changelog")
file(CHMOD "${doc}/copyright" "${doc}/changelog.gz" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
