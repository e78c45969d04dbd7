#include "core/io/fastlz.h"

#include "core/os/memory.h"

#include <cstring>

namespace {

constexpr uint32_t MAX_LITERAL_RUN = 32;
constexpr uint32_t MIN_MATCH = 3;
constexpr uint32_t LEVEL1_MAX_DISTANCE = 8192;
constexpr uint32_t LEVEL1_MAX_MATCH = 264;
// Level 2 offsets of this value or more take the far form: a marker and a 16-bit offset.
constexpr uint32_t LEVEL2_NEAR_LIMIT = 8191;
constexpr uint32_t LEVEL2_MAX_DISTANCE = LEVEL2_NEAR_LIMIT + 65535 + 1;
constexpr int HASH_LOG = 14;
constexpr uint32_t HASH_SIZE = 1u << HASH_LOG;

uint32_t read24(const uint8_t *p) {
	return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16);
}

uint32_t hash24(uint32_t p_value) {
	return (p_value * 2654435769u) >> (32 - HASH_LOG);
}

class Writer {
public:
	explicit Writer(uint8_t *p_out) :
			out(p_out), op(p_out) {}

	void literals(const uint8_t *p_src, uint32_t p_count) {
		while (p_count > 0) {
			const uint32_t run = p_count < MAX_LITERAL_RUN ? p_count : MAX_LITERAL_RUN;
			*op++ = uint8_t(run - 1);
			memcpy(op, p_src, run);
			op += run;
			p_src += run;
			p_count -= run;
		}
	}

	// p_offset is the distance minus one.
	void match_level1(uint32_t p_length, uint32_t p_offset) {
		if (p_length < 9) {
			*op++ = uint8_t(((p_length - 2) << 5) + (p_offset >> 8));
		} else {
			*op++ = uint8_t((7 << 5) + (p_offset >> 8));
			*op++ = uint8_t(p_length - 9);
		}
		*op++ = uint8_t(p_offset & 255);
	}

	void match_level2(uint32_t p_length, uint32_t p_offset) {
		const bool far = p_offset >= LEVEL2_NEAR_LIMIT;
		const uint32_t high = far ? 31 : (p_offset >> 8);
		if (p_length < 9) {
			*op++ = uint8_t(((p_length - 2) << 5) + high);
		} else {
			*op++ = uint8_t((7 << 5) + high);
			uint32_t rest = p_length - 9;
			while (rest >= 255) {
				*op++ = 255;
				rest -= 255;
			}
			*op++ = uint8_t(rest);
		}
		if (far) {
			const uint32_t far_offset = p_offset - LEVEL2_NEAR_LIMIT;
			*op++ = 255;
			*op++ = uint8_t(far_offset >> 8);
			*op++ = uint8_t(far_offset & 255);
		} else {
			*op++ = uint8_t(p_offset & 255);
		}
	}

	int32_t written() const { return int32_t(op - out); }

private:
	uint8_t *out;
	uint8_t *op;
};

