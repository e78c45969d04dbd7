#include "core/config/project_settings.h"
#include "core/io/packet_peer.h"
#include "core/io/packet_peer_extension.h"
#include "core/io/packet_peer_stream.h"
#include "core/io/stream_peer.h"
#include "core/variant/variant.h"

#include "stream_peer_test_support.h"
#include "tests/support/bound_method_call.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>

namespace {

// A packet peer over two queues: what it sends is recorded, what it fetches is queued by the test.
class QueuePacketPeer : public PacketPeer {
	OVCLASS(QueuePacketPeer, PacketPeer);

public:
	std::deque<PeerBytes> incoming;
	std::vector<PeerBytes> sent;
	PeerBytes current;
	Error fetch_error = ERR_UNAVAILABLE;

	int32_t get_available_packet_count() const override { return int32_t(incoming.size()); }
	Error get_packet(const uint8_t **r_buffer, int32_t &r_buffer_size) override {
		if (incoming.empty()) {
			return fetch_error;
		}
		current = incoming.front();
		incoming.pop_front();
		*r_buffer = current.data();
		r_buffer_size = int32_t(current.size());
		return OK;
	}
	Error put_packet(const uint8_t *p_buffer, int32_t p_buffer_size) override {
		sent.emplace_back(p_buffer, p_buffer + p_buffer_size);
		return OK;
	}
	int32_t get_max_packet_size() const override { return 1 << 30; }
};

// A byte stream whose incoming bytes the test queues and whose written bytes it reads back.
class QueueStream : public StreamPeer {
	OVCLASS(QueueStream, StreamPeer);

public:
	std::deque<uint8_t> incoming;
	PeerBytes written;
	Error read_error = OK;

	void deliver(const PeerBytes &p_bytes) { incoming.insert(incoming.end(), p_bytes.begin(), p_bytes.end()); }

