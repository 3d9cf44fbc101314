#!/bin/sh
# What the desktop shows of the program before it starts (its menu entry, the software centre's
# page), its help and the README speak of any web host, never of one provider.
set -eu
source_dir=$1
status=0
for file in packaging/quorvane.desktop.in packaging/org.example.quorvane.metainfo.xml.in \
    help/index.html README.md; do
    if grep -nE '1&1|1&amp;1|1und1' "$source_dir/$file"; then
        echo "names one provider: $file"
        status=1
    fi
done
grep -q '^Comment\[de\]=.*Webhoster' "$source_dir/packaging/quorvane.desktop.in" \
    || { echo "the German comment does not speak of the web host"; status=1; }
exit "$status"
