find_package(Qt6 REQUIRED COMPONENTS QuickWidgets)
station_test(movie LIBS station_platform_movie station_demo_movies Qt6::QuickWidgets WEB)

# Fuzz target for the movie header readers (libFuzzer needs clang).
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  add_executable(fuzz_swf_readers ${CMAKE_CURRENT_SOURCE_DIR}/movie/fuzz/swf_fuzz.cpp
    ${CMAKE_SOURCE_DIR}/src/platform/movie/swf_header.cpp ${CMAKE_SOURCE_DIR}/src/platform/movie/swf_check.cpp
    ${CMAKE_SOURCE_DIR}/src/platform/movie/swf_unpack.cpp
    ${CMAKE_SOURCE_DIR}/src/overlays/clsSWFHeaderParser.cpp ${CMAKE_SOURCE_DIR}/src/core/shared/file_notice.cpp
    ${CMAKE_SOURCE_DIR}/src/platform/file_start.cpp ${CMAKE_SOURCE_DIR}/src/platform/dialogs.cpp
    ${CMAKE_SOURCE_DIR}/src/platform/platform.cpp ${CMAKE_SOURCE_DIR}/src/platform/appfolder/app_folder.cpp)
  target_include_directories(fuzz_swf_readers PRIVATE ${CMAKE_SOURCE_DIR}/src)
  target_compile_options(fuzz_swf_readers PRIVATE -fsanitize=fuzzer,address,undefined -fno-omit-frame-pointer)
  target_link_options(fuzz_swf_readers PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(fuzz_swf_readers PRIVATE Qt6::Gui ZLIB::ZLIB LibLZMA::LibLZMA)
endif()
