#include "core/io/stream_peer.h"
#include "core/io/stream_peer_buffer.h"
#include "core/io/stream_peer_extension.h"
#include "core/object/class_db.h"
#include "core/os/memory.h"
#include "core/variant/array.h"
#include "core/variant/variant.h"

#include "stream_peer_test_support.h"
#include "tests/core/object/script_test_stubs.h"
#include "tests/core/string/string_test_support.h"
#include "tests/support/bound_method_call.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace {

class StreamPeerTest : public testing::Test {
protected:
	Ref<StreamPeerBuffer> stream;

	static void SetUpTestSuite() { ensure_network_classes(); }
	void SetUp() override { stream.instantiate(); }

	PeerBytes written() const { return to_peer_bytes(stream->get_data_array()); }
	// Replaces the content and rewinds.
	void feed(const PeerBytes &p_bytes) { stream->set_data_array(to_byte_vector(p_bytes)); }
};

TEST_F(StreamPeerTest, IntegersFollowTheChosenByteOrder) {
	stream->put_32(0x01020304);
	stream->set_big_endian(true);
	stream->put_32(0x01020304);
	EXPECT_EQ(written(), (PeerBytes{ 4, 3, 2, 1, 1, 2, 3, 4 }));

	stream->seek(0);
	stream->set_big_endian(false);
	EXPECT_EQ(stream->get_32(), 0x01020304);
	stream->set_big_endian(true);
	EXPECT_EQ(stream->get_32(), 0x01020304);

	feed({});
	stream->set_big_endian(false);
	stream->put_u16(65535);
	stream->put_16(-1);
	EXPECT_EQ(written(), (PeerBytes{ 0xFF, 0xFF, 0xFF, 0xFF }));
	stream->seek(0);
	EXPECT_EQ(stream->get_16(), -1);
	EXPECT_EQ(stream->get_u16(), 65535);

	feed({});
	stream->put_64(-2);
	stream->put_u8(0x80);
	stream->seek(0);
	EXPECT_EQ(stream->get_u64(), 0xFFFFFFFFFFFFFFFEull);
	EXPECT_EQ(stream->get_8(), -128);
}

TEST_F(StreamPeerTest, HalvesAreCutNotRounded) {
	const struct {
		float value;
		PeerBytes bytes;
	} cases[] = {
		{ 1.0f, { 0x00, 0x3C } },
		{ -0.0f, { 0x00, 0x00 } },
		{ 1e-5f, { 0x00, 0x00 } },
		{ 70000.0f, { 0x00, 0x7C } },
		{ 65535.0f, { 0xFF, 0x7B } },
		{ NAN, { 0xFF, 0x7F } },
		{ -NAN, { 0xFF, 0xFF } },
	};
	for (const auto &c : cases) {
		feed({});
		stream->put_half(c.value);
		EXPECT_EQ(written(), c.bytes) << c.value;
	}
	feed({});
	stream->set_big_endian(true);
	stream->put_half(1.0f);
	stream->put_float(1.0f);
	EXPECT_EQ(written(), (PeerBytes{ 0x3C, 0x00, 0x3F, 0x80, 0x00, 0x00 }));

	stream->set_big_endian(false);
	feed({ 0x01, 0x00, 0x00, 0x80 });
	EXPECT_EQ(stream->get_half(), std::ldexp(1.0f, -24));
	const float negative_zero = stream->get_half();
	EXPECT_EQ(negative_zero, 0.0f);
	EXPECT_TRUE(std::signbit(negative_zero));

	feed({});
	stream->put_double(-2.5);
	stream->seek(0);
	EXPECT_EQ(stream->get_double(), -2.5);
}

TEST_F(StreamPeerTest, ShortReadsGiveTheMissingBytesAsZero) {
	feed({ 0x34, 0x12 });
	EXPECT_EQ(stream->get_32(), 0x1234);
	EXPECT_EQ(stream->get_u8(), 0);
}

