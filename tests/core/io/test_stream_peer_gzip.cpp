#include "core/io/stream_peer_gzip.h"

#include "stream_peer_test_support.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdint>
#include <random>

namespace {

// Bytes that compress well: a short repeating text with a counter.
PeerBytes compressible_bytes(size_t p_size) {
	PeerBytes bytes(p_size);
	for (size_t i = 0; i < p_size; i++) {
		bytes[i] = uint8_t("stream peer "[i % 12] + (i / 4096) % 3);
	}
	return bytes;
}

PeerBytes random_bytes(size_t p_size, uint32_t p_seed) {
	std::mt19937 generator(p_seed);
	PeerBytes bytes(p_size);
	for (uint8_t &byte : bytes) {
		byte = uint8_t(generator());
	}
	return bytes;
}

// zlib's own reading of gzip (window bits 31) or zlib-format (15) data.
PeerBytes zlib_inflate(const PeerBytes &p_data, int p_window_bits) {
	z_stream stream = {};
	EXPECT_EQ(inflateInit2(&stream, p_window_bits), Z_OK);
	PeerBytes out;
	uint8_t chunk[16384];
	stream.next_in = const_cast<Bytef *>(p_data.data());
	stream.avail_in = uInt(p_data.size());
	int err = Z_OK;
	while (err == Z_OK) {
		stream.next_out = chunk;
		stream.avail_out = sizeof(chunk);
		err = inflate(&stream, Z_NO_FLUSH);
		out.insert(out.end(), chunk, chunk + (sizeof(chunk) - stream.avail_out));
	}
	EXPECT_EQ(err, Z_STREAM_END);
	inflateEnd(&stream);
	return out;
}

PeerBytes zlib_gzip(const PeerBytes &p_data) {
	z_stream stream = {};
	EXPECT_EQ(deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY), Z_OK);
	PeerBytes out(deflateBound(&stream, uLong(p_data.size())));
	stream.next_in = const_cast<Bytef *>(p_data.data());
	stream.avail_in = uInt(p_data.size());
	stream.next_out = out.data();
	stream.avail_out = uInt(out.size());
	EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
	out.resize(stream.total_out);
	deflateEnd(&stream);
	return out;
}

// Everything waiting in the ring.
PeerBytes drain(StreamPeerGZIP &p_peer) {
	PeerBytes out(size_t(p_peer.get_available_bytes()));
	int32_t received = 0;
	EXPECT_EQ(p_peer.get_partial_data(out.data(), int32_t(out.size()), received), OK);
	out.resize(size_t(received));
	return out;
}

// Writes all the input in pieces of p_piece bytes, draining the ring whenever a write stalls, then
// finishes a compression and drains the rest.
PeerBytes run_through(StreamPeerGZIP &p_peer, const PeerBytes &p_input, size_t p_piece, bool p_finish) {
	PeerBytes out;
	size_t at = 0;
	while (at < p_input.size()) {
		const int32_t piece = int32_t(std::min(p_piece, p_input.size() - at));
		int32_t sent = 0;
		EXPECT_EQ(p_peer.put_partial_data(p_input.data() + at, piece, sent), OK);
		at += size_t(sent);
		const PeerBytes part = drain(p_peer);
		out.insert(out.end(), part.begin(), part.end());
		if (sent == 0 && part.empty()) {
			ADD_FAILURE() << "No progress at " << at;
			break;
		}
	}
	if (p_finish) {
		EXPECT_EQ(p_peer.finish(), OK);
	}
	const PeerBytes rest = drain(p_peer);
	out.insert(out.end(), rest.begin(), rest.end());
	return out;
}

class StreamPeerGZIPTest : public testing::Test {
protected:
	Ref<StreamPeerGZIP> peer;

	static void SetUpTestSuite() { ensure_network_classes(); }
	void SetUp() override { peer.instantiate(); }
};

TEST_F(StreamPeerGZIPTest, GzipOutputReadsBackWithZlib) {
	const PeerBytes input = compressible_bytes(20000);
	ASSERT_EQ(peer->start_compression(), OK);
	const PeerBytes output = run_through(*peer, input, input.size(), true);
	ASSERT_GE(output.size(), 18u);
	EXPECT_EQ(output[0], 0x1F);
	EXPECT_EQ(output[1], 0x8B);
	EXPECT_EQ(output[2], 0x08);
	EXPECT_EQ(zlib_inflate(output, 31), input);
}

TEST_F(StreamPeerGZIPTest, ZlibFormatAndDecompression) {
	const PeerBytes input = compressible_bytes(5000);
	ASSERT_EQ(peer->start_compression(true), OK);
	const PeerBytes output = run_through(*peer, input, 700, true);
	ASSERT_GE(output.size(), 2u);
	EXPECT_EQ(output[0], 0x78);
	EXPECT_EQ(output[1], 0x9C);
	EXPECT_EQ(zlib_inflate(output, 15), input);

	peer->clear();
	ASSERT_EQ(peer->start_decompression(true, 4096), OK);
	EXPECT_EQ(run_through(*peer, output, output.size(), false), input);

	// The gzip reader refuses the zlib container.
	peer->clear();
	ASSERT_EQ(peer->start_decompression(), OK);
	ErrorCapture capture;
	int32_t sent = 0;
	EXPECT_EQ(peer->put_partial_data(output.data(), int32_t(output.size()), sent), FAILED);
	EXPECT_TRUE(capture.has_error("Condition \"err != 0 && err != 1\" is true. Returning: FAILED", "_process"));
}

