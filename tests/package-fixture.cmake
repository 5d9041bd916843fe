# Makes the tarball that the case e2e/package/tarball unpacks, afresh in a
# directory of its own: cmake -DBUILD=<build tree> -DOUT=<directory> -P.
file(REMOVE_RECURSE ${OUT})
execute_process(COMMAND ${CMAKE_CPACK_COMMAND} -G TGZ -B ${OUT} --config ${BUILD}/CPackConfig.cmake
  WORKING_DIRECTORY ${BUILD} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cpack ended with ${status}")
endif()
