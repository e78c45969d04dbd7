// Runs a fuzz target without libFuzzer, so the sanitizer build of the test suite gives every target a
// short run: the empty input, any saved inputs named on the command line, then pseudo-random inputs
// from a fixed seed. Lengths lean short and bytes lean toward values that readers treat specially,
// so even a few hundred runs reach past the first checks of most readers.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int *p_argc, char ***p_argv);

namespace {

struct ReplayOptions {
	uint64_t runs = 300;
	uint64_t seed = 1;
	std::vector<const char *> files;
};

bool read_options(int p_argc, char **p_argv, ReplayOptions &r_options) {
	for (int i = 1; i < p_argc; i++) {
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

void run_one(const std::vector<uint8_t> &p_bytes) {
	// A copy of exactly the input's size, so reading one byte too far is caught. Like libFuzzer, an
	// empty input still comes with a valid pointer.
	uint8_t *copy = static_cast<uint8_t *>(std::malloc(p_bytes.empty() ? 1 : p_bytes.size()));
	if (!p_bytes.empty()) {
		std::memcpy(copy, p_bytes.data(), p_bytes.size());
	}
	LLVMFuzzerTestOneInput(copy, p_bytes.size());
	std::free(copy);
}

} // namespace

int main(int p_argc, char **p_argv) {
	ReplayOptions options;
	if (!read_options(p_argc, p_argv, options)) {
		return 2;
	}
	if (LLVMFuzzerInitialize != nullptr) {
		LLVMFuzzerInitialize(&p_argc, &p_argv);
	}
	run_one({});
	for (const char *path : options.files) {
		std::vector<uint8_t> bytes;
		if (!read_file(path, bytes)) {
			return 2;
		}
		run_one(bytes);
	}
	std::mt19937_64 random(options.seed);
	std::vector<uint8_t> bytes;
	for (uint64_t run = 0; run < options.runs; run++) {
		bytes.resize(pick_length(random));
		for (uint8_t &byte : bytes) {
			byte = pick_byte(random);
		}
		run_one(bytes);
	}
	return 0;
}
