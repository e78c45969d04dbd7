#!/usr/bin/env bash
# Configures and builds the test preset, runs the whole suite, and ends with the build and test times.
set -uo pipefail
cd "$(dirname "$0")/.."

start=$(date +%s)
cmake --preset test >/dev/null || exit 1
cmake --build --preset test || exit 1
built=$(date +%s)
ctest --preset test
status=$?
finished=$(date +%s)

echo "build seconds: $((built - start))"
echo "test seconds: $((finished - built))"
exit $status
