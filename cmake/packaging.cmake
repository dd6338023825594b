# The Debian package: `cpack -G DEB` in the build folder makes orvan_<version>_<arch>.deb with
# the programs, every date table of data/, the desktop entry and icons (installed by app/),
# and man pages made from the programs' --help by help2man.
include(GNUInstallDirs)

# Every date table: date.dat now, the UTC+8 table beside it when it is generated.
file(GLOB ORVAN_DATE_TABLES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/data/*.dat)
install(FILES ${ORVAN_DATE_TABLES} DESTINATION ${CMAKE_INSTALL_DATADIR}/orvan)

find_program(ORVAN_HELP2MAN help2man)
find_program(ORVAN_GZIP gzip)
if(ORVAN_HELP2MAN AND ORVAN_GZIP)
  set(ORVAN_MAN_PAGES)
  set(ORVAN_MAN_PROGRAMS orvan-cli)
  set(ORVAN_MAN_NAME_orvan-cli "Purple Star birth charts, the lunar calendar and the people book from the command line")
  if(TARGET orvan)
    list(APPEND ORVAN_MAN_PROGRAMS orvan)
    set(ORVAN_MAN_NAME_orvan "the Purple Star birth chart window")
  endif()
  foreach(program ${ORVAN_MAN_PROGRAMS})
    set(page ${CMAKE_BINARY_DIR}/man/${program}.1.gz)
    # --version-string: the pages need not ask the programs; -N: no pointer to an info manual.
    add_custom_command(OUTPUT ${page}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
      COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
              ${ORVAN_HELP2MAN} -N --version-string=${PROJECT_VERSION}
              --name=${ORVAN_MAN_NAME_${program}} --output=${CMAKE_BINARY_DIR}/man/${program}.1
              $<TARGET_FILE:${program}>
      COMMAND ${ORVAN_GZIP} -9nf ${CMAKE_BINARY_DIR}/man/${program}.1
      DEPENDS ${program}
      COMMENT "Man page of ${program}")
    list(APPEND ORVAN_MAN_PAGES ${page})
  endforeach()
  add_custom_target(orvan_man ALL DEPENDS ${ORVAN_MAN_PAGES})
  install(FILES ${ORVAN_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
else()
  message(STATUS "help2man or gzip not found: no man pages")
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvan)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Orvan")
set(CPACK_PACKAGE_CONTACT "Orvan developers <orvan@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Vietnamese Purple Star (Tu Vi) birth charts")
set(CPACK_PACKAGE_DESCRIPTION
    "Casts the birth chart of Vietnamese Purple Star astrology from the lunar birth data or a\n"
    "solar date converted with the built-in lunar calendar, in a window (orvan) or on the\n"
    "command line (orvan-cli), and keeps people's birth data in a book.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)  # dependencies read off the binaries by dpkg-shlibdeps
# The people book loads SQLite only when a book is opened, so no binary records it: named here.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsqlite3-0 (>= 3.20.0)")
set(CPACK_STRIP_FILES ON)
include(CPack)
