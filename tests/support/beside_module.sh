#!/bin/sh
# Runs a test program from a folder of its own, beside a module file it cannot use: "garbage"
# is no library at all, "foreign" a library without the module's entry point (LIBRARY).
# Usage: beside_module.sh TEST MODULE_NAME garbage|foreign [LIBRARY]
set -eu
test=$1 name=$2 kind=$3
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cp "$test" "$dir/"
case $kind in
garbage) printf 'kein Modul\n' >"$dir/$name" ;;
foreign) cp "$4" "$dir/$name" ;;
*) echo "beside_module.sh: unknown kind $kind" >&2; exit 2 ;;
esac
"$dir/$(basename "$test")"
