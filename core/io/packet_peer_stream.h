#pragma once

#include "core/io/packet_peer.h"
#include "core/io/stream_peer.h"
#include "core/templates/ring_buffer.h"
#include "core/templates/vector.h"

#include <cstdint>

// Packets over any byte stream: each travels as a 4-byte little-endian length and its bytes.
// Received bytes are pulled from the stream into a ring whenever the peer is used, and whole frames
// are cut from it; an outgoing frame is built in one buffer and written in one call. The three
// buffers come from the setting network/limits/packet_peer_stream/max_buffer_po2.
class PacketPeerStream : public PacketPeer {
	OVCLASS(PacketPeerStream, PacketPeer);

	Ref<StreamPeer> peer;
	// Bytes received and not yet consumed; as large as the input buffer. Counting packets refills it,
	// so it changes under const operations.
	mutable RingBuffer ring_buffer;
	// Staging for each read from the stream, and the storage get_packet hands out.
	mutable Vector<uint8_t> input_buffer;
	// The frame being sent: length prefix and payload.
	Vector<uint8_t> output_buffer;

	// Pulls what the stream has now into the ring.
	Error _poll_buffer() const;

protected:
	static void _bind_methods();

public:
	int32_t get_available_packet_count() const override;
	// The bytes stay valid until the next get_packet, put_packet or get_available_packet_count.
	Error get_packet(const uint8_t **r_buffer, int32_t &r_buffer_size) override;
	Error put_packet(const uint8_t *p_buffer, int32_t p_buffer_size) override;
	// The output buffer's size, prefix included.
	int32_t get_max_packet_size() const override;

	// Another stream (or null) drops the bytes buffered from the old one.
	void set_stream_peer(const Ref<StreamPeer> &p_peer);
	Ref<StreamPeer> get_stream_peer() const { return peer; }
	// Refused while bytes are buffered.
	void set_input_buffer_max_size(int32_t p_max_size);
	void set_output_buffer_max_size(int32_t p_max_size);
	int32_t get_input_buffer_max_size() const;
	int32_t get_output_buffer_max_size() const;

	PacketPeerStream();
};
