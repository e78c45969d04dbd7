#!/usr/bin/env bash
# Installs the Debian packages a build profile needs, only those missing, without questions.
#   tools/setup.sh run|test|bench|fuzz|credits
# Every issue that brings a dependency adds its package to the lists below.
set -euo pipefail

profile="${1:-test}"

# Needed by every profile: the toolchain and what the engine links.
common=(g++ cmake ninja-build ccache mold pkg-config time)
engine=(libmbedtls-dev libpolyclipping-dev libstb-dev zlib1g-dev libzstd-dev libbrotli-dev libminizip-dev libpcre2-dev)
tests=(libgtest-dev libgmock-dev libpcg-cpp-dev libqhull-dev)
bench=(libbenchmark-dev libabsl-dev libglm-dev libpcg-cpp-dev libicu-dev libqhull-dev libbullet-dev libboost-graph-dev rapidjson-dev nlohmann-json3-dev libfmt-dev libsigc++-3.0-dev libconcurrentqueue-dev libtbb-dev libmuparser-dev)
fuzz=(clang libclang-rt-14-dev libfuzzer-14-dev)
# Only for tools/generate_credits_tables.py: the packages whose copyright files hold the licence texts.
credits=(ccache curl glslang-dev libfreetype6 libharfbuzz0b liblcms2-2 librsvg2-2 libuv1 python3)

case "$profile" in
	run) wanted=("${common[@]}" "${engine[@]}") ;;
	test) wanted=("${common[@]}" "${engine[@]}" "${tests[@]}") ;;
	bench) wanted=("${common[@]}" "${engine[@]}" "${bench[@]}") ;;
	fuzz) wanted=("${common[@]}" "${engine[@]}" "${fuzz[@]}") ;;
	credits) wanted=("${engine[@]}" "${credits[@]}") ;;
	*) echo "usage: tools/setup.sh run|test|bench|fuzz|credits" >&2; exit 2 ;;
esac

missing=()
for package in "${wanted[@]}"; do
	if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
		missing+=("$package")
	fi
done

if [ "${#missing[@]}" -eq 0 ]; then
	exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
	sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
