# Links a program's compiled main (OBJECTS) with the libraries of its link
# line (LIBRARIES), once as they are and once without WITHOUT: the first
# must link, the second must fail for the INSTALLER of WITHOUT's services,
# which the main names.
#   cmake -DCXX=... -DLINK_OPTIONS=... -DOBJECTS=... -DLIBRARIES=...
#         -DWITHOUT=... -DINSTALLER=... -DOUT=<scratch folder>
#         -P link_without_component.cmake
cmake_minimum_required(VERSION 3.25)
file(MAKE_DIRECTORY ${OUT})
separate_arguments(options UNIX_COMMAND "${LINK_OPTIONS}")

function(link name libraries result output)
  # The libraries as a group: the order of a static link line does not matter.
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C ${CXX} ${options} ${OBJECTS} -Wl,--start-group ${libraries} -Wl,--end-group -ldl
            -pthread -o ${OUT}/${name}
    RESULT_VARIABLE status ERROR_VARIABLE errors OUTPUT_QUIET)
  set(${result} ${status} PARENT_SCOPE)
  set(${output} "${errors}" PARENT_SCOPE)
endfunction()

link(whole "${LIBRARIES}" status errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the program with all its libraries does not link:\n${errors}")
endif()

set(without_libraries ${LIBRARIES})
list(REMOVE_ITEM without_libraries ${WITHOUT})
link(without "${without_libraries}" status errors)
if(status EQUAL 0)
  message(FATAL_ERROR "the program linked without ${WITHOUT}")
endif()
if(NOT errors MATCHES "undefined reference to `platform::${INSTALLER}\\(")
  message(FATAL_ERROR "the link without ${WITHOUT} failed for another reason:\n${errors}")
endif()
