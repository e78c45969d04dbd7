#include "core/io/compression.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Untrusted compressed bytes in every mode: the first byte picks the mode and the output room,
// the rest is the stream. Results must stay within the room given.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	if (p_size < 2) {
		return 0;
	}
	const Compression::Mode mode = Compression::Mode(p_data[0] % 5);
	const int64_t room = int64_t(p_data[1]) * 257;
	const uint8_t *stream = p_data + 2;
	const int64_t stream_size = int64_t(p_size - 2);

	std::vector<uint8_t> out(size_t(room) + 1);
	const int64_t produced = Compression::decompress(out.data(), room, stream, stream_size, mode);
	if (produced > room) {
		__builtin_trap();
	}
	Vector<uint8_t> dynamic;
	Compression::decompress_dynamic(&dynamic, room, stream, stream_size, mode);
	if (dynamic.size() > room + 16384) {
		__builtin_trap();
	}
	return 0;
}
