# Run while installing: writes the desktop entry of ORBEL_DESKTOP_TEMPLATE to ORBEL_DESKTOP_OUTPUT with
# the program ORBEL_DESKTOP_PROGRAM quoted as the desktop entry format wants it (", `, $ and \ escaped,
# the backslashes once more for the string value, "%" doubled).
string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" _exec "${ORBEL_DESKTOP_PROGRAM}")
string(REPLACE "\\" "\\\\" _exec "${_exec}")
string(REPLACE "%" "%%" _exec "${_exec}")
set(ORBEL_EXEC "\"${_exec}\"")
configure_file("${ORBEL_DESKTOP_TEMPLATE}" "${ORBEL_DESKTOP_OUTPUT}" @ONLY)
