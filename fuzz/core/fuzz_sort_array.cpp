#include "core/templates/sort_array.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

// SortArray with comparisons whose answers come from the input, so they need not be any order at
// all. The sort must stay inside the array (the sanitizer watches it) and only permute the elements;
// with a consistent comparison the result must be ordered.

namespace {

struct InputComparator {
	const uint8_t *bits;
	size_t bit_count;
	size_t *next;

	bool operator()(const std::string &, const std::string &) const {
		if (bit_count == 0) {
			return false;
		}
		const size_t bit = (*next)++ % bit_count;
		return (bits[bit / 8] >> (bit % 8)) & 1;
	}
};

void check(bool p_condition) {
	if (!p_condition) {
		abort();
	}
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	if (p_size < 2) {
		return 0;
	}
	// First byte: element count (up to 255), second: whether the comparison is consistent. The rest
	// gives element values and then comparison answers.
	const size_t count = p_data[0];
	const bool consistent = p_data[1] & 1;
	p_data += 2;
	p_size -= 2;
	const size_t value_bytes = std::min(count, p_size);

	std::vector<std::string> values(count);
	for (size_t i = 0; i < count; i++) {
		// Values repeat when the input runs short; strings are long enough to live on the heap.
		const uint8_t v = value_bytes ? p_data[i % value_bytes] : 0;
		values[i] = std::string(24, char('A' + v % 26)) + char('0' + v % 10);
	}
	std::vector<std::string> sorted = values;
	if (consistent) {
		SortArray<std::string>().sort(sorted.data(), int64_t(count));
		check(std::is_sorted(sorted.begin(), sorted.end()));
	} else {
		size_t next = 0;
		SortArray<std::string, InputComparator> sorter{ InputComparator{ p_data + value_bytes,
				(p_size - value_bytes) * 8, &next } };
		sorter.sort(sorted.data(), int64_t(count));
	}
	std::sort(values.begin(), values.end());
	std::sort(sorted.begin(), sorted.end());
	check(values == sorted);
	return 0;
}
