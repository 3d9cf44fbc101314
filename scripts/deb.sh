#!/usr/bin/env bash
# Builds the Debian packages quorvane and quorvane-check into dist/ (`make deb`).
#
# dpkg-buildpackage writes its results beside the source tree and its work files into
# debian/, so it runs on a copy of the sources in build-deb/src; the worktree stays clean.
# A CMAKE_CXX_COMPILER_LAUNCHER in the environment (ccache) is used by the package build.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
work="$root/build-deb"
jobs=${JOBS:-$(nproc)}

# The changelog names the version the program prints; a mismatch would ship a package whose
# version disagrees with `quorvane --version`, so it stops here, before the long build.
cmake_version=$(sed -n 's/^project(Quorvane VERSION \([0-9.]*\) .*/\1/p' "$root/CMakeLists.txt")
deb_version=$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)
if [ "$cmake_version" != "$deb_version" ]; then
    echo "debian/changelog nennt $deb_version, CMakeLists.txt aber $cmake_version:" \
        "zuerst einen Changelog-Eintrag für $cmake_version schreiben." >&2
    exit 1
fi

rm -rf "$work"
mkdir -p "$work/src"
if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    # Tracked files and new ones not yet committed, without what .gitignore leaves out and
    # without tracked files deleted in the worktree.
    (cd "$root" && git ls-files -z --cached --others --exclude-standard |
        while IFS= read -r -d '' f; do
            if [ -e "$f" ] || [ -L "$f" ]; then printf '%s\0' "$f"; fi
        done | tar --null -T - -cf -) | tar -xf - -C "$work/src"
else
    tar -C "$root" --exclude='./build*' --exclude=./dist -cf - . | tar -xf - -C "$work/src"
fi

start=$(date +%s)
(cd "$work/src" && dpkg-buildpackage -us -uc -b -J"$jobs")
echo "Paketbau: $(($(date +%s) - start)) s"

rm -rf "$root/dist"
mkdir -p "$root/dist"
mv "$work"/quorvane_"$deb_version"_*.deb "$work"/quorvane-check_"$deb_version"_*.deb "$root/dist/"
ls -l "$root/dist"
