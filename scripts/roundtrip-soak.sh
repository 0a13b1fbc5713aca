#!/usr/bin/env bash
# A longer run of the round trips (edit, idle save, unplug and replug, quit and
# start again) through the main window against the emulated device. Run by
# hand after `make build`; not part of the test suite.
#   scripts/roundtrip-soak.sh [cycles per device, default 100]
set -euo pipefail
cycles=${1:-100}
root=$(cd "$(dirname "$0")/.." && pwd)
exe="$root/build/tests/tst_roundtrip"
[[ -x $exe ]] || { echo "build first: make build" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
QT_QPA_PLATFORM=offscreen KO_ROUNDTRIP_CYCLES=$cycles "$exe" roundTrips -maxwarnings 0 2>&1 |
  grep -E '^(PASS|FAIL|Totals|   Actual|   Expected|   Loc)'
