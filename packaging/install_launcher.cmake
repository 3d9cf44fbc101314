# Runs at install time, when the final prefix is known: links the program into bin/ and its
# help from share/ into the program's folder, and writes the desktop launcher with the
# program's path quoted by the desktop-entry Exec rules.
set(root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(program "${CMAKE_INSTALL_PREFIX}/${QUORVANE_BINDIR}/quorvane")

file(MAKE_DIRECTORY "${root}/${QUORVANE_BINDIR}")
# The program and the headless check, each linked from where it lives into bin/.
foreach(name quorvane quorvane-check)
    file(RELATIVE_PATH target "${CMAKE_INSTALL_PREFIX}/${QUORVANE_BINDIR}"
        "${CMAKE_INSTALL_PREFIX}/${QUORVANE_APPDIR}/${name}")
    file(REMOVE "${root}/${QUORVANE_BINDIR}/${name}")
    file(CREATE_LINK "${target}" "${root}/${QUORVANE_BINDIR}/${name}" SYMBOLIC)
    message(STATUS "Installing: ${root}/${QUORVANE_BINDIR}/${name} -> ${target}")
endforeach()

# Relative, so that the installed tree can be moved as a whole.
file(RELATIVE_PATH help_target "${CMAKE_INSTALL_PREFIX}/${QUORVANE_APPDIR}"
    "${CMAKE_INSTALL_PREFIX}/${QUORVANE_HELPDIR}")
file(REMOVE_RECURSE "${root}/${QUORVANE_APPDIR}/hilfe")
file(CREATE_LINK "${help_target}" "${root}/${QUORVANE_APPDIR}/hilfe" SYMBOLIC)
message(STATUS "Installing: ${root}/${QUORVANE_APPDIR}/hilfe -> ${help_target}")

# Exec quoting: \ " ` $ get a backslash, % is doubled; then the string escape doubles \ again.
string(REPLACE "\\" "\\\\" quoted "${program}")
string(REPLACE "\"" "\\\"" quoted "${quoted}")
string(REPLACE "`" "\\`" quoted "${quoted}")
string(REPLACE "$" "\\$" quoted "${quoted}")
string(REPLACE "%" "%%" quoted "${quoted}")
string(REPLACE "\\" "\\\\" quoted "${quoted}")
set(QUORVANE_LAUNCHER_EXEC "\"${quoted}\"")
configure_file("${QUORVANE_DESKTOP_TEMPLATE}"
    "${root}/${QUORVANE_DATADIR}/applications/quorvane.desktop" @ONLY)
message(STATUS "Installing: ${root}/${QUORVANE_DATADIR}/applications/quorvane.desktop")
