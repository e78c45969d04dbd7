#include "core/io/stream_peer.h"

#include "core/io/marshalls.h"
#include "core/math/half_float.h"
#include "core/object/class_db.h"
#include "core/object/method_bind_typed.h"
#include "core/object/property_info.h"
#include "core/reporting/error_macros.h"
#include "core/string/narrow_string.h"
#include "core/templates/vector.h"
#include "core/variant/array.h"

#include <bit>
#include <climits>

namespace {

// Writes the low p_width bytes of p_value in the chosen order.
void stream_peer_encode_ordered(uint64_t p_value, int p_width, bool p_big_endian, uint8_t *r_bytes) {
	for (int i = 0; i < p_width; i++) {
		const int shift = 8 * (p_big_endian ? p_width - 1 - i : i);
		r_bytes[i] = uint8_t(p_value >> shift);
	}
}

uint64_t stream_peer_decode_ordered(const uint8_t *p_bytes, int p_width, bool p_big_endian) {
	uint64_t value = 0;
	for (int i = 0; i < p_width; i++) {
		const int shift = 8 * (p_big_endian ? p_width - 1 - i : i);
		value |= uint64_t(p_bytes[i]) << shift;
	}
	return value;
}

// The first piece of a bounded read; each further piece doubles, so memory follows the bytes that
// actually arrived.
constexpr int64_t STREAM_PEER_FIRST_PIECE = 65536;

} // namespace

void StreamPeer::put_ordered(uint64_t p_value, int p_width) {
	uint8_t bytes[8];
	stream_peer_encode_ordered(p_value, p_width, big_endian, bytes);
	put_data(bytes, p_width);
}

uint64_t StreamPeer::get_ordered(int p_width) {
	uint8_t bytes[8] = {};
	get_data(bytes, p_width);
	return stream_peer_decode_ordered(bytes, p_width, big_endian);
}

Error StreamPeer::get_bounded(int64_t p_count, Vector<uint8_t> &r_bytes) {
	r_bytes.resize(0);
	int64_t received = 0;
	int64_t piece_limit = STREAM_PEER_FIRST_PIECE;
	while (received < p_count) {
		const int64_t piece = p_count - received < piece_limit ? p_count - received : piece_limit;
		Error err = r_bytes.resize(received + piece);
		if (err != OK) {
			return err;
		}
		err = get_data(r_bytes.ptrw() + received, int32_t(piece));
		if (err != OK) {
			return err;
		}
		received += piece;
		piece_limit *= 2;
	}
	return OK;
}

void StreamPeer::put_8(int8_t p_value) {
	put_ordered(uint8_t(p_value), 1);
}

void StreamPeer::put_u8(uint8_t p_value) {
	put_ordered(p_value, 1);
}

void StreamPeer::put_16(int16_t p_value) {
	put_ordered(uint16_t(p_value), 2);
}

void StreamPeer::put_u16(uint16_t p_value) {
	put_ordered(p_value, 2);
}

void StreamPeer::put_32(int32_t p_value) {
	put_ordered(uint32_t(p_value), 4);
}

void StreamPeer::put_u32(uint32_t p_value) {
	put_ordered(p_value, 4);
}

void StreamPeer::put_64(int64_t p_value) {
	put_ordered(uint64_t(p_value), 8);
}

void StreamPeer::put_u64(uint64_t p_value) {
	put_ordered(p_value, 8);
}

void StreamPeer::put_half(float p_value) {
	put_ordered(Math::float_to_half(p_value), 2);
}

void StreamPeer::put_float(float p_value) {
	put_ordered(std::bit_cast<uint32_t>(p_value), 4);
}

void StreamPeer::put_double(double p_value) {
	put_ordered(std::bit_cast<uint64_t>(p_value), 8);
}

void StreamPeer::put_string(const String &p_string) {
	const NarrowString bytes = p_string.to_ascii_bytes();
	put_u32(uint32_t(bytes.length()));
	put_data(reinterpret_cast<const uint8_t *>(bytes.get_data()), int32_t(bytes.length()));
}

