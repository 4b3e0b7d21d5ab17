# Helpers shared by the subsystem folders.

# vantorel_library(NAME SOURCES... [LIBS ...])
function(vantorel_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
endfunction()

# vantorel_platform_component(NAME [LIBS ...] [PRIVATE_LIBS ...] [TEST_LIBS ...])
# One component of platform/: the library platform_NAME from the folder's
# sources, linking the components below it (LIBS) and what it uses from the
# system (PRIVATE_LIBS); its tests/*_test.cpp become platform_NAME_tests,
# whose machine has the services that tests/machine_services.cpp names (see
# platform/machine/machine_services.h). Its tests/*_terminal_test.cpp run
# programs and are added by its own CMakeLists.txt (vantorel_terminal_test).
function(vantorel_platform_component name)
  cmake_parse_arguments(ARG "" "" "LIBS;PRIVATE_LIBS;TEST_LIBS" ${ARGN})
  set(target platform_${name})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  vantorel_library(${target} SOURCES ${sources} LIBS ${ARG_LIBS})
  target_link_libraries(${target} PRIVATE ${ARG_PRIVATE_LIBS})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*_test.cpp)
  list(FILTER tests EXCLUDE REGEX "_terminal_test\\.cpp$")
  if(tests)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/tests/machine_services.cpp)
      list(APPEND tests ${CMAKE_CURRENT_SOURCE_DIR}/tests/machine_services.cpp)
    endif()
    vantorel_test(${target}_tests SOURCES ${tests} LIBS ${target} ${ARG_TEST_LIBS})
  endif()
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
# The data folders name nothing, so that no installed data answers for a file
# that a test leaves out.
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
  set_target_properties(${name} PROPERTIES VANTOREL_TEST ON)
  set(environment
    VANTOREL_BIN=${PROJECT_BINARY_DIR}/bin VANTOREL_SOUND=off
    XDG_DATA_HOME=${PROJECT_BINARY_DIR}/no-data XDG_DATA_DIRS=${PROJECT_BINARY_DIR}/no-data)
  gtest_discover_tests(${name}
    PROPERTIES ENVIRONMENT "${environment}"
    DISCOVERY_TIMEOUT 60)
endfunction()

# vantorel_terminal_test(NAME SOURCES... PROGRAMS... [LIBS ...]) — end-to-end
# tests that run the PROGRAMS in a pseudo-terminal (tests/harness). By name
# they are tests/*_terminal_test.cpp beside the code of what they run.
function(vantorel_terminal_test name)
  if(NOT VANTOREL_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;PROGRAMS;LIBS" ${ARGN})
  vantorel_test(${name} SOURCES ${ARG_SOURCES} LIBS terminal_harness ${ARG_LIBS})
  add_dependencies(${name} ${ARG_PROGRAMS})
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
  set_target_properties(${name} PROPERTIES VANTOREL_TEST ON)  # test code: may use tests/support
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/fuzz)
endfunction()
