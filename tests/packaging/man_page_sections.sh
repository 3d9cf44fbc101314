#!/bin/sh
# man -l shows the manual page of quorvane with the sections a reader looks for, in German:
# the synopsis help2man made from "Aufruf:", the options, the files and the see-also line; the
# tray menu with its re-checks, the keyring and the history file. Unhyphenated, so that each
# word is found whole.
set -eu
page=$1
out=$(LC_ALL=C.UTF-8 MANWIDTH=100 MAN_KEEP_FORMATTING= man --nh -l "$page" 2>&1)
status=0
for section in BEZEICHNUNG ÜBERSICHT BESCHREIBUNG OPTIONEN DATEIEN 'SIEHE AUCH'; do
    printf '%s\n' "$out" | grep -q "^$section\$" || { echo "missing section: $section"; status=1; }
done
# Beside them, what the program keeps where, and where the Debian package puts it.
for text in 'quorvane [OPTION]' 'Quorvane.INI' 'Quorvane.conf' 'autostart/Quorvane.desktop' \
    'quorvane-check(1)' '--version' '/usr/lib/quorvane/' 'history.sqlite' 'Schlüsselbund' \
    'Prognose' 'Stunden' 'Infobereich'; do
    printf '%s\n' "$out" | grep -qF -- "$text" || { echo "missing: $text"; status=1; }
done
[ "$status" -eq 0 ] || printf '%s\n' "$out"
exit "$status"
