#pragma once

#include "core/io/stream_peer.h"
#include "core/templates/ring_buffer.h"
#include "core/templates/vector.h"

#include <cstdint>

struct z_stream_s;

// A stream that compresses or decompresses what is written to it, in the gzip format or the zlib
// format. Start it in one direction, write the input, read the output back from the same object;
// `finish` flushes a compression's tail. Output waits in a ring of a size fixed at start, and writes
// make progress only while the ring has more than 1024 free bytes, so the reader must drain it.
class StreamPeerGZIP : public StreamPeer {
	OVCLASS(StreamPeerGZIP, StreamPeer);

	z_stream_s *ctx = nullptr;
	bool compressing = true;
	RingBuffer rb;
	// zlib's output before it goes into the ring.
	Vector<uint8_t> buffer;

	Error _start(bool p_compress, bool p_is_deflate, int p_buffer_size);
	// One zlib step over the input into p_dst; reports what it consumed and produced.
	Error _process(uint8_t *p_dst, int p_dst_size, const uint8_t *p_src, int p_src_size, int &r_consumed,
			int &r_out, bool p_close);

protected:
	static void _bind_methods();

public:
	// The largest ring a start accepts.
	static constexpr int MAX_BUFFER_SIZE = 1 << RingBuffer::MAX_POWER;

	Error start_compression(bool p_is_deflate = false, int p_buffer_size = 65535);
	Error start_decompression(bool p_is_deflate = false, int p_buffer_size = 65535);
	// Flushes the compressed tail into the ring; the context stays until clear.
	Error finish();
	void clear();

	Error put_data(const uint8_t *p_data, int32_t p_bytes) override;
	Error put_partial_data(const uint8_t *p_data, int32_t p_bytes, int32_t &r_sent) override;
	Error get_data(uint8_t *p_buffer, int32_t p_bytes) override;
	Error get_partial_data(uint8_t *p_buffer, int32_t p_bytes, int32_t &r_received) override;
	// Output bytes waiting in the ring.
	int32_t get_available_bytes() const override;

	~StreamPeerGZIP() override;
};