	Error put_data(const uint8_t *p_data, int32_t p_bytes) override {
		written.insert(written.end(), p_data, p_data + p_bytes);
		return OK;
	}
	Error put_partial_data(const uint8_t *p_data, int32_t p_bytes, int32_t &r_sent) override {
		r_sent = p_bytes;
		return put_data(p_data, p_bytes);
	}
	Error get_data(uint8_t *p_buffer, int32_t p_bytes) override {
		int32_t received = 0;
		get_partial_data(p_buffer, p_bytes, received);
		return received == p_bytes ? OK : ERR_UNAVAILABLE;
	}
	Error get_partial_data(uint8_t *p_buffer, int32_t p_bytes, int32_t &r_received) override {
		r_received = 0;
		if (read_error != OK) {
			return read_error;
		}
		while (r_received < p_bytes && !incoming.empty()) {
			p_buffer[r_received++] = incoming.front();
			incoming.pop_front();
		}
		return OK;
	}
	int32_t get_available_bytes() const override { return int32_t(incoming.size()); }
};

// A frame of the wire format: little-endian length, then the payload.
PeerBytes frame_of(const PeerBytes &p_payload) {
	const uint32_t len = uint32_t(p_payload.size());
	PeerBytes frame = { uint8_t(len), uint8_t(len >> 8), uint8_t(len >> 16), uint8_t(len >> 24) };
	frame.insert(frame.end(), p_payload.begin(), p_payload.end());
	return frame;
}

// A byte array whose value encoding takes p_encoded bytes (a multiple of 4, at least 8).
Variant value_encoded_in(int64_t p_encoded) {
	Vector<uint8_t> bytes;
	bytes.resize(p_encoded - 8);
	return bytes;
}

class PacketPeerTest : public testing::Test {
protected:
	static void SetUpTestSuite() {
		ensure_network_classes();
		static bool registered = false;
		if (!registered) {
			registered = true;
			ClassDB::register_class<QueuePacketPeer>();
			ClassDB::register_class<QueueStream>();
		}
	}
};

TEST_F(PacketPeerTest, EncodeBufferLimitIsAPowerOfTwo) {
	Ref<QueuePacketPeer> peer;
	peer.instantiate();
	EXPECT_EQ(peer->get_encode_buffer_max_size(), 8388608);
	const struct {
		int32_t asked;
		int32_t stored;
	} accepted[] = { { 1024, 1024 }, { 1025, 2048 }, { 268435456, 268435456 } };
	for (const auto &c : accepted) {
		peer->set_encode_buffer_max_size(c.asked);
		EXPECT_EQ(peer->get_encode_buffer_max_size(), c.stored);
	}
	ErrorCapture capture;
	peer->set_encode_buffer_max_size(1023);
	EXPECT_EQ(capture.last().error, "Condition \"p_max_size < 1024\" is true.");
	EXPECT_EQ(capture.last().message, "Max encode buffer must be at least 1024 bytes");
	peer->set_encode_buffer_max_size(268435457);
	EXPECT_EQ(capture.last().error, "Condition \"p_max_size > 256 * 1024 * 1024\" is true.");
	EXPECT_EQ(capture.last().message, "Max encode buffer cannot exceed 256 MiB");
	EXPECT_EQ(peer->get_encode_buffer_max_size(), 268435456);
}

TEST_F(PacketPeerTest, ValuesUpToTheLimitAreSent) {
	Ref<QueuePacketPeer> peer;
	peer.instantiate();
	EXPECT_EQ(peer->put_var(value_encoded_in(8388608)), OK);
	ASSERT_EQ(peer->sent.size(), 1u);
	EXPECT_EQ(peer->sent[0].size(), 8388608u);

	ErrorCapture capture;
	Vector<uint8_t> one_more;
	one_more.resize(8388601);
	EXPECT_EQ(peer->put_var(one_more), ERR_OUT_OF_MEMORY);
	EXPECT_EQ(peer->sent.size(), 1u);
	EXPECT_EQ(capture.last().error,
			"Condition \"len > encode_buffer_max_size\" is true. Returning: ERR_OUT_OF_MEMORY");
	EXPECT_EQ(capture.last().message,
			"Failed to encode variant, encode size is bigger then encode_buffer_max_size. Consider raising it via "
			"'set_encode_buffer_max_size'.");
}

TEST_F(PacketPeerTest, EncodeBufferOnlyGrows) {
	Ref<QueuePacketPeer> peer;
	peer.instantiate();
	EXPECT_EQ(peer->get_encode_buffer_size(), 0);
	const struct {
		int64_t encoded;
		int64_t buffer;
	} steps[] = { { 1500, 2048 }, { 1800, 2048 }, { 3000, 4096 }, { 8, 4096 } };
	for (const auto &step : steps) {
		EXPECT_EQ(peer->put_var(value_encoded_in(step.encoded)), OK);
		EXPECT_EQ(peer->sent.back().size(), size_t(step.encoded));
		EXPECT_EQ(peer->get_encode_buffer_size(), step.buffer) << step.encoded;
	}
	peer->set_encode_buffer_max_size(4096);
	EXPECT_EQ(peer->get_encode_buffer_size(), 0);
}

TEST_F(PacketPeerTest, FetchErrorsAndValues) {
	Ref<QueuePacketPeer> peer;
	peer.instantiate();
	Object *object = peer.ptr();
	EXPECT_EQ(Vector<uint8_t>(call_bound(object, "PacketPeer", "get_packet", {})).size(), 0);
	EXPECT_EQ(call_bound(object, "PacketPeer", "get_packet_error", {}), Variant(ERR_UNAVAILABLE));
	peer->incoming.push_back({ 1, 2 });
	EXPECT_EQ(to_peer_bytes(call_bound(object, "PacketPeer", "get_packet", {})), (PeerBytes{ 1, 2 }));
	EXPECT_EQ(call_bound(object, "PacketPeer", "get_packet_error", {}), Variant(OK));

	EXPECT_EQ(call_bound(object, "PacketPeer", "put_packet", { Vector<uint8_t>() }), Variant(OK));
	EXPECT_TRUE(peer->sent.empty());

	// An encoded object is refused unless objects are allowed.
	Ref<QueuePacketPeer> encoder;
	encoder.instantiate();
	encoder->put_var(buffer_over({ 3 }), true);
	peer->incoming.push_back(encoder->sent[0]);
	peer->incoming.push_back(encoder->sent[0]);
	Variant value = 5;
	EXPECT_EQ(peer->get_var(value), ERR_UNAUTHORIZED);
	EXPECT_EQ(value, Variant(5));
	ErrorCapture capture;
	EXPECT_EQ(call_bound(object, "PacketPeer", "get_var", {}), Variant());
	EXPECT_TRUE(capture.has_error("Condition \"err != OK\" is true. Returning: Variant()"));

	peer->incoming.push_back(encoder->sent[0]);
	EXPECT_EQ(peer->get_var(value, true), OK);
	EXPECT_TRUE(Ref<StreamPeerBuffer>(value).is_valid());
}

// Framing over a stream.

class PacketPeerStreamTest : public PacketPeerTest {
protected:
	Ref<PacketPeerStream> framing;
	Ref<QueueStream> stream;

	void SetUp() override {
		framing.instantiate();
		stream.instantiate();
		framing->set_stream_peer(stream);
	}