TEST_F(StreamPeerTest, LatinStringsReplaceWhatTheyCannotCarry) {
	stream->put_string(String());
	EXPECT_EQ(written(), (PeerBytes{ 0, 0, 0, 0 }));

	feed({});
	const std::vector<std::string> lines = stderr_lines_of([this]() { stream->put_string(String::chr(0xE9)); });
	EXPECT_EQ(written(), (PeerBytes{ 1, 0, 0, 0, 0x20 }));
	ASSERT_EQ(lines.size(), 1u);
	EXPECT_EQ(lines[0], PLAIN_UNICODE_REPORT + "Invalid unicode codepoint (e9), cannot represent as ASCII/Latin-1");

	feed({ 0x41, 0x00, 0x42, 0x43 });
	EXPECT_EQ(stream->get_string(0), String());
	EXPECT_EQ(stream->get_string(3), String("A"));
	EXPECT_EQ(stream->get_position(), 3);

	feed({ 2, 0, 0, 0, 0xE9, 0x41 });
	EXPECT_EQ(stream->get_string(), String::chr(0xE9) + "A");
}

TEST_F(StreamPeerTest, StringLengthsAreCheckedBeforeReading) {
	ErrorCapture capture;
	feed({ 0xFF, 0xFF, 0xFF, 0xFF, 0x41 });
	EXPECT_EQ(stream->get_string(), String());
	EXPECT_TRUE(capture.has_error("Condition \"p_bytes < 0\" is true. Returning: String()", "get_string"));
	EXPECT_EQ(stream->get_position(), 4);

	// An announced length far beyond the stream fails without sizing a buffer for it.
	capture.clear();
	feed({ 0xFE, 0xFF, 0xFF, 0x7F, 0x41 });
	EXPECT_EQ(stream->get_utf8_string(), String());
	EXPECT_TRUE(capture.has_error("Condition \"err != OK\" is true. Returning: String()", "get_utf8_string"));

	// A length whose terminator cannot be counted in 32 bits is refused before any read.
	capture.clear();
	feed({ 0xFF, 0xFF, 0xFF, 0x7F, 0x41 });
	EXPECT_EQ(stream->get_string(), String());
	EXPECT_TRUE(capture.has_error("Condition \"err != OK\" is true. Returning: String()", "get_string"));
	EXPECT_EQ(stream->get_position(), 4);
}

TEST_F(StreamPeerTest, Utf8StringsRoundTripAndSkipAByteOrderMark) {
	stream->put_utf8_string(String::chr(0xE9));
	EXPECT_EQ(written(), (PeerBytes{ 2, 0, 0, 0, 0xC3, 0xA9 }));
	stream->seek(0);
	EXPECT_EQ(stream->get_utf8_string(), String::chr(0xE9));

	feed({ 5, 0, 0, 0, 0xEF, 0xBB, 0xBF, 0x41, 0x42 });
	EXPECT_EQ(stream->get_utf8_string(), String("AB"));

	// A text longer than one read piece arrives whole.
	feed({});
	String long_text;
	for (int i = 0; i < 70000; i++) {
		long_text += String::chr(U'a' + i % 26);
	}
	stream->put_utf8_string(long_text);
	stream->seek(0);
	EXPECT_EQ(stream->get_utf8_string(), long_text);
}

TEST_F(StreamPeerTest, ValuesTravelWithALengthPrefix) {
	stream->put_var(42);
	EXPECT_EQ(written(), (PeerBytes{ 8, 0, 0, 0, 2, 0, 0, 0, 0x2A, 0, 0, 0 }));
	stream->seek(0);
	EXPECT_EQ(stream->get_var(), Variant(42));

	feed({});
	stream->set_big_endian(true);
	stream->put_var(42);
	EXPECT_EQ(written(), (PeerBytes{ 0, 0, 0, 8, 2, 0, 0, 0, 0x2A, 0, 0, 0 }));
}

