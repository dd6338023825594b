# Builds the outside program with the flags `pkg-config --cflags --libs orvan` gives for
# the installed prefix, and runs it.
#   cmake -DPREFIX= -DSOURCE= -DDEST= -DCXX= -DFLAGS= -DDATE_DAT= -P pkg_config.cmake
file(GLOB pcDirs ${PREFIX}/lib*/pkgconfig ${PREFIX}/lib/*/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "${pcDirs}")
execute_process(COMMAND pkg-config --cflags --libs orvan OUTPUT_VARIABLE pc RESULT_VARIABLE status
                OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "pkg-config found no orvan.pc under ${PREFIX}")
endif()
separate_arguments(pc UNIX_COMMAND "${pc}")
separate_arguments(flags UNIX_COMMAND "${FLAGS}")
set(exe ${DEST}/orvan_outside_pc)
execute_process(COMMAND ${CXX} -std=c++20 ${flags} ${SOURCE} ${pc} -o ${exe} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the outside program did not build with pkg-config's flags: ${pc}")
endif()
execute_process(COMMAND ${exe} ${DATE_DAT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the outside program failed")
endif()
