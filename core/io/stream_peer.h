#pragma once

#include "core/object/ref_counted.h"
#include "core/string/ustring.h"
#include "core/variant/variant.h"

#include <cstdint>

class Array;

// An abstract byte stream. A concrete stream supplies the five raw operations; the typed writes and
// reads on top of them put multi-byte values in the order `big_endian` selects (little-endian unless
// set), length prefixes included. Scripts see the raw operations in their array forms.
class StreamPeer : public RefCounted {
	OVCLASS(StreamPeer, RefCounted);

	bool big_endian = false;

	void put_ordered(uint64_t p_value, int p_width);
	uint64_t get_ordered(int p_width);
	// Reads p_count bytes in growing pieces, so that an announced length never sizes a buffer before
	// its bytes exist. The bytes read before a failure stay consumed.
	Error get_bounded(int64_t p_count, Vector<uint8_t> &r_bytes);

	// The script forms of the raw operations.
	Error _put_data(const Vector<uint8_t> &p_data);
	Array _put_partial_data(const Vector<uint8_t> &p_data);
	Array _get_data(int p_bytes);
	Array _get_partial_data(int p_bytes);

protected:
	static void _bind_methods();

public:
	// Writes all the bytes.
	virtual Error put_data(const uint8_t *p_data, int32_t p_bytes) = 0;
	// Writes as many bytes as the stream takes now.
	virtual Error put_partial_data(const uint8_t *p_data, int32_t p_bytes, int32_t &r_sent) = 0;
	// Reads exactly p_bytes bytes.
	virtual Error get_data(uint8_t *p_buffer, int32_t p_bytes) = 0;
	// Reads what is available now, up to p_bytes.
	virtual Error get_partial_data(uint8_t *p_buffer, int32_t p_bytes, int32_t &r_received) = 0;
	// Bytes that can be read without waiting.
	virtual int32_t get_available_bytes() const = 0;

	void set_big_endian(bool p_big_endian) { big_endian = p_big_endian; }
	bool is_big_endian_enabled() const { return big_endian; }

	void put_8(int8_t p_value);
	void put_u8(uint8_t p_value);
	void put_16(int16_t p_value);
	void put_u16(uint16_t p_value);
	void put_32(int32_t p_value);
	void put_u32(uint32_t p_value);
	void put_64(int64_t p_value);
	void put_u64(uint64_t p_value);
	// The binary16 pattern of the value, cut (not rounded) to ten mantissa bits.
	void put_half(float p_value);
	void put_float(float p_value);
	void put_double(double p_value);
	// One byte per character: characters above U+007F travel as spaces.
	void put_string(const String &p_string);
	void put_utf8_string(const String &p_string);
	// A 32-bit length, then the value's binary encoding.
	void put_var(const Variant &p_variant, bool p_full_objects = false);

	// The reads take bytes a short stream did not deliver as zero.
	int8_t get_8();
	uint8_t get_u8();
	int16_t get_16();
	uint16_t get_u16();
	int32_t get_32();
	uint32_t get_u32();
	int64_t get_64();
	uint64_t get_u64();
	float get_half();
	float get_float();
	double get_double();
	// With a negative count the 32-bit length prefix is read first. Ends at the first zero byte,
	// though the whole count is consumed.
	String get_string(int32_t p_bytes = -1);
	// As get_string, for UTF-8 text; a leading byte-order mark is skipped.
	String get_utf8_string(int32_t p_bytes = -1);
	// Objects are decoded only when the caller allows them.
	Variant get_var(bool p_allow_objects = false);
};
