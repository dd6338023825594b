# Writes the desktop entry for the prefix actually installed to, run at install time.
# In: ORVAN_EXEC and ORVAN_PATH (plain paths), ORVAN_DESKTOP_OUT (the file to write).
# Values are escaped as the desktop entry format asks, so a prefix with blanks, quotes,
# "$" or "%" still names the program.

# A string value: backslash and control characters as escapes.
function(orvan_desktop_string out value)
  string(REPLACE "\\" "\\\\" value "${value}")
  string(REPLACE "\n" "\\n" value "${value}")
  string(REPLACE "\t" "\\t" value "${value}")
  string(REPLACE "\r" "\\r" value "${value}")
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

# One argument of Exec: in double quotes, with \ " ` $ escaped inside them and % doubled
# (a single % starts a field code); the string escapes then apply on top.
function(orvan_desktop_exec_argument out value)
  string(REPLACE "\\" "\\\\" value "${value}")
  string(REPLACE "\"" "\\\"" value "${value}")
  string(REPLACE "`" "\\`" value "${value}")
  string(REPLACE "$" "\\$" value "${value}")
  string(REPLACE "%" "%%" value "${value}")
  orvan_desktop_string(value "\"${value}\"")
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

orvan_desktop_exec_argument(ORVAN_EXEC_ENTRY "${ORVAN_EXEC}")
orvan_desktop_string(ORVAN_PATH_ENTRY "${ORVAN_PATH}")
orvan_desktop_string(ORVAN_ICON_ENTRY "orvan")
configure_file("${CMAKE_CURRENT_LIST_DIR}/orvan.desktop.in" "${ORVAN_DESKTOP_OUT}" @ONLY)
message(STATUS "Installing: ${ORVAN_DESKTOP_OUT}")
