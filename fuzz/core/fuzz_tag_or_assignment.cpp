#include "core/os/atomic_flag.h"
#include "core/string/print_string.h"
#include "core/string/string_name.h"
#include "core/string/ustring.h"
#include "core/variant/variant.h"
#include "core/variant/variant_construct.h"
#include "core/variant/variant_parser.h"

#include <cstdint>
#include <cstdlib>

// Configuration and resource files: the first byte picks simple or full tags and whole or
// one-at-a-time reading, the rest is the file's bytes, read the way a file stream hands them out.
// Every file ends in ERR_FILE_EOF or an error, never a crash or a loop.

namespace {

// The bytes of a file in memory, one character per byte, strings decoded as UTF-8.
struct MemoryFileStream : public VariantParser::Stream {
	const uint8_t *bytes;
	size_t size;
	size_t position = 0;
	bool eof_reached = false; // As a file reports it: after a read that came up short.

	MemoryFileStream(const uint8_t *p_bytes, size_t p_size) :
			bytes(p_bytes), size(p_size) {}

	uint32_t _read_buffer(char32_t *p_buffer, uint32_t p_num_chars) override {
		uint32_t count = 0;
		while (count < p_num_chars && position < size) {
			p_buffer[count++] = bytes[position++];
		}
		eof_reached = count < p_num_chars;
		return count;
	}
	bool _at_end() const override { return eof_reached; }
	bool reads_utf8() const override { return true; }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
	StringName::setup();
	register_variant_constructors();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	if (p_size == 0) {
		return 0;
	}
	const bool simple_tag = (p_data[0] & 1) != 0;
	MemoryFileStream stream(p_data + 1, p_size - 1);
	stream.read_ahead = (p_data[0] & 2) != 0;
	int32_t line = 1;
	// Every successful call consumes at least one character, so the file bounds the number of calls.
	for (size_t calls = 0; calls <= p_size; calls++) {
		VariantParser::ParsedTag tag;
		String key;
		Variant value;
		String error;
		const Error err = VariantParser::read_tag_or_assignment(&stream, line, error, tag, key, value, nullptr,
				simple_tag);
		if (err != OK) {
			return 0;
		}
	}
	abort();
}
