#include "core/io/stream_peer_gzip.h"

#include "core/object/class_db.h"
#include "core/object/method_bind_typed.h"
#include "core/os/memory.h"
#include "core/reporting/error_macros.h"

#include <zlib.h>

namespace {

// zlib's own allocations come from the engine allocator.
voidpf stream_peer_gzip_alloc(voidpf p_opaque, uInt p_items, uInt p_size) {
	(void)p_opaque;
	return memalloc(size_t(p_items) * size_t(p_size));
}

void stream_peer_gzip_free(voidpf p_opaque, voidpf p_address) {
	(void)p_opaque;
	memfree(p_address);
}

// Bytes of output room each zlib step of a write is given at least.
constexpr int STREAM_PEER_GZIP_STAGING_SIZE = 1024;

// The exponent of the smallest power of two at least p_size (1 to 2^30).
int stream_peer_gzip_power_for(int p_size) {
	int power = 0;
	while ((1 << power) < p_size) {
		power++;
	}
	return power;
}

} // namespace

Error StreamPeerGZIP::start_compression(bool p_is_deflate, int p_buffer_size) {
	return _start(true, p_is_deflate, p_buffer_size);
}

Error StreamPeerGZIP::start_decompression(bool p_is_deflate, int p_buffer_size) {
	return _start(false, p_is_deflate, p_buffer_size);
}

Error StreamPeerGZIP::_start(bool p_compress, bool p_is_deflate, int p_buffer_size) {
	FAIL_COND_V(ctx != nullptr, ERR_ALREADY_IN_USE);
	const int buffer_size = p_buffer_size;
	FAIL_COND_V_MSG(buffer_size <= 0, ERR_INVALID_PARAMETER, "Invalid buffer size. It should be a positive integer.");
	FAIL_COND_V_MSG(buffer_size > MAX_BUFFER_SIZE, ERR_INVALID_PARAMETER,
			"Invalid buffer size. It should be at most 1073741824 bytes.");
	rb.clear();
	buffer.resize(0);
	compressing = p_compress;
	rb.resize(stream_peer_gzip_power_for(buffer_size));
	buffer.resize(STREAM_PEER_GZIP_STAGING_SIZE);

	ctx = static_cast<z_stream *>(memalloc_cleared(sizeof(z_stream)));
	FAIL_COND_V(ctx == nullptr, ERR_OUT_OF_MEMORY);
	ctx->zalloc = stream_peer_gzip_alloc;
	ctx->zfree = stream_peer_gzip_free;
	ctx->opaque = Z_NULL;
	// 15 bits of window; adding 16 selects the gzip container.
	const int window_bits = p_is_deflate ? 15 : 31;
	int err = Z_OK;
	if (compressing) {
		err = deflateInit2(ctx, Z_DEFAULT_COMPRESSION, Z_DEFLATED, window_bits, 8, Z_DEFAULT_STRATEGY);
	} else {
		err = inflateInit2(ctx, window_bits);
	}
	FAIL_COND_V(err != 0, FAILED);
	return OK;
}

Error StreamPeerGZIP::_process(uint8_t *p_dst, int p_dst_size, const uint8_t *p_src, int p_src_size,
		int &r_consumed, int &r_out, bool p_close) {
	FAIL_NULL_V(ctx, ERR_UNCONFIGURED);
	ctx->next_in = const_cast<Bytef *>(p_src);
	ctx->avail_in = uInt(p_src_size);
	ctx->next_out = p_dst;
	ctx->avail_out = uInt(p_dst_size);
	if (compressing) {
		int err = deflate(ctx, p_close ? Z_FINISH : Z_NO_FLUSH);
		// A close that ran out of room says Z_OK; the caller gives more room and closes again.
		if (p_close && err == Z_OK && ctx->avail_out == 0) {
			r_consumed = p_src_size - int(ctx->avail_in);
			r_out = p_dst_size - int(ctx->avail_out);
			return ERR_BUSY;
		}
		FAIL_COND_V(err != (p_close ? 1 : 0), FAILED);
	} else {
		const int err = inflate(ctx, p_close ? Z_FINISH : Z_NO_FLUSH);
		FAIL_COND_V(err != 0 && err != 1, FAILED);
	}
	r_consumed = p_src_size - int(ctx->avail_in);
	r_out = p_dst_size - int(ctx->avail_out);
	return OK;
}

