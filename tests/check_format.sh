#!/bin/sh
# Fails when a tracked C++ file is not in clang-format's form (.clang-format); `make format`
# puts it there. Skipped (77) where clang-format or the git checkout is missing.
cd "$1" || exit 1
command -v clang-format >/dev/null 2>&1 || { echo "SKIP: clang-format is missing"; exit 77; }
git rev-parse --git-dir >/dev/null 2>&1 || { echo "SKIP: not a git checkout"; exit 77; }
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror
