# Makes the package that a case of e2e/package unpacks, afresh in a
# directory of its own: cmake -DBUILD=<build tree> -DOUT=<directory>
# [-DGENERATOR=DEB] -P (the tarball by default).
if(NOT GENERATOR)
  set(GENERATOR TGZ)
endif()
file(REMOVE_RECURSE ${OUT})
execute_process(COMMAND ${CMAKE_CPACK_COMMAND} -G ${GENERATOR} -B ${OUT} --config ${BUILD}/CPackConfig.cmake
  WORKING_DIRECTORY ${BUILD} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cpack ended with ${status}")
endif()
