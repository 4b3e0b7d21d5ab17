# Helpers shared by the subsystem folders.

# vantorel_library(NAME SOURCES... [LIBS ...])
function(vantorel_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
endfunction()

# vantorel_program(NAME SOURCES... [LIBS ...]) — one utility executable.
function(vantorel_program name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
endfunction()

# vantorel_test(NAME SOURCES... [LIBS ...]) — a GoogleTest executable run by ctest.
# Tests that run a utility find it through the VANTOREL_BIN environment variable.
# The sound is off unless a test chooses a backend itself: no test makes noise.
function(vantorel_test name)
  if(NOT VANTOREL_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    VANTOREL_BIN_DIR="${PROJECT_BINARY_DIR}/bin"
    VANTOREL_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  gtest_discover_tests(${name}
    PROPERTIES ENVIRONMENT "VANTOREL_BIN=${PROJECT_BINARY_DIR}/bin;VANTOREL_SOUND=off"
    DISCOVERY_TIMEOUT 60)
endfunction()

# vantorel_fuzzer(NAME SOURCES... [LIBS ...]) — a libFuzzer target, built only with VANTOREL_FUZZ.
function(vantorel_fuzzer name)
  if(NOT VANTOREL_FUZZ)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/fuzz)
endfunction()