void StreamPeer::put_utf8_string(const String &p_string) {
	const NarrowString bytes = p_string.to_utf8_bytes();
	put_u32(uint32_t(bytes.length()));
	put_data(reinterpret_cast<const uint8_t *>(bytes.get_data()), int32_t(bytes.length()));
}

void StreamPeer::put_var(const Variant &p_variant, bool p_full_objects) {
	int len = 0;
	encode_variant(p_variant, nullptr, len, p_full_objects);
	Vector<uint8_t> bytes;
	bytes.resize(len);
	put_u32(uint32_t(len));
	encode_variant(p_variant, bytes.ptrw(), len, p_full_objects);
	put_data(bytes.ptr(), int32_t(bytes.size()));
}

int8_t StreamPeer::get_8() {
	return int8_t(get_ordered(1));
}

uint8_t StreamPeer::get_u8() {
	return uint8_t(get_ordered(1));
}

int16_t StreamPeer::get_16() {
	return int16_t(get_ordered(2));
}

uint16_t StreamPeer::get_u16() {
	return uint16_t(get_ordered(2));
}

int32_t StreamPeer::get_32() {
	return int32_t(get_ordered(4));
}

uint32_t StreamPeer::get_u32() {
	return uint32_t(get_ordered(4));
}

int64_t StreamPeer::get_64() {
	return int64_t(get_ordered(8));
}

uint64_t StreamPeer::get_u64() {
	return get_ordered(8);
}

float StreamPeer::get_half() {
	return Math::half_to_float(uint16_t(get_ordered(2)));
}

float StreamPeer::get_float() {
	return std::bit_cast<float>(uint32_t(get_ordered(4)));
}

double StreamPeer::get_double() {
	return std::bit_cast<double>(get_ordered(8));
}

String StreamPeer::get_string(int32_t p_bytes) {
	if (p_bytes < 0) {
		p_bytes = get_32();
	}
	FAIL_COND_V(p_bytes < 0, String());
	// The text and its terminator must be addressable by a 32-bit count.
	Error err = int64_t(p_bytes) + 1 > INT32_MAX ? ERR_OUT_OF_MEMORY : OK;
	FAIL_COND_V(err != OK, String());
	Vector<uint8_t> bytes;
	err = get_bounded(p_bytes, bytes);
	FAIL_COND_V(err != OK, String());
	const uint8_t *text = bytes.ptr();
	int64_t length = 0;
	while (length < bytes.size() && text[length] != 0) {
		length++;
	}
	String result;
	result.append_char_span(Span<char>(reinterpret_cast<const char *>(text), length));
	return result;
}

String StreamPeer::get_utf8_string(int32_t p_bytes) {
	if (p_bytes < 0) {
		p_bytes = get_32();
	}
	FAIL_COND_V(p_bytes < 0, String());
	Vector<uint8_t> bytes;
	const Error err = get_bounded(p_bytes, bytes);
	FAIL_COND_V(err != OK, String());
	String result;
	if (bytes.size() > 0) {
		result.append_utf8(reinterpret_cast<const char *>(bytes.ptr()), bytes.size());
	}
	return result;
}

Variant StreamPeer::get_var(bool p_allow_objects) {
	const int32_t len = get_32();
	Error err = len < 0 ? ERR_INVALID_PARAMETER : OK;
	FAIL_COND_V(err != OK, Variant());
	Vector<uint8_t> bytes;
	err = get_bounded(len, bytes);
	FAIL_COND_V(err != OK, Variant());
	Variant result;
	err = decode_variant(result, bytes.ptr(), len, nullptr, p_allow_objects);
	FAIL_COND_V_MSG(err != OK, Variant(), "Error when trying to decode Variant.");
	return result;
}

Error StreamPeer::_put_data(const Vector<uint8_t> &p_data) {
	if (p_data.is_empty()) {
		return OK;
	}
	return put_data(p_data.ptr(), int32_t(p_data.size()));
}

Array StreamPeer::_put_partial_data(const Vector<uint8_t> &p_data) {
	Array result;
	if (p_data.is_empty()) {
		result.push_back(OK);
		result.push_back(0);
		return result;
	}
	int32_t sent = 0;
	const Error err = put_partial_data(p_data.ptr(), int32_t(p_data.size()), sent);
	result.push_back(err);
	result.push_back(err == OK ? sent : 0);
	return result;
}

