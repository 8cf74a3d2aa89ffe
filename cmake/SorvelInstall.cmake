# What `cmake --install` puts under the prefix: the library with its CMake
# package (Sorvel::sorvel through find_package(Sorvel CONFIG)) and its
# pkg-config file, the public headers, the reference, the examples' sources
# and the demo with its pictures.
#
# The installed Sorvel::sorvel carries only what sorvel itself states: the
# object libraries inside it are build details (sorvel_gather), so the
# export needs no list of them.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# The headers go one level down, so that their folders sorvel/ and
# platform/ do not land in the prefix's shared include folder.
set(SORVEL_INSTALL_INCLUDEDIR "${CMAKE_INSTALL_INCLUDEDIR}/sorvel")
set(SORVEL_INSTALL_CMAKEDIR "${CMAKE_INSTALL_LIBDIR}/cmake/Sorvel")
set(SORVEL_INSTALL_DEMODIR "${CMAKE_INSTALL_LIBEXECDIR}/sorvel")
set(SORVEL_INSTALL_PICTUREDIR "${CMAKE_INSTALL_DATADIR}/sorvel/demo")

# The pkg-config modules the library's own code calls into. A program that
# links the static library needs them too; the shared one carries them.
# A dependency added to the library's code belongs here as well: the static
# consumers of the install check fail to link without it.
set(SORVEL_PRIVATE_MODULES glu glx x11 xext xfixes xkbcommon pixman-1 xft fontconfig xcursor xrender libpng)

get_target_property(sorvel_type sorvel TYPE)
if(sorvel_type STREQUAL "STATIC_LIBRARY")
  set(SORVEL_STATIC TRUE)
  # The package's configuration file makes this target from the same modules.
  target_link_libraries(sorvel INTERFACE "$<INSTALL_INTERFACE:$<LINK_ONLY:PkgConfig::SORVEL_PRIVATE_MODULES>>")
else()
  set(SORVEL_STATIC FALSE)
endif()

install(TARGETS sorvel EXPORT SorvelTargets
        ARCHIVE DESTINATION "${CMAKE_INSTALL_LIBDIR}"
        LIBRARY DESTINATION "${CMAKE_INSTALL_LIBDIR}" NAMELINK_COMPONENT Development
        RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}"
        INCLUDES DESTINATION "${SORVEL_INSTALL_INCLUDEDIR}")
install(FILES "${PROJECT_SOURCE_DIR}/sorvel/sorvel.h" DESTINATION "${SORVEL_INSTALL_INCLUDEDIR}/sorvel")
install(FILES "${PROJECT_SOURCE_DIR}/platform/win32.h" "${PROJECT_SOURCE_DIR}/platform/display.h"
        DESTINATION "${SORVEL_INSTALL_INCLUDEDIR}/platform")
install(DIRECTORY "${PROJECT_SOURCE_DIR}/platform/win32/" DESTINATION "${SORVEL_INSTALL_INCLUDEDIR}/platform/win32"
        FILES_MATCHING PATTERN "*.h")

# The CMake package.
install(EXPORT SorvelTargets NAMESPACE Sorvel:: DESTINATION "${SORVEL_INSTALL_CMAKEDIR}")
configure_package_config_file("${CMAKE_CURRENT_LIST_DIR}/SorvelConfig.cmake.in"
                              "${PROJECT_BINARY_DIR}/SorvelConfig.cmake"
                              INSTALL_DESTINATION "${SORVEL_INSTALL_CMAKEDIR}")
write_basic_package_version_file("${PROJECT_BINARY_DIR}/SorvelConfigVersion.cmake"
                                 COMPATIBILITY SameMajorVersion)
install(FILES "${PROJECT_BINARY_DIR}/SorvelConfig.cmake" "${PROJECT_BINARY_DIR}/SorvelConfigVersion.cmake"
        DESTINATION "${SORVEL_INSTALL_CMAKEDIR}")

# The pkg-config file, relocatable: every path is relative to where it lies.
cmake_path(RELATIVE_PATH CMAKE_INSTALL_PREFIX BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/pkgconfig"
           OUTPUT_VARIABLE SORVEL_PC_PREFIX)
list(JOIN SORVEL_PRIVATE_MODULES " " SORVEL_PC_REQUIRES_PRIVATE)
configure_file("${CMAKE_CURRENT_LIST_DIR}/sorvel.pc.in" "${PROJECT_BINARY_DIR}/sorvel.pc" @ONLY)
install(FILES "${PROJECT_BINARY_DIR}/sorvel.pc" DESTINATION "${CMAKE_INSTALL_LIBDIR}/pkgconfig")

# The examples, to copy from: with their CMakeLists.txt and Makefile they
# build against this installed copy.
install(DIRECTORY "${PROJECT_SOURCE_DIR}/examples/" DESTINATION "${CMAKE_INSTALL_DOCDIR}/examples")

# The demo: the program with its three pictures, and a command that runs it
# among them (it reads them from its working directory).
if(SORVEL_BUILD_DEMO)
  cmake_path(RELATIVE_PATH CMAKE_INSTALL_PREFIX BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}/${SORVEL_INSTALL_DEMODIR}"
             OUTPUT_VARIABLE demo_to_prefix)
  set_target_properties(demo_scene PROPERTIES INSTALL_RPATH "$ORIGIN/${demo_to_prefix}/${CMAKE_INSTALL_LIBDIR}")
  install(TARGETS demo_scene RUNTIME DESTINATION "${SORVEL_INSTALL_DEMODIR}")
  install(FILES "${PROJECT_BINARY_DIR}/demo_scene/stoneblocks.bmp" "${PROJECT_BINARY_DIR}/demo_scene/fuoco8.bmp"
                "${PROJECT_BINARY_DIR}/demo_scene/rete00_1.tga"
          DESTINATION "${SORVEL_INSTALL_PICTUREDIR}")
  cmake_path(RELATIVE_PATH CMAKE_INSTALL_PREFIX BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}"
             OUTPUT_VARIABLE bin_to_prefix)
  set(SORVEL_DEMO_PROGRAM "${bin_to_prefix}/${SORVEL_INSTALL_DEMODIR}/demo_scene")
  set(SORVEL_DEMO_PICTURES "${bin_to_prefix}/${SORVEL_INSTALL_PICTUREDIR}")
  configure_file("${CMAKE_CURRENT_LIST_DIR}/sorvel-demo.in" "${PROJECT_BINARY_DIR}/sorvel-demo" @ONLY)
  install(PROGRAMS "${PROJECT_BINARY_DIR}/sorvel-demo" DESTINATION "${CMAKE_INSTALL_BINDIR}")
endif()
