# velmora_export(TARGET NAME [HEADERS DIR])
#
# Gives a library its velmora::NAME alias, the same name under which
# find_package(Velmora) exports it, and (with VELMORA_INSTALL) installs it
# with the public headers under DIR, the folder that holds the headers'
# top-level directory (velmora/, basics/, ...). The platform's velmora/ goes
# into include/ as it is; a kit's folder goes into include/velmora/, so
# /usr/include/velmora/displays/displays.h clashes with no other package
# and users still write <displays/displays.h>. Internal headers live outside
# DIR and are never installed.
function(velmora_export target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "NAME;HEADERS" "")
  if(NOT arg_NAME)
    message(FATAL_ERROR "velmora_export(${target}): NAME is missing")
  endif()
  add_library(velmora::${arg_NAME} ALIAS ${target})
  set_target_properties(${target} PROPERTIES EXPORT_NAME ${arg_NAME})
  get_target_property(type ${target} TYPE)
  set(scope PUBLIC)
  if(type STREQUAL "INTERFACE_LIBRARY")
    set(scope INTERFACE)
  endif()
  if(arg_HEADERS)
    target_include_directories(${target} ${scope}
      $<BUILD_INTERFACE:${CMAKE_CURRENT_SOURCE_DIR}/${arg_HEADERS}>)
  endif()
  if(NOT VELMORA_INSTALL)
    return()
  endif()
  if(type STREQUAL "STATIC_LIBRARY" AND CMAKE_INTERPROCEDURAL_OPTIMIZATION
     AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # Installed archives must link without this compiler's LTO plugin too.
    target_compile_options(${target} PRIVATE -ffat-lto-objects)
  endif()
  set(header_destination ${CMAKE_INSTALL_INCLUDEDIR})
  if(arg_HEADERS AND NOT IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${arg_HEADERS}/velmora)
    set(header_destination ${CMAKE_INSTALL_INCLUDEDIR}/velmora)
  endif()
  install(TARGETS ${target} EXPORT VelmoraTargets
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
    INCLUDES DESTINATION ${header_destination})
  if(arg_HEADERS)
    install(DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${arg_HEADERS}/ DESTINATION ${header_destination}
      FILES_MATCHING PATTERN "*.h")
  endif()
endfunction()

# velmora_program(TARGET): one of the four programs: its arguments checked
# before it starts (--help, --version, anything else refused), installed
# into bin/. The check reads the contract's tables, which come with the
# classic API the program links.
function(velmora_program target)
  target_link_libraries(${target} PRIVATE velmora_program_arguments)
  if(VELMORA_INSTALL)
    install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endfunction()

# The package configuration for find_package(Velmora) and the pkg-config
# file of the platform library, once every library has been exported.
function(velmora_install_package)
  if(NOT VELMORA_INSTALL)
    return()
  endif()
  include(CMakePackageConfigHelpers)
  set(config_dir ${CMAKE_INSTALL_LIBDIR}/cmake/Velmora)
  install(EXPORT VelmoraTargets NAMESPACE velmora:: DESTINATION ${config_dir})

  # The window backend's static library links these, so a consumer must
  # find them again, the way this build found them.
  get_property(sdl2 GLOBAL PROPERTY VELMORA_WINDOW_SDL2)
  get_property(x11 GLOBAL PROPERTY VELMORA_WINDOW_X11)
  set(VELMORA_WINDOW_DEPENDENCIES "")
  if(sdl2 STREQUAL "SDL2::SDL2")
    string(APPEND VELMORA_WINDOW_DEPENDENCIES "find_dependency(SDL2 CONFIG)\n")
  elseif(sdl2)
    string(APPEND VELMORA_WINDOW_DEPENDENCIES "find_dependency(PkgConfig)\n"
           "pkg_check_modules(VELMORA_SDL2 REQUIRED QUIET IMPORTED_TARGET sdl2)\n")
  endif()
  if(x11)
    string(APPEND VELMORA_WINDOW_DEPENDENCIES "find_dependency(X11)\n")
  endif()
  # The recorder's static library links the MP4 libraries when it was built with them.
  get_property(av GLOBAL PROPERTY VELMORA_RECORD_AV)
  set(VELMORA_RECORD_DEPENDENCIES "")
  if(av)
    string(APPEND VELMORA_RECORD_DEPENDENCIES "find_dependency(PkgConfig)\n"
           "pkg_check_modules(VELMORA_AV REQUIRED QUIET IMPORTED_TARGET GLOBAL libavformat libavcodec libavutil)\n")
  endif()
  configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/VelmoraConfig.cmake.in
    ${PROJECT_BINARY_DIR}/VelmoraConfig.cmake INSTALL_DESTINATION ${config_dir})
  write_basic_package_version_file(${PROJECT_BINARY_DIR}/VelmoraConfigVersion.cmake
    COMPATIBILITY SameMajorVersion)
  install(FILES ${PROJECT_BINARY_DIR}/VelmoraConfig.cmake ${PROJECT_BINARY_DIR}/VelmoraConfigVersion.cmake
    DESTINATION ${config_dir})

  set(VELMORA_PC_TERMINAL "")
  if(TARGET velmora_backend_terminal)
    set(VELMORA_PC_TERMINAL " -lvelmora_backend_terminal")
  endif()
  set(VELMORA_PC_WINDOW "")
  set(VELMORA_PC_REQUIRES "libpng zlib")
  if(TARGET velmora_backend_window)
    set(VELMORA_PC_WINDOW " -lvelmora_backend_window")
    string(APPEND VELMORA_PC_REQUIRES " sdl2")
    if(x11)
      string(APPEND VELMORA_PC_REQUIRES " x11")
    endif()
  endif()
  if(av)
    string(APPEND VELMORA_PC_REQUIRES " libavformat libavcodec libavutil")
  endif()
  # Relative to the file, so the prefix given to cmake --install holds.
  set(pc_dir ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
  file(RELATIVE_PATH VELMORA_PC_UP /prefix/${pc_dir} /prefix)
  string(REGEX REPLACE "/$" "" VELMORA_PC_UP "${VELMORA_PC_UP}")
  configure_file(${PROJECT_SOURCE_DIR}/cmake/velmora.pc.in ${PROJECT_BINARY_DIR}/velmora.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/velmora.pc DESTINATION ${pc_dir})
endfunction()
