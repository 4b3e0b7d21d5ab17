# The Debian package, made by CPack from an existing build:
#   cd build/release && cpack -G DEB        (or: bash tools/package-deb.sh)
# It holds what the install rules install, under /usr. Its dependencies are
# computed from the binaries (dpkg-shlibdeps); libX11 and libasound are
# loaded at run time, so their packages are recommended, not required.
set(VANTOREL_PACKAGE_MAINTAINER "Vantorel utilities maintainers <vantorel@example.org>"
    CACHE STRING "The Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vantorel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Vantorel project")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VANTOREL_PACKAGE_MAINTAINER}")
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
