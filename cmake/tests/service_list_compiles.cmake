# Compiles lists of service sets (machine/machine_services.h) and checks
# which compile: a list compiles only when no set comes twice and every set
# comes after the sets it builds on; otherwise the compiler names the rule.
#   cmake -DCXX=... -DSOURCE_DIR=... -DOUT=<scratch folder> -P service_list_compiles.cmake
cmake_minimum_required(VERSION 3.25)
file(MAKE_DIRECTORY ${OUT})

# list of sets                                    the rule it breaks (none: compiles)
set(cases
  "&kDosServices, &kTerminalServices, &kSoundServices|"
  "&kSoundServices, &kTerminalServices|ServiceSetNamedBeforeASetItBuildsOn"
  "&kDosServices, &kDosServices|ServiceSetNamedTwice")
set(index 0)
foreach(case IN LISTS cases)
  string(FIND "${case}" "|" bar)
  string(SUBSTRING "${case}" 0 ${bar} sets)
  math(EXPR bar "${bar} + 1")
  string(SUBSTRING "${case}" ${bar} -1 rule)
  math(EXPR index "${index} + 1")
  set(source ${OUT}/list${index}.cpp)
  file(WRITE ${source}
    "#include \"platform/dos/dos_component.h\"\n"
    "#include \"platform/sound/sound_component.h\"\n"
    "#include \"platform/terminal/terminal_component.h\"\n"
    "constexpr platform::MachineServices platform::kMachineServices = {${sets}};\n")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C ${CXX} -std=c++20 -fsyntax-only -I${SOURCE_DIR} ${source}
    RESULT_VARIABLE status ERROR_VARIABLE errors OUTPUT_QUIET)
  if(rule STREQUAL "" AND NOT status EQUAL 0)
    message(SEND_ERROR "{${sets}} does not compile:\n${errors}")
  elseif(NOT rule STREQUAL "" AND status EQUAL 0)
    message(SEND_ERROR "{${sets}} compiles")
  elseif(NOT rule STREQUAL "" AND NOT errors MATCHES "${rule}")
    message(SEND_ERROR "{${sets}} fails, but not for ${rule}:\n${errors}")
  endif()
endforeach()
