# Reads the include lines of every file in MANIFEST (written by
# include_graph.cmake) and fails when a file includes a project header from
# a folder that its target neither is nor links. Run with
#   cmake -DMANIFEST=<build>/include_graph.txt -DROOT=<source> -P check_include_graph.cmake
cmake_minimum_required(VERSION 3.25)
file(STRINGS ${MANIFEST} entries)
# The project's top-level folders: an include that starts with one of them
# is a project header.
file(GLOB tops LIST_DIRECTORIES true RELATIVE ${ROOT} ${ROOT}/*)
set(faults "")
set(fault_count 0)
foreach(entry IN LISTS entries)
  string(FIND "${entry}" "|" bar)
  string(SUBSTRING "${entry}" 0 ${bar} file)
  math(EXPR start "${bar} + 1")
  string(SUBSTRING "${entry}" ${start} -1 allowed)
  string(REPLACE "," ";" allowed "${allowed}")
  file(STRINGS ${ROOT}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" header "${line}")
    string(REGEX MATCH "^[^/]+" top "${header}")
    if(NOT top IN_LIST tops OR NOT EXISTS ${ROOT}/${header})
      continue()
    endif()
    get_filename_component(folder ${header} DIRECTORY)
    if(NOT folder IN_LIST allowed)
      string(APPEND faults "  ${file}: #include \"${header}\" (${folder} is not linked)\n")
      math(EXPR fault_count "${fault_count} + 1")
    endif()
  endforeach()
endforeach()
if(fault_count GREATER 0)
  message(FATAL_ERROR "${fault_count} include(s) reach a folder that the including target does not link:\n${faults}"
                      "Link the component (CMakeLists.txt) or move the code to where it belongs.")
endif()