Error StreamPeerGZIP::put_partial_data(const uint8_t *p_data, int32_t p_bytes, int32_t &r_sent) {
	FAIL_NULL_V(ctx, ERR_UNCONFIGURED);
	FAIL_COND_V(p_bytes < 0, ERR_INVALID_PARAMETER);
	if (buffer.size() < p_bytes && buffer.resize(p_bytes) != OK) {
		return ERR_OUT_OF_MEMORY;
	}
	r_sent = 0;
	if (p_bytes == 0) {
		return OK;
	}
	while (r_sent < p_bytes && rb.space_left() > STREAM_PEER_GZIP_STAGING_SIZE) {
		const int room = buffer.size() < rb.space_left() ? int(buffer.size()) : rb.space_left();
		int consumed = 0;
		int to_write = 0;
		const Error err = _process(buffer.ptrw(), room, p_data + r_sent, p_bytes - r_sent, consumed, to_write, false);
		if (err != OK) {
			return err;
		}
		r_sent += consumed;
		if (consumed == 0 && to_write == 0) {
			break;
		}
		if (to_write > 0) {
			const int wrote = rb.write(buffer.ptr(), to_write);
			FAIL_COND_V(wrote != to_write, ERR_BUG);
		}
	}
	return OK;
}

Error StreamPeerGZIP::put_data(const uint8_t *p_data, int32_t p_bytes) {
	int32_t wrote = 0;
	const Error err = put_partial_data(p_data, p_bytes, wrote);
	if (err != OK) {
		return err;
	}
	FAIL_COND_V(p_bytes != wrote, ERR_OUT_OF_MEMORY);
	return OK;
}

Error StreamPeerGZIP::get_partial_data(uint8_t *p_buffer, int32_t p_bytes, int32_t &r_received) {
	FAIL_COND_V(p_bytes < 0, ERR_INVALID_PARAMETER);
	r_received = p_bytes < rb.data_left() ? p_bytes : rb.data_left();
	if (r_received == 0) {
		return OK;
	}
	const int received = rb.read(p_buffer, r_received);
	FAIL_COND_V(received != r_received, ERR_BUG);
	return OK;
}

Error StreamPeerGZIP::get_data(uint8_t *p_buffer, int32_t p_bytes) {
	int32_t received = 0;
	const Error err = get_partial_data(p_buffer, p_bytes, received);
	if (err != OK) {
		return err;
	}
	FAIL_COND_V(p_bytes != received, ERR_UNAVAILABLE);
	return OK;
}

int32_t StreamPeerGZIP::get_available_bytes() const {
	return rb.data_left();
}

Error StreamPeerGZIP::finish() {
	FAIL_COND_V(!ctx || !compressing, ERR_UNAVAILABLE);
	if (buffer.size() < get_available_bytes()) {
		buffer.resize(get_available_bytes());
	}
	// Deflate may hold more than one staging buffer of output; close again with more room until the
	// stream has ended, then hand the whole tail to the ring.
	int to_write = 0;
	while (true) {
		int consumed = 0;
		int out = 0;
		const Error err = _process(buffer.ptrw() + to_write, int(buffer.size()) - to_write, nullptr, 0, consumed, out,
				true);
		to_write += out;
		if (err == OK) {
			break;
		}
		if (err != ERR_BUSY) {
			return err;
		}
		if (buffer.size() >= MAX_BUFFER_SIZE || buffer.resize(buffer.size() * 2) != OK) {
			return ERR_OUT_OF_MEMORY;
		}
	}
	const int wrote = rb.write(buffer.ptr(), to_write);
	FAIL_COND_V(wrote != to_write, ERR_OUT_OF_MEMORY);
	return OK;
}

void StreamPeerGZIP::clear() {
	if (ctx != nullptr) {
		if (compressing) {
			deflateEnd(ctx);
		} else {
			inflateEnd(ctx);
		}
		memfree(ctx);
		ctx = nullptr;
	}
	rb.clear();
	buffer.resize(0);
}

StreamPeerGZIP::~StreamPeerGZIP() {
	clear();
}

void StreamPeerGZIP::_bind_methods() {
	ClassDB::bind_method("start_compression", &StreamPeerGZIP::start_compression, false, 65535);
	ClassDB::bind_method("start_decompression", &StreamPeerGZIP::start_decompression, false, 65535);
	ClassDB::bind_method("finish", &StreamPeerGZIP::finish);
	ClassDB::bind_method("clear", &StreamPeerGZIP::clear);
}
