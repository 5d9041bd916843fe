# Record, macro and reader benchmarks of mk392, built only when Google
# Benchmark is installed.
if(NOT benchmark_FOUND)
  find_package(benchmark QUIET)
endif()
if(benchmark_FOUND)
  add_executable(records_bench ${CMAKE_CURRENT_LIST_DIR}/records_bench.cpp)
  target_link_libraries(records_bench PRIVATE mk392testing benchmark::benchmark)
endif()
