# The Flash movie player's web files: Ruffle (installed by npm from package-lock.json) and our host page, laid
# into <build>/ruffle beside the program. scripts/lay-station copies that folder into the station folder.
set(STATION_RUFFLE_SRC ${CMAKE_SOURCE_DIR}/node_modules/@ruffle-rs/ruffle)
set(STATION_RUFFLE_OUT ${CMAKE_BINARY_DIR}/ruffle)

if(NOT EXISTS ${STATION_RUFFLE_SRC}/ruffle.js)
  find_program(NPM_PROGRAM npm)
  if(NPM_PROGRAM)
    message(STATUS "Installing the movie player's web files (npm ci)")
    execute_process(COMMAND ${NPM_PROGRAM} ci --no-audit --no-fund WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
                    RESULT_VARIABLE npm_result OUTPUT_QUIET)
  endif()
  if(NOT EXISTS ${STATION_RUFFLE_SRC}/ruffle.js)
    message(WARNING "node_modules/@ruffle-rs/ruffle is missing (run scripts/deps): .swf movies will not play")
  endif()
endif()

file(GLOB station_ruffle_files CONFIGURE_DEPENDS ${STATION_RUFFLE_SRC}/*.js ${STATION_RUFFLE_SRC}/*.wasm
     ${STATION_RUFFLE_SRC}/LICENSE*)
file(GLOB station_ruffle_host CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/ruffle-host/*)
set(station_ruffle_stamp ${STATION_RUFFLE_OUT}/.copied)
add_custom_command(OUTPUT ${station_ruffle_stamp}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${STATION_RUFFLE_OUT}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${station_ruffle_files} ${station_ruffle_host} ${STATION_RUFFLE_OUT}
  COMMAND ${CMAKE_COMMAND} -E touch ${station_ruffle_stamp}
  DEPENDS ${station_ruffle_files} ${station_ruffle_host}
  COMMENT "Laying out the movie player's web files")
add_custom_target(station_ruffle ALL DEPENDS ${station_ruffle_stamp})
add_dependencies(station_platform_movie station_ruffle)
target_compile_definitions(station_platform_movie PRIVATE STATION_RUFFLE_BUILD_DIR="${STATION_RUFFLE_OUT}")