TEST_F(StreamPeerGZIPTest, StartsAndTheirRefusals) {
	ErrorCapture capture;
	const uint8_t byte = 1;
	EXPECT_EQ(peer->get_available_bytes(), 0);
	EXPECT_EQ(peer->put_data(&byte, 1), ERR_UNCONFIGURED);
	EXPECT_TRUE(capture.has_error("Parameter \"ctx\" is null."));
	EXPECT_EQ(peer->finish(), ERR_UNAVAILABLE);
	EXPECT_TRUE(capture.has_error("Condition \"!ctx || !compressing\" is true. Returning: ERR_UNAVAILABLE"));

	for (int size : { 0, -5 }) {
		capture.clear();
		EXPECT_EQ(peer->start_compression(false, size), ERR_INVALID_PARAMETER);
		EXPECT_EQ(capture.last().error, "Condition \"buffer_size <= 0\" is true. Returning: ERR_INVALID_PARAMETER");
		EXPECT_EQ(capture.last().message, "Invalid buffer size. It should be a positive integer.");
	}
	EXPECT_EQ(peer->start_compression(false, (1 << 30) + 1), ERR_INVALID_PARAMETER);

	ASSERT_EQ(peer->start_compression(), OK);
	EXPECT_EQ(peer->start_decompression(), ERR_ALREADY_IN_USE);
	EXPECT_TRUE(capture.has_error("Condition \"ctx != nullptr\" is true. Returning: ERR_ALREADY_IN_USE"));
	EXPECT_EQ(peer->finish(), OK);
	EXPECT_EQ(peer->start_compression(), ERR_ALREADY_IN_USE);

	peer->clear();
	EXPECT_EQ(peer->get_available_bytes(), 0);
	ASSERT_EQ(peer->start_decompression(), OK);
	EXPECT_EQ(peer->finish(), ERR_UNAVAILABLE);
}

TEST_F(StreamPeerGZIPTest, TheRingMustHaveMoreThan1024FreeBytes) {
	const PeerBytes input = compressible_bytes(100);
	ASSERT_EQ(peer->start_compression(false, 1024), OK);
	int32_t sent = -1;
	EXPECT_EQ(peer->put_partial_data(input.data(), 100, sent), OK);
	EXPECT_EQ(sent, 0);
	ErrorCapture capture;
	EXPECT_EQ(peer->put_data(input.data(), 100), ERR_OUT_OF_MEMORY);
	EXPECT_TRUE(capture.has_error("Condition \"p_bytes != wrote\" is true. Returning: ERR_OUT_OF_MEMORY"));

	peer->clear();
	peer.instantiate();
	ASSERT_EQ(peer->start_compression(false, 1025), OK);
	EXPECT_EQ(peer->put_data(input.data(), 100), OK);
	EXPECT_EQ(peer->put_partial_data(input.data(), 0, sent), OK);
	EXPECT_EQ(sent, 0);
	EXPECT_EQ(peer->finish(), OK);
	EXPECT_EQ(zlib_inflate(drain(*peer), 31), input);
}

TEST_F(StreamPeerGZIPTest, DecompressionBeyondTheRingResumesAfterDraining) {
	const PeerBytes input = compressible_bytes(200000);
	const PeerBytes compressed = zlib_gzip(input);
	ASSERT_EQ(peer->start_decompression(false, 4096), OK);
	int32_t sent = 0;
	EXPECT_EQ(peer->put_partial_data(compressed.data(), int32_t(compressed.size()), sent), OK);
	EXPECT_LT(sent, int32_t(compressed.size()));
	EXPECT_LE(4095 - peer->get_available_bytes(), 1024);

	// A full read of more than waits consumes what was there.
	PeerBytes head(size_t(peer->get_available_bytes()) + 1);
	ErrorCapture capture;
	EXPECT_EQ(peer->get_data(head.data(), int32_t(head.size())), ERR_UNAVAILABLE);
	EXPECT_TRUE(capture.has_error("Condition \"p_bytes != received\" is true. Returning: ERR_UNAVAILABLE"));
	EXPECT_EQ(peer->get_available_bytes(), 0);
	head.pop_back();

	const PeerBytes rest(compressed.begin() + sent, compressed.end());
	PeerBytes output = head;
	const PeerBytes tail = run_through(*peer, rest, rest.size(), false);
	output.insert(output.end(), tail.begin(), tail.end());
	EXPECT_EQ(output, input);
}

TEST_F(StreamPeerGZIPTest, IncompressibleDataInSmallPiecesFinishesWhole) {
	// Deflate keeps more than 1024 bytes of pending output for data like this at the end.
	const PeerBytes input = random_bytes(300000, 7);
	ASSERT_EQ(peer->start_compression(false, 1 << 20), OK);
	const PeerBytes output = run_through(*peer, input, 100, true);
	EXPECT_EQ(zlib_inflate(output, 31), input);

	peer->clear();
	ASSERT_EQ(peer->start_decompression(false, 1 << 20), OK);
	EXPECT_EQ(run_through(*peer, output, 100, false), input);
}

TEST_F(StreamPeerGZIPTest, ClearThenTheOtherDirectionWithANewRing) {
	const PeerBytes input = compressible_bytes(3000);
	ASSERT_EQ(peer->start_compression(false, 2048), OK);
	const PeerBytes output = run_through(*peer, input, 3000, true);
	peer->clear();
	ASSERT_EQ(peer->start_decompression(false, 8192), OK);
	EXPECT_EQ(run_through(*peer, output, output.size(), false), input);
	EXPECT_EQ(peer->get_available_bytes(), 0);
}

} // namespace
