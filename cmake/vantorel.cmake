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

# The test executables that the ThreadSanitizer run (preset tsan) builds,
# through the target tsan_tests, and runs, by their label tsan: the tree
# walk's and those of its two programs, dt and v-dp.
set(VANTOREL_TSAN_TESTS platform_walk_tests platform_dos_tests treetools_tests treetools_terminal_tests)
if(VANTOREL_TESTS)
  add_custom_target(tsan_tests)
endif()

# vantorel_test(NAME SOURCES... [LIBS ...]) — a GoogleTest executable run by ctest.
# Its tests carry the label NAME (`ctest -L NAME` runs them), and tsan when
# NAME is one of VANTOREL_TSAN_TESTS. Tests that run
# a utility find it through the VANTOREL_BIN environment variable and start
# it through tests/support/program_run.h, which gives it an environment of
# its own. For the test executables themselves: the sound is off unless a
# test chooses a backend itself, so no test makes noise; the data folders
# name nothing, so that no installed data answers for a file that a test
# leaves out; and what the machine may have set that changes what a utility
# does (a simulated machine, the walkers' threads, an X display, NO_COLOR)
# is left out.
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
  # gtest_discover_tests passes its PROPERTIES on word by word, so a list
  # value would keep only its first entry: each variable gets a property of
  # its own, and repeated ones add up.
  set(properties LABELS ${name})
  if(name IN_LIST VANTOREL_TSAN_TESTS)
    add_dependencies(tsan_tests ${name})
    list(APPEND properties LABELS tsan)
  endif()
  foreach(variable IN ITEMS
      VANTOREL_BIN=${PROJECT_BINARY_DIR}/bin VANTOREL_SOUND=off
      XDG_DATA_HOME=${PROJECT_BINARY_DIR}/no-data XDG_DATA_DIRS=${PROJECT_BINARY_DIR}/no-data)
    list(APPEND properties ENVIRONMENT ${variable})
  endforeach()
  foreach(variable IN ITEMS VANTOREL_MACHINE VANTOREL_WALK_WORKERS DISPLAY NO_COLOR)
    list(APPEND properties ENVIRONMENT_MODIFICATION ${variable}=unset:)
  endforeach()
  gtest_discover_tests(${name}
    PROPERTIES ${properties}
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