TEST_F(StreamPeerTest, ObjectsDecodeOnlyWhenAllowed) {
	Ref<StreamPeerBuffer> inner = buffer_over({ 7 });
	stream->put_var(inner, true);
	stream->seek(0);
	ErrorCapture capture;
	EXPECT_EQ(stream->get_var(), Variant());
	ASSERT_FALSE(capture.empty());
	EXPECT_EQ(capture.last().error, "Condition \"err != OK\" is true. Returning: Variant()");
	EXPECT_EQ(capture.last().message, "Error when trying to decode Variant.");
	EXPECT_EQ(capture.last().function, "get_var");

	stream->seek(0);
	const Variant decoded = stream->get_var(true);
	Ref<StreamPeerBuffer> copy = decoded;
	ASSERT_TRUE(copy.is_valid());
	EXPECT_EQ(to_peer_bytes(copy->get_data_array()), (PeerBytes{ 7 }));
}

TEST_F(StreamPeerTest, BadValueLengthsReturnNil) {
	ErrorCapture capture;
	feed({ 0xFF, 0xFF, 0xFF, 0xFF });
	EXPECT_EQ(stream->get_var(), Variant());
	EXPECT_TRUE(capture.has_error("Condition \"err != OK\" is true. Returning: Variant()", "get_var"));

	capture.clear();
	feed({ 0xFF, 0xFF, 0xFF, 0x7F, 2, 0, 0, 0 });
	EXPECT_EQ(stream->get_var(), Variant());
	EXPECT_TRUE(capture.has_error("Condition \"err != OK\" is true. Returning: Variant()", "get_var"));
}

TEST_F(StreamPeerTest, ScriptFormsOfTheRawOperations) {
	Object *object = stream.ptr();
	ErrorCapture capture;
	Array result = call_bound(object, "StreamPeer", "get_data", { -1 });
	ASSERT_EQ(result.size(), 2);
	EXPECT_EQ(result[0], Variant(ERR_OUT_OF_MEMORY));
	EXPECT_EQ(Vector<uint8_t>(result[1]).size(), 0);

	EXPECT_EQ(call_bound(object, "StreamPeer", "put_data", { Vector<uint8_t>() }), Variant(OK));
	EXPECT_EQ(stream->get_size(), 0);
	result = call_bound(object, "StreamPeer", "put_partial_data", { Vector<uint8_t>() });
	EXPECT_EQ(result[0], Variant(OK));
	EXPECT_EQ(result[1], Variant(0));

	feed({ 1, 2, 3, 4 });
	result = call_bound(object, "StreamPeer", "get_partial_data", { 10 });
	EXPECT_EQ(result[0], Variant(OK));
	EXPECT_EQ(to_peer_bytes(result[1]), (PeerBytes{ 1, 2, 3, 4 }));

	// The full read keeps the requested size whatever its result.
	feed({ 1, 2 });
	result = call_bound(object, "StreamPeer", "get_data", { 3 });
	EXPECT_EQ(result[0], Variant(ERR_INVALID_PARAMETER));
	EXPECT_EQ(to_peer_bytes(result[1]), (PeerBytes{ 1, 2, 0 }));

	result = call_bound(object, "StreamPeer", "put_partial_data", { to_byte_vector({ 9, 9 }) });
	EXPECT_EQ(result[0], Variant(OK));
	EXPECT_EQ(result[1], Variant(2));
	EXPECT_EQ(call_bound(object, "StreamPeer", "get_available_bytes", {}), Variant(0));
}

TEST_F(StreamPeerTest, BindingsAndProperty) {
	Object *object = stream.ptr();
	call_bound(object, "StreamPeer", "put_u32", { int64_t(0xDEADBEEF) });
	stream->seek(0);
	EXPECT_EQ(call_bound(object, "StreamPeer", "get_u32", {}), Variant(int64_t(0xDEADBEEF)));
	stream->seek(0);
	EXPECT_EQ(call_bound(object, "StreamPeer", "get_string", {}), Variant(String()));
	bool valid = false;
	object->set("big_endian", true, &valid);
	EXPECT_TRUE(valid);
	EXPECT_TRUE(stream->is_big_endian_enabled());
	EXPECT_TRUE(ClassDB::can_instantiate("StreamPeerBuffer"));
	EXPECT_FALSE(ClassDB::can_instantiate("StreamPeer"));
}

