# The Debian package, made by CPack from an existing build:
#   cd build/debian-flags && cpack -G DEB      (bash tools/package-deb.sh builds
#                                               with Debian's flags and does it)
# It holds what the install rules install, under /usr, stripped. Its
# dependencies are computed from the binaries (dpkg-shlibdeps); libX11 and
# libasound are loaded at run time, so their packages are recommended, not
# required. The Maintainer is VANTOREL_MAINTAINER (cmake/install.cmake).

# Every file of the package carries the time of the last commit: CPack takes
# the entries' times from SOURCE_DATE_EPOCH, which this file, read by cpack
# when it starts, sets unless the caller has.
set(VANTOREL_CPACK_TIMES ${PROJECT_BINARY_DIR}/CPackSourceDate.cmake)
file(CONFIGURE OUTPUT ${VANTOREL_CPACK_TIMES} CONTENT [[
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH} AND NOT "@VANTOREL_SOURCE_DATE_EPOCH@" STREQUAL "")
  set(ENV{SOURCE_DATE_EPOCH} "@VANTOREL_SOURCE_DATE_EPOCH@")
endif()
]] @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${VANTOREL_CPACK_TIMES})
# And the same modes, whatever the umask.
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/package_modes.cmake)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vantorel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Vantorel project")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VANTOREL_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libasound2, libx11-6")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The extended description; CPack puts the summary line before it and
# indents it as deb-control wants.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"The companion utilities of Vantorel, a DOS data-communications terminal
program, as native Linux tools: v-cfg (configuration to text and back),
v-info (system information), v-color (colour picker), vancostnl (Dutch
call-cost table), v-light (keyboard lights and repeat rate), v-dp
(directory tree remover), dt (directory size lister), v-code (UU encoder
and decoder) and v-sound (sound effects).

Sound plays through ALSA and v-light reaches an X keyboard through libX11
when those libraries are installed; without them the tools still run.")
include(CPack)
