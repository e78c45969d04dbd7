#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// Hands out the fuzzer's bytes as values; once they run out, the missing bytes read as zero.
class FuzzByteReader {
protected:
	const uint8_t *data;
	size_t remaining;

public:
	FuzzByteReader(const uint8_t *p_data, size_t p_size) :
			data(p_data), remaining(p_size) {}

	bool more() const { return remaining > 0; }

	template <typename T>
	T take() {
		T value{};
		const size_t count = remaining < sizeof(T) ? remaining : sizeof(T);
		memcpy(&value, data, count);
		data += count;
		remaining -= count;
		return value;
	}
};
