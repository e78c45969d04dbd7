#!/usr/bin/env bash
# Builds the libFuzzer targets and runs them, several at once, then prints what each found.
#
#   tools/fuzz.sh [-t SECONDS] [-j JOBS] [-d FOLDER] [TARGET...]
#
#   -t  seconds each target runs (default 60)
#   -j  targets run at once (default: half the cores; never more than the cores)
#   -d  where corpora, findings and logs are kept between runs (default ~/.cache/orvel-fuzz), outside
#       the tree so that they grow from run to run
#   TARGET  the targets to run (default: every target in fuzz/CMakeLists.txt)
#
# Each target starts from its kept corpus and its committed seeds (fuzz/seeds/<target>); the text
# readers also get fuzz/dictionaries/value_text.dict. A finding (crash, leak, timeout, memory limit)
# leaves its input under <folder>/findings/<target>/, and the table gives the command that replays it.
# The build uses at most two compile jobs (ORVEL_FUZZ_BUILD_JOBS may lower it); ORVEL_FUZZ_VERBOSE=1 turns the engine's reports back on.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
seconds=60
cores=$(nproc)
jobs=$(( cores > 1 ? cores / 2 : 1 ))
folder=${ORVEL_FUZZ_HOME:-$HOME/.cache/orvel-fuzz}

while getopts "t:j:d:h" option; do
	case $option in
		t) seconds=$OPTARG ;;
		j) jobs=$OPTARG ;;
		d) folder=$OPTARG ;;
		*) sed -n '2,16p' "$0" | sed 's/^# \{0,1\}//'; exit 2 ;;
	esac
done
shift $((OPTIND - 1))
if (( jobs > cores )); then
	jobs=$cores
fi
if (( jobs < 1 )); then
	jobs=1
fi

all_targets=$(sed -n 's/^orvel_add_fuzzer(\([a-z0-9_]*\) .*/\1/p' "$root/fuzz/CMakeLists.txt")
if (( $# > 0 )); then
	targets=("$@")
	for target in "${targets[@]}"; do
		if ! grep -qx "$target" <<<"$all_targets"; then
			echo "Unknown fuzz target: $target" >&2
			exit 2
		fi
	done
else
	mapfile -t targets <<<"$all_targets"
fi

# Readers of text, which a dictionary of value-text tokens and number forms helps.
text_targets=" fuzz_str_to_var fuzz_json_parse fuzz_json_to_native fuzz_number_text fuzz_number_list \
fuzz_expression fuzz_xml_parser fuzz_color_text fuzz_read_stream_value fuzz_tag_or_assignment "

cd "$root"
cmake --preset fuzz >/dev/null
build_jobs=${ORVEL_FUZZ_BUILD_JOBS:-2}
cmake --build build/fuzz -j"$(( build_jobs < 2 ? build_jobs : 2 ))" --target "${targets[@]}"

mkdir -p "$folder/corpus" "$folder/findings" "$folder/logs"
folder=$(cd "$folder" && pwd)

run_target() {
	local target=$1
	local corpus="$folder/corpus/$target" findings="$folder/findings/$target/"
	mkdir -p "$corpus" "$findings"
	local arguments=(-max_total_time="$seconds" -timeout=30 -print_final_stats=1 -artifact_prefix="$findings")
	if [[ $text_targets == *" $target "* ]]; then
		arguments+=(-dict="$root/fuzz/dictionaries/value_text.dict")
	fi
	local inputs=("$corpus")
	if [[ -d $root/fuzz/seeds/$target ]]; then
		inputs+=("$root/fuzz/seeds/$target")
	fi
	"$root/build/fuzz/fuzz/$target" "${arguments[@]}" "${inputs[@]}" >"$folder/logs/$target.log" 2>&1 || true
}

started=$(date +%s)
running=0
for target in "${targets[@]}"; do
	if (( running >= jobs )); then
		wait -n || true
		running=$((running - 1))
	fi
	run_target "$target" &
	running=$((running + 1))
done
wait || true

printf '%-36s | %12s | %8s | %s\n' target runs coverage finding
printf '%s\n' "-------------------------------------+--------------+----------+--------"
found=0
for target in "${targets[@]}"; do
	log="$folder/logs/$target.log"
	runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
	if [[ -z $runs ]]; then
		# Stopped by a finding: the last progress line gives the count.
		runs=$(sed -n 's/^#\([0-9]*\).*/\1/p' "$log" | tail -1)
	fi
	coverage=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
	finding=none
	# Slow units are libFuzzer's notes on inputs that took long on a busy machine, not findings.
	artifact=$(find "$folder/findings/$target" -type f ! -name 'slow-unit-*' -newermt "@$started" 2>/dev/null |
		sort | head -1)
	if [[ -n $artifact ]]; then
		finding=$(basename "$artifact" | cut -d- -f1)
		found=$((found + 1))
	elif [[ -z $runs ]]; then
		finding="no result (see $log)"
		found=$((found + 1))
	fi
	printf '%-36s | %12s | %8s | %s\n' "$target" "${runs:-?}" "${coverage:-?}" "$finding"
	if [[ -n $artifact ]]; then
		printf '    reproduce: %s %s\n' "$root/build/fuzz/fuzz/$target" "$artifact"
	fi
done
echo "Corpora, findings and logs: $folder"
(( found == 0 ))
