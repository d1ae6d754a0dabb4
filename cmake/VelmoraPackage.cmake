# The manual page, the package documents and the Debian package of the
# programs, libraries and headers (./velmora package, or cpack -G DEB).

# Compressed without a name or time stamp, so every build gives the same bytes.
find_program(VELMORA_GZIP gzip REQUIRED)
set(man_page ${PROJECT_BINARY_DIR}/velmora.7.gz)
add_custom_command(OUTPUT ${man_page}
  COMMAND ${VELMORA_GZIP} -9nc ${PROJECT_SOURCE_DIR}/docs/velmora.7 > ${man_page}
  DEPENDS ${PROJECT_SOURCE_DIR}/docs/velmora.7 VERBATIM)
set(changelog ${PROJECT_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${changelog}
  COMMAND ${VELMORA_GZIP} -9nc ${PROJECT_SOURCE_DIR}/docs/package/changelog > ${changelog}
  DEPENDS ${PROJECT_SOURCE_DIR}/docs/package/changelog VERBATIM)
install(FILES ${man_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man7)

# Each program's own page, written from the contract's tables: what it
# shows, its arguments, and velmora(7) for the rest.
set(program_pages "")
foreach(program rockfield lattice tumble globe)
  set(page ${PROJECT_BINARY_DIR}/${program}.1.gz)
  add_custom_command(OUTPUT ${page}
    COMMAND velmora_contract_tool man-page ${program} ${PROJECT_BINARY_DIR}/${program}.1
    COMMAND ${VELMORA_GZIP} -9nf ${PROJECT_BINARY_DIR}/${program}.1
    DEPENDS velmora_contract_tool VERBATIM)
  list(APPEND program_pages ${page})
endforeach()
install(FILES ${program_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
add_custom_target(velmora_documents ALL DEPENDS ${man_page} ${changelog} ${program_pages})
install(FILES ${PROJECT_SOURCE_DIR}/docs/package/copyright ${changelog}
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/velmora)

set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_VENDOR "Velmora developers")
set(CPACK_PACKAGE_CONTACT "Velmora developers <velmora@velmora.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "classic full-screen graphics animations")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # velmora_VERSION_ARCH.deb
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The synopsis is the summary above; an empty line becomes " .".
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"Four small animations from the era of the CGA, EGA and VGA adapters,
rebuilt to look exactly as they did: rockfield, lattice, tumble and globe.
Each runs in a window until a key is pressed; see velmora(7).

The package also holds the sprite, solid-model and tile kits and the
classic graphics library under them, as static libraries with headers,
a CMake package configuration (find_package(Velmora)) and a pkg-config
file. Building against them needs the suggested development packages.
Velmora is MIT-licensed; the libraries it links keep their own licences.")
# The programs' shared libraries, as dpkg-shlibdeps finds them (SDL2,
# libpng, giflib, libavformat and libavcodec when MP4 is built, and what they need).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "cmake, g++, libsdl2-dev, libpng-dev, libgif-dev, libavformat-dev, libavcodec-dev, pkg-config")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_THREADS 4)
include(CPack)
