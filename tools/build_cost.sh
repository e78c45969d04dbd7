#!/usr/bin/env bash
# Where a build's time went, read from its .ninja_log:
#   tools/build_cost.sh [BUILD_DIR] [CPU_SECONDS]
# prints the seconds of the jobs of each group (engine libraries, test executables, fuzz targets,
# benchmarks, links), the 15 heaviest translation units and the lines of C++ in the tree. Job seconds
# are wall seconds of each job, so on a busy machine they overstate; CPU_SECONDS (user + sys of the
# whole build, as .ci/run measures it) gives the cost per 1,000 lines that stays comparable.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir="${1:-build/test}"
cpu_seconds="${2:-}"
log="$build_dir/.ninja_log"
if [ ! -f "$log" ]; then
	echo "build_cost: no $log; build first" >&2
	exit 1
fi

# Tracked sources only, so that build trees and generated files do not count.
lines=$(git ls-files -z '*.cpp' '*.h' '*.hpp' '*.inc' | xargs -0 cat | wc -l)

# A log gathers every build made in the folder; the last entry of each output is the one that counts.
awk -v lines="$lines" -v cpu="$cpu_seconds" '
	/^#/ { next }
	{ seconds[$4] = ($2 - $1) / 1000.0 }
	function group_of(output) {
		if (output ~ /\.(o|gch)$/) {
			if (output ~ /^tests\//) return "test executables"
			if (output ~ /^fuzz\//) return "fuzz targets"
			if (output ~ /^bench\//) return "benchmarks"
			return "engine libraries"
		}
		if (output ~ /\.(a|so)$/ || output !~ /\./) return "links"
		return "other"
	}
	END {
		for (output in seconds) {
			group = group_of(output)
			total[group] += seconds[output]
			count[group]++
			all += seconds[output]
			if (group != "links" && group != "other") units[output] = seconds[output]
		}
		printf "Build cost (job seconds from %s)\n", FILENAME
		n = split("engine libraries,test executables,fuzz targets,benchmarks,links,other", order, ",")
		for (i = 1; i <= n; i++) {
			g = order[i]
			if (count[g] == 0) continue
			printf "  %-18s %8.1f s %5.1f %%  (%d jobs)\n", g, total[g], 100 * total[g] / all, count[g]
		}
		printf "  %-18s %8.1f s\n", "all jobs", all
		print "Heaviest translation units:"
		for (k = 0; k < 15; k++) {
			best = ""
			for (u in units) if (best == "" || units[u] > units[best]) best = u
			if (best == "") break
			printf "  %7.1f s  %s\n", units[best], best
			delete units[best]
		}
		printf "Lines of C++: %d\n", lines
		if (cpu != "") {
			printf "Build CPU seconds: %.0f (%.2f per 1,000 lines)\n", cpu, cpu * 1000 / lines
		}
	}
' "$log"
