#pragma once

#include "core/object/ref_counted.h"
#include "core/templates/vector.h"
#include "core/variant/variant.h"

#include <cstdint>

// A peer that exchanges whole packets, whose boundaries survive the transport. An implementation
// supplies the four primitives (count, fetch, send, maximum size); raw byte arrays and single values
// in the binary value encoding are built on them here, shared by every implementation.
class PacketPeer : public RefCounted {
	OVCLASS(PacketPeer, RefCounted);

	// Result of the last fetch through the script method `get_packet`.
	Error last_get_error = OK;
	// Largest encoded value put_var sends; a power of two from 1024 to 256 MiB.
	int32_t encode_buffer_max_size = 8 * 1024 * 1024;
	// Scratch space of put_var, reused by every call; 0 or a power of two bytes.
	Vector<uint8_t> encode_buffer;

	Variant _bnd_get_var(bool p_allow_objects = false);
	Vector<uint8_t> _get_packet();
	Error _put_packet(const Vector<uint8_t> &p_buffer);
	Error _get_packet_error() const { return last_get_error; }

protected:
	static void _bind_methods();

public:
	static constexpr int32_t ENCODE_BUFFER_MIN_SIZE = 1024;
	static constexpr int32_t ENCODE_BUFFER_MAX_SIZE = 256 * 1024 * 1024;

	// Whole packets that get_packet can hand out now.
	virtual int32_t get_available_packet_count() const = 0;
	// Hands out the oldest waiting packet. The bytes live in the peer's storage, valid until the
	// peer's next operation that refills it.
	virtual Error get_packet(const uint8_t **r_buffer, int32_t &r_buffer_size) = 0;
	// Sends the bytes as one packet.
	virtual Error put_packet(const uint8_t *p_buffer, int32_t p_buffer_size) = 0;
	// The largest packet, as each implementation defines it.
	virtual int32_t get_max_packet_size() const = 0;

	// Fetches one packet into r_buffer; on failure r_buffer is untouched.
	virtual Error get_packet_bytes(Vector<uint8_t> &r_buffer);
	// An empty array sends nothing.
	virtual Error put_packet_bytes(const Vector<uint8_t> &p_buffer);
	// Fetches one packet and decodes one value from it; objects only when allowed.
	virtual Error get_var(Variant &r_variant, bool p_allow_objects = false);
	// Encodes one value (refused beyond encode_buffer_max_size) and sends it as one packet.
	virtual Error put_var(const Variant &p_packet, bool p_full_objects = false);

	// Rounded up to a power of two; sizes outside 1024 to 256 MiB are refused.
	void set_encode_buffer_max_size(int32_t p_max_size);
	int32_t get_encode_buffer_max_size() const { return encode_buffer_max_size; }
	// The scratch space's current size, for tests of its growth.
	int64_t get_encode_buffer_size() const { return encode_buffer.size(); }
};
