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

# Exec quoting, only where a reserved character asks for it: GLib and others take the plain
# first word as the program, quotes included. Inside the quotes \ " ` $ get a backslash; % is
# always doubled; then the string escape doubles \ again.
set(needs_quotes FALSE)
foreach(reserved " " "\t" "\n" "\"" "'" "\\" ">" "<" "~" "|" "&" "$" "*" "?" "#" "(" ")" "`")
    string(FIND "${program}" "${reserved}" at)
    if(NOT at EQUAL -1)
        set(needs_quotes TRUE)
    endif()
endforeach()
string(FIND "${program}" ";" at) # not in the list above, where it would split the list
if(NOT at EQUAL -1)
    set(needs_quotes TRUE)
endif()
if(needs_quotes)
    string(REPLACE "\\" "\\\\" quoted "${program}")
    string(REPLACE "\"" "\\\"" quoted "${quoted}")
    string(REPLACE "`" "\\`" quoted "${quoted}")
    string(REPLACE "$" "\\$" quoted "${quoted}")
    string(REPLACE "%" "%%" quoted "${quoted}")
    string(REPLACE "\\" "\\\\" quoted "${quoted}")
    set(QUORVANE_LAUNCHER_EXEC "\"${quoted}\"")
else()
    string(REPLACE "%" "%%" QUORVANE_LAUNCHER_EXEC "${program}")
endif()
configure_file("${QUORVANE_DESKTOP_TEMPLATE}"
    "${root}/${QUORVANE_DATADIR}/applications/quorvane.desktop" @ONLY)
message(STATUS "Installing: ${root}/${QUORVANE_DATADIR}/applications/quorvane.desktop")
