#!/bin/sh
# Runs one test executable in a fresh, empty working directory: the program
# reads and writes its files relative to the current directory. Its desktop
# configuration (the log-in autostart entry) goes to a folder of its own, never
# the user's.
dir=$(mktemp -d "${TMPDIR:-/tmp}/ko-test.XXXXXX") || exit 1
config=$(mktemp -d "${TMPDIR:-/tmp}/ko-test-config.XXXXXX") || exit 1
XDG_CONFIG_HOME=$config
export XDG_CONFIG_HOME
cd "$dir" || exit 1
KO_TEST_DIR=$dir
export KO_TEST_DIR
"$@"
rc=$?
cd / && rm -rf "$dir" "$config"
exit $rc