int32_t compress_with(int p_level, const uint8_t *p_input, uint32_t p_length, uint8_t *r_output) {
	static_assert(HASH_SIZE == 16384);
	Writer writer(r_output);
	const uint32_t max_distance = p_level == 1 ? LEVEL1_MAX_DISTANCE : LEVEL2_MAX_DISTANCE;
	const uint32_t max_match = p_level == 1 ? LEVEL1_MAX_MATCH : UINT32_MAX;

	// Positions plus one, so zero means empty.
	uint32_t *table = static_cast<uint32_t *>(memalloc_cleared(HASH_SIZE * sizeof(uint32_t)));
	uint32_t anchor = 0;
	uint32_t pos = 0;
	// The first instruction is always a literal run: its control byte also carries the level.
	if (p_length > 0) {
		pos = 1;
	}
	while (p_length >= MIN_MATCH && pos + MIN_MATCH <= p_length) {
		const uint32_t seq = read24(p_input + pos);
		const uint32_t h = hash24(seq);
		const uint32_t candidate = table[h];
		table[h] = pos + 1;
		if (candidate == 0 || pos - (candidate - 1) > max_distance || read24(p_input + candidate - 1) != seq) {
			pos++;
			continue;
		}
		const uint32_t ref = candidate - 1;
		uint32_t length = MIN_MATCH;
		while (pos + length < p_length && length < max_match && p_input[ref + length] == p_input[pos + length]) {
			length++;
		}
		// A far level 2 match costs four bytes or more: shorter ones would grow the output.
		if (p_level == 2 && pos - ref - 1 >= LEVEL2_NEAR_LIMIT && length < 5) {
			pos++;
			continue;
		}
		writer.literals(p_input + anchor, pos - anchor);
		const uint32_t offset = pos - ref - 1;
		if (p_level == 1) {
			writer.match_level1(length, offset);
		} else {
			writer.match_level2(length, offset);
		}
		pos += length;
		anchor = pos;
	}
	writer.literals(p_input + anchor, p_length - anchor);
	memfree(table);
	if (p_level == 2) {
		r_output[0] |= uint8_t(1 << 5);
	}
	return writer.written();
}

} // namespace

namespace FastLZ {

int32_t compress_level(int p_level, const uint8_t *p_input, int32_t p_length, uint8_t *r_output) {
	if (p_length <= 0) {
		return 0;
	}
	if (p_level == 0) {
		p_level = p_length < 65536 ? 1 : 2;
	}
	if (p_level != 1 && p_level != 2) {
		return 0;
	}
	return compress_with(p_level, p_input, uint32_t(p_length), r_output);
}

int32_t compress(const uint8_t *p_input, int32_t p_length, uint8_t *r_output) {
	return compress_level(0, p_input, p_length, r_output);
}

int32_t decompress(const uint8_t *p_input, int32_t p_length, uint8_t *r_output, int32_t p_max_out) {
	if (p_length <= 0 || p_max_out < 0) {
		return 0;
	}
	const int level = (p_input[0] >> 5) + 1;
	if (level != 1 && level != 2) {
		return 0;
	}
	const uint8_t *ip = p_input;
	const uint8_t *const ip_end = p_input + p_length;
	const size_t out_capacity = size_t(p_max_out);
	size_t op = 0;

	uint32_t ctrl = *ip++ & 31;
	while (true) {
		if (ctrl >= 32) {
			uint32_t length = (ctrl >> 5) + 2;
			size_t distance = size_t(ctrl & 31) << 8;
			if (length == 9) {
				if (level == 1) {
					if (ip >= ip_end) {
						return 0;
					}
					length += *ip++;
				} else {
					uint8_t code;
					do {
						if (ip >= ip_end) {
							return 0;
						}
						code = *ip++;
						length += code;
						if (length > out_capacity) {
							return 0;
						}
					} while (code == 255);
				}
			}
			if (ip >= ip_end) {
				return 0;
			}
			const uint8_t low = *ip++;
			distance += low;
			if (level == 2 && low == 255 && (ctrl & 31) == 31) {
				if (ip_end - ip < 2) {
					return 0;
				}
				distance = (size_t(ip[0]) << 8) + ip[1] + LEVEL2_NEAR_LIMIT;
				ip += 2;
			}
			distance += 1;
			if (distance > op || length > out_capacity - op) {
				return 0;
			}
			// Byte by byte: a match may overlap the bytes it produces.
			for (uint32_t i = 0; i < length; i++) {
				r_output[op + i] = r_output[op + i - distance];
			}
			op += length;
		} else {
			const uint32_t run = ctrl + 1;
			if (size_t(ip_end - ip) < run || run > out_capacity - op) {
				return 0;
			}
			memcpy(r_output + op, ip, run);
			ip += run;
			op += run;
		}
		if (ip >= ip_end) {
			break;
		}
		ctrl = *ip++;
	}
	return int32_t(op);
}

} // namespace FastLZ
