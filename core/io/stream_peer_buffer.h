#pragma once

#include "core/io/stream_peer.h"
#include "core/templates/vector.h"

#include <cstdint>

// A stream over a byte array in memory, with one cursor shared by reads and writes: for building or
// parsing binary messages with the typed operations before or after they travel. Writing in the
// middle overwrites; writing at or past the end extends the array.
class StreamPeerBuffer : public StreamPeer {
	OVCLASS(StreamPeerBuffer, StreamPeer);

	Vector<uint8_t> data;
	int32_t pointer = 0;

protected:
	static void _bind_methods();

public:
	// Refused (ERR_OUT_OF_MEMORY) when the end would pass what a 32-bit count addresses or the array
	// cannot grow; bytes between an old end and a later write are zero.
	Error put_data(const uint8_t *p_data, int32_t p_bytes) override;
	// Takes everything, as put_data does, and reports the given count as sent.
	Error put_partial_data(const uint8_t *p_data, int32_t p_bytes, int32_t &r_sent) override;
	// ERR_INVALID_PARAMETER when fewer bytes remain; those that were there stay consumed.
	Error get_data(uint8_t *p_buffer, int32_t p_bytes) override;
	Error get_partial_data(uint8_t *p_buffer, int32_t p_bytes, int32_t &r_received) override;
	int32_t get_available_bytes() const override;

	// Moves the cursor; the size itself is a valid position.
	void seek(int32_t p_pos);
	int32_t get_size() const;
	int32_t get_position() const;
	// Changes only the data: the cursor stays, even beyond the new end.
	void resize(int32_t p_size);
	// The data becomes the array (shared until either side writes) and the cursor goes to 0.
	void set_data_array(const Vector<uint8_t> &p_data);
	Vector<uint8_t> get_data_array() const;
	void clear();
	// A buffer sharing the same data, at position 0 and little-endian.
	Ref<StreamPeerBuffer> duplicate() const;
};