// The in-memory stream.

TEST_F(StreamPeerTest, BufferCursorAndSeeking) {
	EXPECT_EQ(stream->get_size(), 0);
	EXPECT_EQ(stream->get_position(), 0);
	EXPECT_EQ(stream->get_available_bytes(), 0);
	stream->put_32(7);
	EXPECT_EQ(stream->get_size(), 4);
	EXPECT_EQ(stream->get_position(), 4);
	EXPECT_EQ(stream->get_available_bytes(), 0);

	ErrorCapture capture;
	stream->seek(4);
	EXPECT_TRUE(capture.empty());
	stream->seek(5);
	EXPECT_TRUE(capture.has_error("Condition \"p_pos > data.size()\" is true.", "seek"));
	stream->seek(-1);
	EXPECT_TRUE(capture.has_error("Condition \"p_pos < 0\" is true.", "seek"));
	EXPECT_EQ(stream->get_position(), 4);
	stream->seek(0);
	EXPECT_EQ(stream->get_32(), 7);
}

TEST_F(StreamPeerTest, BufferShortReads) {
	feed({ 1, 2, 3, 4 });
	uint8_t destination[10] = {};
	EXPECT_EQ(stream->get_data(destination, 10), ERR_INVALID_PARAMETER);
	EXPECT_EQ(stream->get_position(), 4);
	EXPECT_EQ(destination[3], 4);

	stream->seek(0);
	int32_t received = 0;
	EXPECT_EQ(stream->get_partial_data(destination, 10, received), OK);
	EXPECT_EQ(received, 4);

	stream->seek(0);
	received = 5;
	EXPECT_EQ(stream->get_partial_data(destination, -1, received), ERR_INVALID_PARAMETER);
	EXPECT_EQ(received, 0);
	EXPECT_EQ(stream->get_position(), 0);
}

TEST_F(StreamPeerTest, BufferWritesOverwriteAndExtend) {
	feed({ 1, 2, 3, 4 });
	stream->seek(1);
	stream->put_u8(9);
	EXPECT_EQ(written(), (PeerBytes{ 1, 9, 3, 4 }));
	EXPECT_EQ(stream->get_position(), 2);

	int32_t sent = 0;
	const uint8_t five[5] = { 5, 5, 5, 5, 5 };
	EXPECT_EQ(stream->put_partial_data(five, 5, sent), OK);
	EXPECT_EQ(sent, 5);
	EXPECT_EQ(stream->get_size(), 7);

	// A shrinking resize leaves the cursor beyond the end; the next write fills the gap with zeros.
	stream->resize(2);
	EXPECT_EQ(stream->get_position(), 7);
	EXPECT_EQ(stream->get_available_bytes(), -5);
	stream->put_u8(8);
	EXPECT_EQ(written(), (PeerBytes{ 1, 9, 0, 0, 0, 0, 0, 8 }));

	// A write whose end passes a 32-bit count is refused.
	feed({});
	stream->resize(16);
	stream->seek(16);
	EXPECT_EQ(stream->put_data(five, INT32_MAX - 8), ERR_OUT_OF_MEMORY);
	EXPECT_EQ(stream->get_size(), 16);
}

TEST_F(StreamPeerTest, BufferDuplicateSharesUntilWritten) {
	feed({ 1, 2, 3, 4 });
	stream->set_big_endian(true);
	stream->seek(3);
	Ref<StreamPeerBuffer> copy = stream->duplicate();
	EXPECT_EQ(copy->get_position(), 0);
	EXPECT_FALSE(copy->is_big_endian_enabled());
	EXPECT_EQ(copy->get_data_array().ptr(), stream->get_data_array().ptr());
	copy->put_u8(7);
	EXPECT_EQ(to_peer_bytes(copy->get_data_array()), (PeerBytes{ 7, 2, 3, 4 }));
	EXPECT_EQ(written(), (PeerBytes{ 1, 2, 3, 4 }));

	stream->clear();
	EXPECT_EQ(stream->get_size(), 0);
	EXPECT_EQ(stream->get_position(), 0);
}

