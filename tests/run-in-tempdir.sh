#!/bin/sh
# Runs one test executable in a fresh, empty working directory: the program
# reads and writes its files relative to the current directory.
dir=$(mktemp -d "${TMPDIR:-/tmp}/ko-test.XXXXXX") || exit 1
cd "$dir" || exit 1
"$@"
rc=$?
cd / && rm -rf "$dir"
exit $rc
