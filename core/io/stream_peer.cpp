#include "core/io/stream_peer.h"

#include "core/reporting/error_macros.h"
#include "core/templates/vector.h"


namespace {

// Writes the low p_width bytes of p_value in the chosen order.
void encode_ordered(uint64_t p_value, int p_width, bool p_big_endian, uint8_t *r_bytes) {
	for (int i = 0; i < p_width; i++) {
		const int shift = 8 * (p_big_endian ? p_width - 1 - i : i);
		r_bytes[i] = uint8_t(p_value >> shift);
	}
}

uint64_t decode_ordered(const uint8_t *p_bytes, int p_width, bool p_big_endian) {
	uint64_t value = 0;
	for (int i = 0; i < p_width; i++) {
		const int shift = 8 * (p_big_endian ? p_width - 1 - i : i);
		value |= uint64_t(p_bytes[i]) << shift;
	}
	return value;
}

} // namespace

void StreamPeer::put_ordered(uint64_t p_value, int p_width) {
	uint8_t bytes[8];
	encode_ordered(p_value, p_width, big_endian, bytes);
	put_data(bytes, p_width);
}

// A failed read gives zero bytes, so the value is 0.
uint64_t StreamPeer::get_ordered(int p_width) {
	uint8_t bytes[8] = {};
	if (get_data(bytes, p_width) != OK) {
		return 0;
	}
	return decode_ordered(bytes, p_width, big_endian);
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

void StreamPeer::put_utf8_string(const String &p_string) {
	const Vector<uint8_t> utf8 = p_string.to_utf8_buffer();
	put_u32(uint32_t(utf8.size()));
	put_data(utf8.ptr(), int32_t(utf8.size()));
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

String StreamPeer::get_utf8_string(int32_t p_bytes) {
	if (p_bytes < 0) {
		p_bytes = get_32();
	}
	FAIL_COND_V(p_bytes < 0, String());
	// The text arrives in pieces so that an announced length never sizes a buffer on its own.
	constexpr int32_t CHUNK = 65536;
	Vector<uint8_t> bytes;
	int32_t received = 0;
	while (received < p_bytes) {
		const int32_t piece = p_bytes - received < CHUNK ? p_bytes - received : CHUNK;
		bytes.resize(received + piece);
		if (get_data(bytes.ptrw() + received, piece) != OK) {
			return String();
		}
		received += piece;
	}
	String text;
	text.append_utf8(reinterpret_cast<const char *>(bytes.ptr()), received);
	return text;
}
