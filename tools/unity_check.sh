#!/usr/bin/env bash
# Finds file-scope names that collide inside a unity batch before a full build does:
#   tools/unity_check.sh [JOBS]
# configures build/unity-check with one batch per folder (the worst case of any batch size) and checks
# the syntax of every batch, which takes a fraction of a build. Errors name the two files.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs="${1:-3}"
build_dir=build/unity-check
cmake --preset test -B "$build_dir" -DORVEL_UNITY_BATCH_SIZE=0 -DORVEL_SANITIZE=OFF >/dev/null

python3 - "$build_dir" "$jobs" <<'EOF'
import json, shlex, subprocess, sys
from concurrent.futures import ThreadPoolExecutor

build_dir, jobs = sys.argv[1], int(sys.argv[2])
entries = [e for e in json.load(open(f"{build_dir}/compile_commands.json")) if "/unity/" in e["file"]]

def check(entry):
	words = shlex.split(entry["command"])
	# Drop the object output: syntax only.
	out = words.index("-o")
	words = words[:out] + words[out + 2:] + ["-fsyntax-only"]
	result = subprocess.run(words, cwd=entry["directory"], capture_output=True, text=True)
	return entry["file"], result.returncode, result.stderr

failed = 0
with ThreadPoolExecutor(jobs) as pool:
	for path, code, errors in pool.map(check, entries):
		if code != 0:
			failed += 1
			print(f"== {path}\n{errors}")
print(f"unity check: {len(entries)} batches, {failed} with errors")
sys.exit(1 if failed else 0)
EOF
