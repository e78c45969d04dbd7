#pragma once

// The replay executable of the test build holds every fuzz target. The build renames each target's
// libFuzzer entry points after it (fuzz_memory's LLVMFuzzerTestOneInput becomes
// orvel_fuzz_one_input_fuzz_memory) and writes the table of targets from these macros. The
// initialiser and the sanitizer options are optional, hence weak.

#include <cstddef>
#include <cstdint>

struct FuzzReplayTarget {
	const char *name;
	int (*test_one_input)(const uint8_t *p_data, size_t p_size);
	int (*initialize)(int *p_argc, char ***p_argv); // May be null.
	const char *(*asan_options)(); // May be null.
};

#define ORVEL_FUZZ_DECLARE_TARGET(m_name)                                                       \
	extern "C" int orvel_fuzz_one_input_##m_name(const uint8_t *p_data, size_t p_size);          \
	extern "C" __attribute__((weak)) int orvel_fuzz_initialize_##m_name(int *p_argc, char ***p_argv); \
	extern "C" __attribute__((weak)) const char *orvel_fuzz_asan_options_##m_name();

#define ORVEL_FUZZ_TARGET_ENTRY(m_name) \
	{ #m_name, &orvel_fuzz_one_input_##m_name, &orvel_fuzz_initialize_##m_name, &orvel_fuzz_asan_options_##m_name }

extern const FuzzReplayTarget FUZZ_REPLAY_TARGETS[];
extern const size_t FUZZ_REPLAY_TARGET_COUNT;
