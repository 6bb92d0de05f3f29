set(BENCH_LIBS station_shell)
# It starts the built program, laid out in a station folder of its own.
add_dependencies(bench_${name} station)
target_compile_definitions(bench_${name} PRIVATE STATION_SOURCE_FOLDER="${CMAKE_SOURCE_DIR}"
                                                 STATION_BUILD_FOLDER="${CMAKE_BINARY_DIR}")