// A script that supplies the raw operations of an extension stream over a byte store of its own,
// reaching the native pointers through the integers it receives.
class ScriptedStreamInstance : public ScriptInstanceStub {
public:
	PeerBytes store;

	bool has_method(const StringName &p_method) const override {
		return p_method == StringName("_get_available_bytes") || p_method == StringName("_put_data") ||
				p_method == StringName("_get_partial_data");
	}
	Variant callp(const StringName &p_method, const Variant **p_args, int p_argcount,
			Callable::CallError &r_error) override {
		r_error.error = Callable::CallError::CALL_OK;
		if (p_method == StringName("_get_available_bytes")) {
			return int64_t(store.size());
		}
		const int32_t count = int32_t(int64_t(*p_args[1]));
		int32_t *moved = reinterpret_cast<int32_t *>(uintptr_t(int64_t(*p_args[2])));
		if (p_method == StringName("_put_data")) {
			const uint8_t *bytes = reinterpret_cast<const uint8_t *>(uintptr_t(int64_t(*p_args[0])));
			store.insert(store.end(), bytes, bytes + count);
			*moved = count;
			return OK;
		}
		uint8_t *destination = reinterpret_cast<uint8_t *>(uintptr_t(int64_t(*p_args[0])));
		const int32_t taken = count < int32_t(store.size()) ? count : int32_t(store.size());
		memcpy(destination, store.data(), size_t(taken));
		store.erase(store.begin(), store.begin() + taken);
		*moved = taken;
		return OK;
	}
};

TEST_F(StreamPeerTest, ExtensionForwardsToTheScript) {
	Ref<StreamPeerExtension> peer;
	peer.instantiate();
	ScriptedStreamInstance *instance = memnew(ScriptedStreamInstance);
	peer->set_script_instance(instance);
	peer->put_16(0x0102);
	EXPECT_EQ(instance->store, (PeerBytes{ 2, 1 }));
	EXPECT_EQ(peer->get_available_bytes(), 2);
	uint8_t destination[4] = {};
	int32_t received = 0;
	EXPECT_EQ(peer->get_partial_data(destination, 4, received), OK);
	EXPECT_EQ(received, 2);
	EXPECT_EQ(destination[0], 2);
	peer->set_script_instance(nullptr);
}

// Once-per-process messages need a process of their own: the checks run in a child and report
// through its exit code.
void expect_in_fresh_process(const std::function<bool()> &p_check) {
	EXPECT_EXIT(
			{
				ensure_network_classes();
				std::_Exit(p_check() ? 0 : 1);
			},
			testing::ExitedWithCode(0), "");
}

TEST(StreamPeerExtensionFreshProcess, UnimplementedMethodsSaySoOnce) {
	expect_in_fresh_process([]() {
		Ref<StreamPeerExtension> peer;
		peer.instantiate();
		ErrorCapture capture;
		const bool counts = peer->get_available_bytes() == 0 && peer->get_available_bytes() == 0;
		const bool required_once = capture.count() == 1 &&
				capture.last().error ==
						"Required virtual method StreamPeerExtension::_get_available_bytes must be overridden before calling.";
		capture.clear();
		const uint8_t byte = 1;
		const bool failed = peer->put_data(&byte, 1) == FAILED && peer->put_data(&byte, 1) == FAILED;
		const bool warned_once = capture.count() == 1 && capture.last().kind == ERROR_TYPE_WARNING &&
				capture.last().error == "StreamPeerExtension::_put_data is unimplemented!";
		return counts && required_once && failed && warned_once;
	});
}

} // namespace
