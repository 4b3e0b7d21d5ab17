# What `cmake --install` puts where (DESTDIR and --prefix apply), the same
# for an installation and for the Debian package:
#   bin/                                  the nine utilities
#   share/vantorel/                       PTTBASIS.DAT, BUITELND.DAT (vancostnl's data)
#   share/man/man1/                       a manual page per utility, gzipped
#   share/bash-completion/completions/    a completion per utility
#   share/doc/vantorel/                   README.md, copyright, changelog.gz,
#                                         examples/VANTOREL.CFG (the sample configuration)
# Nothing else is installed. The copyright file carries the licence, so
# LICENSE is not installed beside it.

# The Maintainer of the package and of its changelog entry: the author of the
# commit that is built, unless the packager names one:
#   cmake -DVANTOREL_PACKAGE_MAINTAINER="Name <address>" ...
# Outside a git clone it must be named: CPack refuses to make the package
# without a Maintainer.
set(VANTOREL_PACKAGE_MAINTAINER "" CACHE STRING
    "The Maintainer of the Debian package, \"Name <address>\"; empty: the author of the last commit")
find_package(Git QUIET)
set(vantorel_last_commit_author "")
set(vantorel_last_commit_time "")
if(GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} log -1 "--format=%an <%ae>"
                  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE vantorel_last_commit_author
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
                  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE vantorel_last_commit_time
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
endif()
set(VANTOREL_MAINTAINER "${VANTOREL_PACKAGE_MAINTAINER}")
if(VANTOREL_MAINTAINER STREQUAL "")
  set(VANTOREL_MAINTAINER "${vantorel_last_commit_author}")
endif()

# The time every packaged file carries, and the changelog's date: the last
# commit's, or SOURCE_DATE_EPOCH when the builder sets it, so that two
# packages of one commit are the same bytes.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(VANTOREL_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
else()
  set(VANTOREL_SOURCE_DATE_EPOCH "${vantorel_last_commit_time}")
endif()

# Folders made by the installation are 0755 whatever the umask.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

install(TARGETS ${VANTOREL_UTILITIES} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# A stripped installation (`cmake --install --strip`, the package) also
# loses the compiler's .comment notes, as Debian's own packages do.
foreach(utility IN LISTS VANTOREL_UTILITIES)
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${utility}\"
                      COMMAND_ERROR_IS_FATAL ANY)
    endif()")
endforeach()

install(FILES data/PTTBASIS.DAT data/BUITELND.DAT DESTINATION ${VANTOREL_INSTALL_DATA_DIR})
install(FILES data/VANTOREL.CFG DESTINATION ${VANTOREL_INSTALL_DOC_DIR}/examples)
install(FILES README.md package/copyright DESTINATION ${VANTOREL_INSTALL_DOC_DIR})

# Compressed as Debian wants them: gzip -9, without name or time (-n).
find_program(VANTOREL_GZIP gzip REQUIRED)
set(packaged_dir ${PROJECT_BINARY_DIR}/packaged)
set(packaged_files)
function(vantorel_gzipped source target)
  add_custom_command(OUTPUT ${target}
    COMMAND sh -c "\"$1\" -9n <\"$2\" >\"$3\"" gzip ${VANTOREL_GZIP} ${source} ${target}
    DEPENDS ${source} VERBATIM)
  set(packaged_files ${packaged_files} ${target} PARENT_SCOPE)
endfunction()

foreach(utility IN LISTS VANTOREL_UTILITIES)
  vantorel_gzipped(${PROJECT_SOURCE_DIR}/man/${utility}.1 ${packaged_dir}/${utility}.1.gz)
  install(FILES ${packaged_dir}/${utility}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

# The changelog of a native package, its entry signed by the maintainer on
# the day of the last commit.
set(VANTOREL_CHANGELOG_DATE "")
if(VANTOREL_SOURCE_DATE_EPOCH)
  execute_process(COMMAND date -u -R -d @${VANTOREL_SOURCE_DATE_EPOCH} OUTPUT_VARIABLE VANTOREL_CHANGELOG_DATE
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
endif()
configure_file(package/changelog ${packaged_dir}/changelog @ONLY)
vantorel_gzipped(${packaged_dir}/changelog ${packaged_dir}/changelog.gz)
install(FILES ${packaged_dir}/changelog.gz DESTINATION ${VANTOREL_INSTALL_DOC_DIR})

# One completion script serves all nine; bash-completion loads it by the
# command's name, so it is installed under each.
foreach(utility IN LISTS VANTOREL_UTILITIES)
  install(FILES completion/vantorel DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
          RENAME ${utility})
endforeach()

# `cmake --build <dir> --target packaged_files` (and every full build) makes them.
add_custom_target(packaged_files ALL DEPENDS ${packaged_files})
