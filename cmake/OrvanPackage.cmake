# The libraries others link: `cmake --install` puts each folder's library and headers
# under the prefix, with the CMake package Orvan (targets Orvan::<folder>) and orvan.pc.
#
#   orvan_public_library(chart)                 one line per library, lowest first
#   orvan_public_library(NAME DEPENDS pkg)      packages its users must find as well
#   orvan_install_package()                     once, after the last library
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(ORVAN_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Orvan)
set_property(GLOBAL PROPERTY ORVAN_PUBLIC_LIBRARIES "")
set_property(GLOBAL PROPERTY ORVAN_PUBLIC_DEPENDENCIES "")

function(orvan_public_library folder)
  cmake_parse_arguments(L "" "" "DEPENDS" ${ARGN})
  set(target orvan_${folder})
  # Inside the build the folders include each other from the source root; installed,
  # the headers stand in include/orvan/<folder>/ and the stable one in include/orvan/.
  get_target_property(dirs ${target} INTERFACE_INCLUDE_DIRECTORIES)
  set(buildDirs "")
  foreach(dir ${dirs})
    list(APPEND buildDirs "$<BUILD_INTERFACE:${dir}>")
  endforeach()
  set_target_properties(${target} PROPERTIES
    EXPORT_NAME ${folder}
    INTERFACE_INCLUDE_DIRECTORIES "${buildDirs}")
  target_compile_features(${target} INTERFACE cxx_std_20)
  target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include>)
  target_include_directories(${target} INTERFACE
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/orvan>)
  # The warning flags are this build's own; they are no part of what a user links.
  get_target_property(links ${target} INTERFACE_LINK_LIBRARIES)
  if(links)
    list(REMOVE_ITEM links "$<LINK_ONLY:orvan_warnings>")
    set_target_properties(${target} PROPERTIES INTERFACE_LINK_LIBRARIES "${links}")
  endif()

  install(TARGETS ${target} EXPORT OrvanTargets
          ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
          LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/${folder}/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/orvan/${folder}
          FILES_MATCHING PATTERN "*.h")
  set_property(GLOBAL APPEND PROPERTY ORVAN_PUBLIC_LIBRARIES ${folder})
  set_property(GLOBAL APPEND PROPERTY ORVAN_PUBLIC_DEPENDENCIES ${L_DEPENDS})
endfunction()

function(orvan_install_package)
  get_property(folders GLOBAL PROPERTY ORVAN_PUBLIC_LIBRARIES)
  get_property(depends GLOBAL PROPERTY ORVAN_PUBLIC_DEPENDENCIES)
  list(REMOVE_DUPLICATES depends)
  set(ORVAN_FIND_DEPENDENCIES "")
  foreach(package ${depends})
    string(APPEND ORVAN_FIND_DEPENDENCIES "find_dependency(${package})\n")
  endforeach()
  # pkg-config links the highest library first: each needs the ones below it.
  set(ORVAN_PC_LIBS "")
  foreach(folder ${folders})
    set(ORVAN_PC_LIBS "-lorvan_${folder} ${ORVAN_PC_LIBS}")
  endforeach()

  install(FILES ${PROJECT_SOURCE_DIR}/include/orvan/orvan.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/orvan)
  install(EXPORT OrvanTargets NAMESPACE Orvan:: DESTINATION ${ORVAN_PACKAGE_DIR})
  configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/OrvanConfig.cmake.in
    ${CMAKE_BINARY_DIR}/package/OrvanConfig.cmake INSTALL_DESTINATION ${ORVAN_PACKAGE_DIR})
  write_basic_package_version_file(${CMAKE_BINARY_DIR}/package/OrvanConfigVersion.cmake
    COMPATIBILITY SameMajorVersion)
  install(FILES ${CMAKE_BINARY_DIR}/package/OrvanConfig.cmake ${CMAKE_BINARY_DIR}/package/OrvanConfigVersion.cmake
          DESTINATION ${ORVAN_PACKAGE_DIR})
  # Relative to the .pc file, so the installed tree can be moved.
  file(RELATIVE_PATH ORVAN_PC_PREFIX /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/orvan.pc.in ${CMAKE_BINARY_DIR}/package/orvan.pc @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/package/orvan.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endfunction()
