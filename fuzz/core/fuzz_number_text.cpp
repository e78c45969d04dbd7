#include "core/string/grisu2.h"
#include "core/string/number_formatting.h"
#include "core/string/number_parsing.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

// Numbers in configs, resources and packets: every reader must take any text without crashing or
// reading past it, and every writer's text must read back (exactly, for the shortest form).

namespace {

void check(bool p_condition) {
	if (!p_condition) {
		abort();
	}
}

template <typename C>
void read_all_ways(const std::vector<C> &p_text) {
	// p_text ends with a zero unit.
	const C *end = nullptr;
	built_in_strtod(p_text.data(), &end);
	check(end >= p_text.data() && end < p_text.data() + p_text.size());
}

void fuzz_readers(const uint8_t *p_data, size_t p_size) {
	const int length = int(p_size);
	std::vector<char> bytes(p_data, p_data + p_size);
	bytes.push_back('\0');
	std::vector<char16_t> units16(p_data, p_data + p_size);
	units16.push_back(0);
	std::vector<char32_t> units32(p_data, p_data + p_size);
	units32.push_back(0);
	// Whole 32-bit units too, so that values beyond Latin-1 and surrogates turn up.
	std::vector<char32_t> wide(p_size / 4);
	if (!wide.empty()) {
		memcpy(wide.data(), p_data, wide.size() * 4);
	}
	wide.push_back(0);

	to_int(bytes.data(), length);
	to_int(bytes.data(), -1);
	to_int(units16.data(), length);
	to_int(units16.data(), -1);
	for (const std::vector<char32_t> *text : { &units32, &wide }) {
		const int count = int(text->size()) - 1;
		to_int_before_point(text->data(), count);
		to_int(text->data(), count, false);
		to_int(text->data(), -1, true);
		hex_to_int(text->data(), count);
		bin_to_int(text->data(), count);
		is_valid_int(text->data(), count);
		looks_numeric(text->data(), count);
		std::vector<uint8_t> decoded(size_t(count / 2) + 1);
		hex_decode(decoded.data(), text->data(), count);
	}
	read_all_ways(bytes);
	read_all_ways(units16);
	read_all_ways(units32);
	read_all_ways(wide);
}

void fuzz_writers(const uint8_t *p_data, size_t p_size) {
	if (p_size < 9) {
		return;
	}
	double value;
	memcpy(&value, p_data, sizeof(value));
	float single;
	memcpy(&single, p_data, sizeof(single));
	const int decimals = int(int8_t(p_data[8])) % 40;

	char text[NUM_TEXT_BUFFER_SIZE];
	if (std::isfinite(value)) {
		const int length = write_num_scientific(text, value);
		check(length > 0 && length <= SHORTEST_TEXT_MAX_LENGTH);
		text[length] = '\0';
		const double back = strtod(text, nullptr);
		check(memcmp(&back, &value, sizeof(back)) == 0);
	}
	if (std::isfinite(single)) {
		const int length = write_num_scientific(text, single);
		check(length > 0 && length <= SHORTEST_TEXT_MAX_LENGTH);
		text[length] = '\0';
		const float back = strtof(text, nullptr);
		check(memcmp(&back, &single, sizeof(back)) == 0);
	}

	// Fixed-point texts read back as a number that uses the whole text.
	std::vector<char> large;
	int length = write_num(text, NUM_TEXT_BUFFER_SIZE, value, decimals);
	char *written = text;
	if (length >= NUM_TEXT_BUFFER_SIZE) {
		large.resize(size_t(length) + 1);
		length = write_num(large.data(), length + 1, value, decimals);
		written = large.data();
	}
	check(length > 0 && written[length] == '\0');
	if (std::isfinite(value)) {
		char *end = nullptr;
		strtod(written, &end);
		check(end == written + length);
	}
	const int real_length = write_real_text(text, NUM_TEXT_BUFFER_SIZE, value, (p_data[8] & 1) != 0);
	check(real_length > 0 && real_length < NUM_TEXT_BUFFER_SIZE);
	write_real_text(text, NUM_TEXT_BUFFER_SIZE, single, true);

	int64_t integer;
	memcpy(&integer, p_data, sizeof(integer));
	char digits[INT_TEXT_MAX_LENGTH];
	const int base = p_data[8] % 40;
	num_int64(digits, integer, base, true);
	num_uint64(digits, uint64_t(integer), base);
	const int count = int_to_string(digits, integer);
	check(count == decimal_char_count(integer));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	if (p_size > 4096) {
		return 0;
	}
	fuzz_readers(p_data, p_size);
	fuzz_writers(p_data, p_size);
	return 0;
}
