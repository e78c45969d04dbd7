#!/usr/bin/env bash
# Configures and builds the test preset, runs the whole suite, and ends with the build and test times,
# the CPU seconds the build used and where they went (tools/build_cost.sh).
set -uo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc)
start=$(date +%s)
cmake --preset test >/dev/null || exit 1
# user + sys of the build and everything it started, which unlike wall time does not depend on what
# else the machine is doing.
cpu_file=$(mktemp)
/usr/bin/time -f '%U %S' -o "$cpu_file" cmake --build --preset test || { rm -f "$cpu_file"; exit 1; }
cpu_seconds=$(awk '{ printf "%.0f", $1 + $2 }' "$cpu_file")
rm -f "$cpu_file"
built=$(date +%s)
# The test executables are independent processes (isolated suites have their own), so they run at
# once, one per core.
ctest --preset test -j "$jobs"
status=$?
finished=$(date +%s)

echo "build seconds: $((built - start))"
echo "test seconds: $((finished - built))"
echo "build CPU seconds: $cpu_seconds"
tools/build_cost.sh build/test "$cpu_seconds"
exit $status
