# The include graph follows the link graph: a file may include a header of
# the project only from a folder of its own target or of a target that its
# target links (directly or through others). Test and fuzz targets may also
# include the header-only fixtures of tests/support.
#
# vantorel_include_graph_check() runs last in the top-level CMakeLists.txt.
# It writes, for every project source file and header, the folders whose
# headers it may include (include_graph.txt in the build folder), and adds
# a build step and a test that read the include lines of every file against
# that list (check_include_graph.cmake), each include followed to the project
# file it reaches, however it is written. So including a component that a
# target does not link fails the build.

# All targets defined in `dir` and below.
function(_vantorel_collect_targets dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    _vantorel_collect_targets(${sub} sub_targets)
    list(APPEND targets ${sub_targets})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# The folders (relative to the project root) that hold a target's sources.
function(_vantorel_source_folders target out)
  get_target_property(type ${target} TYPE)
  set(folders)
  if(NOT type STREQUAL "INTERFACE_LIBRARY" AND NOT type STREQUAL "UTILITY")
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    foreach(source IN LISTS sources)
      if(source MATCHES "^\\$<")
        continue()
      endif()
      get_filename_component(path ${source} ABSOLUTE BASE_DIR ${source_dir})
      get_filename_component(folder ${path} DIRECTORY)
      file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${folder})
      list(APPEND folders ${folder})
    endforeach()
  endif()
  list(REMOVE_DUPLICATES folders)
  set(${out} ${folders} PARENT_SCOPE)
endfunction()

# The project targets that `target` links, directly or through others.
function(_vantorel_link_closure target project_targets out)
  set(seen)
  set(queue ${target})
  while(queue)
    list(POP_FRONT queue current)
    get_target_property(type ${current} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(links ${current} INTERFACE_LINK_LIBRARIES)
    else()
      get_target_property(links ${current} LINK_LIBRARIES)
    endif()
    foreach(link IN LISTS links)
      if(link IN_LIST project_targets AND NOT link IN_LIST seen)
        list(APPEND seen ${link})
        list(APPEND queue ${link})
      endif()
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

function(vantorel_include_graph_check)
  _vantorel_collect_targets(${PROJECT_SOURCE_DIR} all_targets)
  set(project_targets)
  foreach(target IN LISTS all_targets)
    get_target_property(imported ${target} IMPORTED)
    get_target_property(type ${target} TYPE)
    if(NOT imported AND NOT type STREQUAL "UTILITY")
      list(APPEND project_targets ${target})
    endif()
  endforeach()

  foreach(target IN LISTS project_targets)
    _vantorel_source_folders(${target} own_${target})
  endforeach()

  # One line per file: "<file>|<folder>,<folder>,...". A file compiled by
  # several targets, or a header with no source of its own, whose folder
  # belongs to several targets, gets the union of their lists.
  set(checked_files)
  foreach(target IN LISTS project_targets)
    _vantorel_link_closure(${target} "${project_targets}" closure)
    set(allowed ${own_${target}})
    foreach(linked IN LISTS closure)
      list(APPEND allowed ${own_${linked}})
    endforeach()
    get_target_property(is_test ${target} VANTOREL_TEST)
    if(is_test)
      list(APPEND allowed tests/support)
    endif()
    set(files)
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    foreach(source IN LISTS sources)
      get_filename_component(path ${source} ABSOLUTE BASE_DIR ${source_dir})
      list(APPEND files ${path})
      string(REGEX REPLACE "\\.cpp$" ".h" header ${path})
      if(NOT header STREQUAL path AND EXISTS ${header})
        list(APPEND files ${header})  # the header beside it
      endif()
    endforeach()
    foreach(folder IN LISTS own_${target})
      file(GLOB headers ${PROJECT_SOURCE_DIR}/${folder}/*.h)
      foreach(header IN LISTS headers)
        string(REGEX REPLACE "\\.h$" ".cpp" beside ${header})
        if(NOT EXISTS ${beside})
          list(APPEND files ${header})
        endif()
      endforeach()
    endforeach()
    foreach(path IN LISTS files)
      string(MAKE_C_IDENTIFIER "${path}" key)
      list(APPEND allowed_${key} ${allowed})
      list(APPEND checked_files ${path})
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES checked_files)
  set(manifest "")
  foreach(path IN LISTS checked_files)
    string(MAKE_C_IDENTIFIER "${path}" key)
    list(REMOVE_DUPLICATES allowed_${key})
    list(JOIN allowed_${key} "," allowed_text)
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${path})
    string(APPEND manifest "${relative}|${allowed_text}\n")
  endforeach()

  set(manifest_file ${PROJECT_BINARY_DIR}/include_graph.txt)
  file(WRITE ${manifest_file} "${manifest}")
  set(check_command ${CMAKE_COMMAND} -DMANIFEST=${manifest_file} -DROOT=${PROJECT_SOURCE_DIR}
      -P ${PROJECT_SOURCE_DIR}/cmake/check_include_graph.cmake)
  add_custom_command(
    OUTPUT ${PROJECT_BINARY_DIR}/include_graph.checked
    COMMAND ${check_command}
    COMMAND ${CMAKE_COMMAND} -E touch ${PROJECT_BINARY_DIR}/include_graph.checked
    DEPENDS ${checked_files} ${manifest_file} ${PROJECT_SOURCE_DIR}/cmake/check_include_graph.cmake
    COMMENT "Checking that every file includes only what its target links"
    VERBATIM)
  add_custom_target(include_graph_check ALL DEPENDS ${PROJECT_BINARY_DIR}/include_graph.checked)
  if(VANTOREL_TESTS)
    add_test(NAME IncludeGraph.EveryIncludeIsLinked COMMAND ${check_command})
  endif()
endfunction()
