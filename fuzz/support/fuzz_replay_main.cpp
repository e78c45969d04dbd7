// Runs a fuzz target without libFuzzer, so the sanitizer build of the test suite gives every target a
// short run: the empty input, any saved inputs named on the command line, then pseudo-random inputs
// from a fixed seed. One executable holds every target; the first argument names the one to run:
//   orvel_fuzz_replay fuzz_string -runs=300 [input files or folders of them]
// Lengths lean short and bytes lean toward values that readers treat specially,
// so even a few hundred runs reach past the first checks of most readers.

#include "fuzz/support/fuzz_replay_targets.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

struct ReplayOptions {
	uint64_t runs = 300;
	uint64_t seed = 1;
	std::vector<const char *> files;
};

bool read_options(int p_argc, char **p_argv, ReplayOptions &r_options) {
	for (int i = 2; i < p_argc; i++) {
		const char *argument = p_argv[i];
		if (std::strncmp(argument, "-runs=", 6) == 0) {
			r_options.runs = std::strtoull(argument + 6, nullptr, 10);
		} else if (std::strncmp(argument, "-seed=", 6) == 0) {
			r_options.seed = std::strtoull(argument + 6, nullptr, 10);
		} else if (argument[0] == '-') {
			std::fprintf(stderr, "Unknown option: %s\n", argument);
			return false;
		} else {
			r_options.files.push_back(argument);
		}
	}
	return true;
}

bool read_file(const char *p_path, std::vector<uint8_t> &r_bytes) {
	FILE *file = std::fopen(p_path, "rb");
	if (file == nullptr) {
		std::fprintf(stderr, "Cannot open input: %s\n", p_path);
		return false;
	}
	uint8_t buffer[4096];
	size_t got = 0;
	while ((got = std::fread(buffer, 1, sizeof(buffer), file)) > 0) {
		r_bytes.insert(r_bytes.end(), buffer, buffer + got);
	}
	std::fclose(file);
	return true;
}

size_t pick_length(std::mt19937_64 &p_random) {
	const uint64_t bucket = p_random() % 8;
	if (bucket < 4) {
		return p_random() % 17;
	}
	if (bucket < 7) {
		return p_random() % 257;
	}
	return p_random() % 1025;
}

uint8_t pick_byte(std::mt19937_64 &p_random) {
	static const uint8_t SPECIAL[] = { 0x00, 0x01, 0x02, 0x7f, 0x80, 0xff, 0xfe, '0', '1', '9', '-', '.', ',', ':', '"',
		'(', ')', '[', ']', '{', '}', '/', '\\', ' ', '\n', 'e', 'x' };
	if (p_random() % 4 == 0) {
		return SPECIAL[p_random() % sizeof(SPECIAL)];
	}
	return uint8_t(p_random());
}

const FuzzReplayTarget *find_target(const char *p_name) {
	for (size_t i = 0; i < FUZZ_REPLAY_TARGET_COUNT; i++) {
		if (std::strcmp(FUZZ_REPLAY_TARGETS[i].name, p_name) == 0) {
			return &FUZZ_REPLAY_TARGETS[i];
		}
	}
	return nullptr;
}

// The sanitizer reads its options before main, so a target's own defaults (which it would set for
// its whole process) take effect by starting the process again with them in the environment. Options
// already in the environment come last and so still win.
bool restart_with_target_options(const FuzzReplayTarget &p_target, char **p_argv) {
	const char *const MARK = "ORVEL_FUZZ_REPLAY_OPTIONS";
	if (p_target.asan_options == nullptr || std::getenv(MARK) != nullptr) {
		return true;
	}
	std::string options = p_target.asan_options();
	const char *given = std::getenv("ASAN_OPTIONS");
	if (given != nullptr && given[0] != '\0') {
		options += std::string(":") + given;
	}
	setenv("ASAN_OPTIONS", options.c_str(), 1);
	setenv(MARK, "1", 1);
	execv("/proc/self/exe", p_argv);
	std::fprintf(stderr, "Cannot restart with the sanitizer options of %s\n", p_target.name);
	return false;
}

void run_one(const FuzzReplayTarget &p_target, const std::vector<uint8_t> &p_bytes) {
	// A copy of exactly the input's size, so reading one byte too far is caught. Like libFuzzer, an
	// empty input still comes with a valid pointer.
	uint8_t *copy = static_cast<uint8_t *>(std::malloc(p_bytes.empty() ? 1 : p_bytes.size()));
	if (!p_bytes.empty()) {
		std::memcpy(copy, p_bytes.data(), p_bytes.size());
	}
	p_target.test_one_input(copy, p_bytes.size());
	std::free(copy);
}

// The files named, with a folder standing for the files in it, in name order so runs repeat.
bool collect_inputs(const std::vector<const char *> &p_paths, std::vector<std::string> &r_files) {
	for (const char *path : p_paths) {
		std::error_code error;
		if (!std::filesystem::is_directory(path, error)) {
			r_files.push_back(path);
			continue;
		}
		std::vector<std::string> inside;
		for (const auto &entry : std::filesystem::directory_iterator(path, error)) {
			if (entry.is_regular_file()) {
				inside.push_back(entry.path().string());
			}
		}
		if (error) {
			std::fprintf(stderr, "Cannot list inputs: %s\n", path);
			return false;
		}
		std::sort(inside.begin(), inside.end());
		r_files.insert(r_files.end(), inside.begin(), inside.end());
	}
	return true;
}

} // namespace

int main(int p_argc, char **p_argv) {
	if (p_argc < 2) {
		std::fprintf(stderr, "usage: %s TARGET [-runs=N] [-seed=N] [INPUT...]\n", p_argv[0]);
		return 2;
	}
	const FuzzReplayTarget *target = find_target(p_argv[1]);
	if (target == nullptr) {
		std::fprintf(stderr, "Unknown fuzz target: %s\n", p_argv[1]);
		return 2;
	}
	ReplayOptions options;
	if (!read_options(p_argc, p_argv, options) || !restart_with_target_options(*target, p_argv)) {
		return 2;
	}
	if (target->initialize != nullptr) {
		target->initialize(&p_argc, &p_argv);
	}
	run_one(*target, {});
	std::vector<std::string> files;
	if (!collect_inputs(options.files, files)) {
		return 2;
	}
	for (const std::string &path : files) {
		std::vector<uint8_t> bytes;
		if (!read_file(path.c_str(), bytes)) {
			return 2;
		}
		run_one(*target, bytes);
	}
	std::mt19937_64 random(options.seed);
	std::vector<uint8_t> bytes;
	for (uint64_t run = 0; run < options.runs; run++) {
		bytes.resize(pick_length(random));
		for (uint8_t &byte : bytes) {
			byte = pick_byte(random);
		}
		run_one(*target, bytes);
	}
	return 0;
}
