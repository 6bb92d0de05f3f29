station_test(harness LIBS Qt6::Core)
# The harness checks this tree's own registration and scripts.
target_compile_definitions(test_harness_objs PRIVATE STATION_CTEST="${CMAKE_CTEST_COMMAND}"
  STATION_TREE_SOURCE="${CMAKE_SOURCE_DIR}" STATION_TREE_BUILD="${CMAKE_BINARY_DIR}")
