# Copies the session test beside its own node_modules in the build tree and runs npm ci
# when the lock file has changed since the last install (or nothing is installed yet).
#   cmake -DSOURCE=<tests/mcp> -DDEST=<build dir> -DNPM=<npm> -P setup.cmake
foreach(file package.json package-lock.json session.test.mjs)
  file(COPY_FILE ${SOURCE}/${file} ${DEST}/${file} ONLY_IF_DIFFERENT)
endforeach()

set(stamp ${DEST}/node_modules/.orvan-installed-lock.json)
set(current "")
if(EXISTS ${stamp})
  file(READ ${stamp} current)
endif()
file(READ ${SOURCE}/package-lock.json wanted)
if(NOT current STREQUAL wanted)
  execute_process(COMMAND ${NPM} ci --no-audit --no-fund WORKING_DIRECTORY ${DEST} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "npm ci failed (${status})")
  endif()
  file(COPY_FILE ${SOURCE}/package-lock.json ${stamp})
endif()