	PeerBytes next_packet() {
		const uint8_t *bytes = nullptr;
		int32_t size = -1;
		const Error err = framing->get_packet(&bytes, size);
		EXPECT_EQ(err, OK);
		return err == OK ? PeerBytes(bytes, bytes + size) : PeerBytes();
	}
};

TEST_F(PacketPeerStreamTest, DefaultSizesAndTheLargestSend) {
	EXPECT_EQ(framing->get_max_packet_size(), 65536);
	EXPECT_EQ(framing->get_input_buffer_max_size(), 65532);
	EXPECT_EQ(framing->get_output_buffer_max_size(), 65532);

	const PeerBytes largest(65532, 0xAB);
	EXPECT_EQ(framing->put_packet(largest.data(), 65532), OK);
	EXPECT_EQ(stream->written, frame_of(largest));

	stream->written.clear();
	ErrorCapture capture;
	const PeerBytes too_large(65533, 0xAB);
	EXPECT_EQ(framing->put_packet(too_large.data(), 65533), ERR_INVALID_PARAMETER);
	EXPECT_TRUE(capture.has_error(
			"Condition \"p_buffer_size + 4 > output_buffer.size()\" is true. Returning: ERR_INVALID_PARAMETER",
			"put_packet"));
	EXPECT_TRUE(stream->written.empty());

	EXPECT_EQ(framing->put_packet(largest.data(), 0), OK);
	EXPECT_EQ(framing->put_packet(largest.data(), -1), ERR_INVALID_PARAMETER);
	EXPECT_TRUE(stream->written.empty());
}

TEST_F(PacketPeerStreamTest, TheLargestDefaultFrameNeverCompletes) {
	stream->deliver(frame_of(PeerBytes(65532, 1)));
	ErrorCapture capture;
	for (int i = 0; i < 3; i++) {
		EXPECT_EQ(framing->get_available_packet_count(), 0);
		const uint8_t *bytes = nullptr;
		int32_t size = 0;
		EXPECT_EQ(framing->get_packet(&bytes, size), ERR_UNAVAILABLE);
	}
	EXPECT_TRUE(capture.has_error("Condition \"remaining < (int)len\" is true. Returning: ERR_UNAVAILABLE"));
}

TEST_F(PacketPeerStreamTest, WholeFramesAreCutFromWhatArrived) {
	PeerBytes bytes = frame_of({ 1, 2, 3 });
	const PeerBytes second = frame_of({});
	const PeerBytes third = frame_of({ 7, 8, 9, 10 });
	bytes.insert(bytes.end(), second.begin(), second.end());
	bytes.insert(bytes.end(), third.begin(), third.begin() + 5);
	stream->deliver(bytes);

	EXPECT_EQ(framing->get_available_packet_count(), 2);
	EXPECT_EQ(next_packet(), (PeerBytes{ 1, 2, 3 }));
	EXPECT_EQ(next_packet(), PeerBytes());
	ErrorCapture capture;
	const uint8_t *out = nullptr;
	int32_t size = 0;
	EXPECT_EQ(framing->get_packet(&out, size), ERR_UNAVAILABLE);
	stream->deliver(PeerBytes(third.begin() + 5, third.end()));
	EXPECT_EQ(framing->get_available_packet_count(), 1);
	EXPECT_EQ(next_packet(), (PeerBytes{ 7, 8, 9, 10 }));
}

TEST_F(PacketPeerStreamTest, AnImpossibleLengthStaysInTheRing) {
	stream->deliver({ 0xFF, 0xFF, 0xFF, 0xFF, 1, 2 });
	ErrorCapture capture;
	const uint8_t *out = nullptr;
	int32_t size = 0;
	EXPECT_EQ(framing->get_packet(&out, size), ERR_UNAVAILABLE);
	EXPECT_EQ(framing->get_packet(&out, size), ERR_UNAVAILABLE);
	EXPECT_EQ(framing->get_available_packet_count(), 0);
	// The bytes are still held: resizing is refused.
	framing->set_input_buffer_max_size(60);
	EXPECT_EQ(capture.last().message, "Buffer in use, resizing would cause loss of data.");

	// Dropped with the stream they came from.
	framing->set_stream_peer(stream);
	framing->set_input_buffer_max_size(60);
	EXPECT_EQ(capture.last().message, "Buffer in use, resizing would cause loss of data.");
	Ref<QueueStream> other;
	other.instantiate();
	framing->set_stream_peer(other);
	capture.clear();
	framing->set_input_buffer_max_size(60);
	EXPECT_TRUE(capture.empty());
	EXPECT_EQ(framing->get_input_buffer_max_size(), 60);
}

TEST_F(PacketPeerStreamTest, BufferSizeSetters) {
	const struct {
		int32_t asked;
		int32_t reported;
	} cases[] = { { 0, 0 }, { 60, 60 }, { 61, 124 }, { 65532, 65532 }, { 65533, 131068 } };
	for (const auto &c : cases) {
		framing->set_input_buffer_max_size(c.asked);
		EXPECT_EQ(framing->get_input_buffer_max_size(), c.reported) << c.asked;
		framing->set_output_buffer_max_size(c.asked);
		EXPECT_EQ(framing->get_output_buffer_max_size(), c.reported) << c.asked;
	}

	ErrorCapture capture;
	framing->set_input_buffer_max_size(-1);
	EXPECT_EQ(capture.last().error, "Condition \"p_max_size < 0\" is true.");
	EXPECT_EQ(capture.last().message, "Max size of input buffer size cannot be smaller than 0.");
	framing->set_input_buffer_max_size((1 << 30) - 3);
	EXPECT_FALSE(capture.last().message.empty());
	framing->set_output_buffer_max_size(INT32_MAX);
	EXPECT_EQ(framing->get_output_buffer_max_size(), 131068);

	framing->set_output_buffer_max_size(-4);
	EXPECT_EQ(framing->get_output_buffer_max_size(), -4);
	EXPECT_EQ(framing->get_max_packet_size(), 0);
	const uint8_t byte = 1;
	EXPECT_EQ(framing->put_packet(&byte, 1), ERR_INVALID_PARAMETER);
}

TEST_F(PacketPeerStreamTest, WithoutAStreamOrWithAFailingOne) {
	Ref<PacketPeerStream> lone;
	lone.instantiate();
	ErrorCapture capture;
	const uint8_t byte = 1;
	const uint8_t *out = nullptr;
	int32_t size = 0;
	EXPECT_EQ(lone->get_packet(&out, size), ERR_UNCONFIGURED);
	EXPECT_EQ(lone->put_packet(&byte, 1), ERR_UNCONFIGURED);
	capture.clear();
	EXPECT_EQ(lone->get_available_packet_count(), 0);
	EXPECT_TRUE(capture.has_error("Condition \"peer.is_null()\" is true. Returning: ERR_UNCONFIGURED", "_poll_buffer"));
	EXPECT_EQ(lone->get_max_packet_size(), 65536);

	stream->read_error = ERR_CONNECTION_ERROR;
	EXPECT_EQ(framing->put_packet(&byte, 1), ERR_CONNECTION_ERROR);
	EXPECT_TRUE(stream->written.empty());
}

TEST_F(PacketPeerStreamTest, ValuesRoundTripThroughFrames) {
	EXPECT_EQ(framing->put_var(String("hello")), OK);
	stream->deliver(stream->written);
	Variant value;
	EXPECT_EQ(framing->get_var(value), OK);
	EXPECT_EQ(value, Variant(String("hello")));
}

TEST_F(PacketPeerStreamTest, BufferSizesComeFromTheSetting) {
	ProjectSettings settings;
	settings.set_setting("network/limits/packet_peer_stream/max_buffer_po2", 8);
	Ref<PacketPeerStream> small;
	small.instantiate();
	EXPECT_EQ(small->get_max_packet_size(), 256);
	EXPECT_EQ(small->get_input_buffer_max_size(), 252);

	ErrorCapture capture;
	settings.set_setting("network/limits/packet_peer_stream/max_buffer_po2", -3);
	Ref<PacketPeerStream> clamped;
	clamped.instantiate();
	EXPECT_EQ(clamped->get_max_packet_size(), 1);
	ASSERT_FALSE(capture.empty());
	EXPECT_EQ(capture.last().kind, ERROR_TYPE_WARNING);
}

// Script-defined packet peers.

TEST(PacketPeerExtensionFreshProcess, UnimplementedMethodsSaySoOnce) {
	EXPECT_EXIT(
			{
				ensure_network_classes();
				Ref<PacketPeerExtension> peer;
				peer.instantiate();
				ErrorCapture capture;
				bool ok = peer->get_available_packet_count() == 0 && peer->get_available_packet_count() == 0;
				ok = ok && capture.count() == 1 &&
						capture.last().error ==
								"Required virtual method PacketPeerExtension::_get_available_packet_count must be "
								"overridden before calling.";
				capture.clear();
				const uint8_t *out = nullptr;
				int32_t size = 0;
				ok = ok && peer->get_packet(&out, size) == FAILED && peer->get_packet(&out, size) == FAILED;
				ok = ok && capture.count() == 1 && capture.last().kind == ERROR_TYPE_WARNING &&
						capture.last().error == "PacketPeerExtension::_get_packet_native is unimplemented!";
				std::_Exit(ok ? 0 : 1);
			},
			testing::ExitedWithCode(0), "");
}

} // namespace