Array StreamPeer::_get_data(int p_bytes) {
	Array result;
	Vector<uint8_t> data;
	data.resize(p_bytes);
	if (data.size() != p_bytes) {
		result.push_back(ERR_OUT_OF_MEMORY);
		result.push_back(Vector<uint8_t>());
		return result;
	}
	const Error err = get_data(data.ptrw(), p_bytes);
	result.push_back(err);
	result.push_back(data);
	return result;
}

Array StreamPeer::_get_partial_data(int p_bytes) {
	Array result;
	Vector<uint8_t> data;
	data.resize(p_bytes);
	if (data.size() != p_bytes) {
		result.push_back(ERR_OUT_OF_MEMORY);
		result.push_back(Vector<uint8_t>());
		return result;
	}
	int32_t received = 0;
	const Error err = get_partial_data(data.ptrw(), p_bytes, received);
	if (err != OK) {
		data.resize(0);
	} else if (received != data.size()) {
		data.resize(received);
	}
	result.push_back(err);
	result.push_back(data);
	return result;
}

void StreamPeer::_bind_methods() {
	ClassDB::bind_method("put_data", &StreamPeer::_put_data);
	ClassDB::bind_method("put_partial_data", &StreamPeer::_put_partial_data);
	ClassDB::bind_method("get_data", &StreamPeer::_get_data);
	ClassDB::bind_method("get_partial_data", &StreamPeer::_get_partial_data);
	ClassDB::bind_method("get_available_bytes", &StreamPeer::get_available_bytes);
	ClassDB::bind_method("set_big_endian", &StreamPeer::set_big_endian);
	ClassDB::bind_method("is_big_endian_enabled", &StreamPeer::is_big_endian_enabled);
	ClassDB::bind_method("put_8", &StreamPeer::put_8);
	ClassDB::bind_method("put_u8", &StreamPeer::put_u8);
	ClassDB::bind_method("put_16", &StreamPeer::put_16);
	ClassDB::bind_method("put_u16", &StreamPeer::put_u16);
	ClassDB::bind_method("put_32", &StreamPeer::put_32);
	ClassDB::bind_method("put_u32", &StreamPeer::put_u32);
	ClassDB::bind_method("put_64", &StreamPeer::put_64);
	ClassDB::bind_method("put_u64", &StreamPeer::put_u64);
	ClassDB::bind_method("put_half", &StreamPeer::put_half);
	ClassDB::bind_method("put_float", &StreamPeer::put_float);
	ClassDB::bind_method("put_double", &StreamPeer::put_double);
	ClassDB::bind_method("put_string", &StreamPeer::put_string);
	ClassDB::bind_method("put_utf8_string", &StreamPeer::put_utf8_string);
	ClassDB::bind_method("put_var", &StreamPeer::put_var, false);
	ClassDB::bind_method("get_8", &StreamPeer::get_8);
	ClassDB::bind_method("get_u8", &StreamPeer::get_u8);
	ClassDB::bind_method("get_16", &StreamPeer::get_16);
	ClassDB::bind_method("get_u16", &StreamPeer::get_u16);
	ClassDB::bind_method("get_32", &StreamPeer::get_32);
	ClassDB::bind_method("get_u32", &StreamPeer::get_u32);
	ClassDB::bind_method("get_64", &StreamPeer::get_64);
	ClassDB::bind_method("get_u64", &StreamPeer::get_u64);
	ClassDB::bind_method("get_half", &StreamPeer::get_half);
	ClassDB::bind_method("get_float", &StreamPeer::get_float);
	ClassDB::bind_method("get_double", &StreamPeer::get_double);
	ClassDB::bind_method("get_string", &StreamPeer::get_string, -1);
	ClassDB::bind_method("get_utf8_string", &StreamPeer::get_utf8_string, -1);
	ClassDB::bind_method("get_var", &StreamPeer::get_var, false);

	ClassDB::add_property(get_class_static(), PropertyInfo(Variant::BOOL, "big_endian"), "set_big_endian",
			"is_big_endian_enabled");
}
