// The remote debugger's socket peer: addresses, the connection wait, framing in both directions, the
// queue limits and what bad bytes from the tool do.

#include "core/debugger/remote_debugger_peer.h"

#include "core/io/ip.h"
#include "core/object/class_db.h"
#include "core/os/memory.h"

#include "tests/core/debugger/remote_debugger_test_support.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

struct RemoteDebuggerPeerTestAccess {
	static int32_t &limit(RemoteDebuggerPeerTCP &p_peer) { return p_peer.max_queued_messages; }
	static int64_t in_queue_size(RemoteDebuggerPeerTCP &p_peer) { return p_peer.in_queue_size.load(); }
	// A peer with the given queue limit over a connected stream.
	static Ref<RemoteDebuggerPeerTCP> start(Ref<StreamPeerSocket> p_stream, int32_t p_limit) {
		Ref<RemoteDebuggerPeerTCP> peer(memnew(RemoteDebuggerPeerTCP));
		peer->max_queued_messages = p_limit;
		peer->_start(p_stream);
		return peer;
	}
};

namespace {

// Answers "localhost" with the IPv4 loopback and nothing else.
class RemoteDebuggerPeerLoopbackIP : public IP {
	OVCLASS(RemoteDebuggerPeerLoopbackIP, IP);

public:
	void _resolve_hostname(List<IPAddress> &r_addresses, const String &p_hostname, Type p_type) const override {
		(void)p_type;
		if (p_hostname == "localhost") {
			r_addresses.push_back(IPAddress("127.0.0.1"));
		}
	}
	void get_local_interfaces(HashMap<String, InterfaceInfo> *r_interfaces) const override { (void)r_interfaces; }
};

class RemoteDebuggerPeerTest : public testing::Test {
protected:
	RemoteDebuggerToolEnd tool;
	Ref<RemoteDebuggerPeer> peer;

	void SetUp() override { ASSERT_TRUE(tool.listen()); }
	void TearDown() override {
		peer.unref();
		tool.connection.unref();
	}

	// Connects the game's peer to the tool and accepts it.
	void connect(int32_t p_limit = 2048) {
		Ref<StreamPeerTCP> stream;
		stream.instantiate();
		ASSERT_EQ(stream->connect_to_host(IPAddress("127.0.0.1"), tool.port()), OK);
		remote_debugger_wait_for([&]() {
			stream->poll();
			return stream->get_status() != StreamPeerSocket::STATUS_CONNECTING;
		});
		ASSERT_EQ(stream->get_status(), StreamPeerSocket::STATUS_CONNECTED);
		peer = RemoteDebuggerPeerTestAccess::start(stream, p_limit);
		ASSERT_TRUE(tool.accept());
	}
	RemoteDebuggerPeerTCP &tcp() { return *static_cast<RemoteDebuggerPeerTCP *>(peer.ptr()); }

	Array next_message() {
		remote_debugger_wait_for([&]() { return peer->has_message(); });
		return peer->has_message() ? peer->get_message() : Array();
	}
	bool wait_disconnected() {
		return remote_debugger_wait_for([&]() { return !peer->is_peer_connected(); });
	}
};

Array remote_debugger_peer_array(std::initializer_list<Variant> p_values) {
	Array arr;
	for (const Variant &value : p_values) {
		arr.push_back(value);
	}
	return arr;
}

TEST_F(RemoteDebuggerPeerTest, CreateTcpConnectsToTheAddressAndPortGiven) {
	peer = RemoteDebuggerPeerTCP::create_tcp(tool.uri());
	ASSERT_TRUE(peer.is_valid());
	ASSERT_TRUE(tool.accept());
	EXPECT_TRUE(peer->is_peer_connected());
	EXPECT_TRUE(peer->supports_blocking());
	EXPECT_EQ(peer->get_max_message_size(), 8388608);
	peer.unref();

	// A name goes through the resolver.
	static bool registered = false;
	if (!registered) {
		registered = true;
		ClassDB::register_class<RemoteDebuggerPeerLoopbackIP>();
	}
	RemoteDebuggerPeerLoopbackIP *resolver = memnew(RemoteDebuggerPeerLoopbackIP);
	peer = RemoteDebuggerPeerTCP::create_tcp("tcp://localhost:" + String::num_int64(tool.port()));
	memdelete(resolver);
	ASSERT_TRUE(peer.is_valid());
	ASSERT_TRUE(tool.accept());
	peer.unref();

	// Without a port the default one is used.
	RemoteDebuggerToolEnd default_tool;
	if (default_tool.listen(6007)) {
		peer = RemoteDebuggerPeerTCP::create_tcp("tcp://127.0.0.1");
		ASSERT_TRUE(peer.is_valid());
		EXPECT_TRUE(default_tool.accept());
		peer.unref();
	}
}

TEST_F(RemoteDebuggerPeerTest, BadAddressesMakeNoPeer) {
	ErrorCapture errors;
	EXPECT_TRUE(RemoteDebuggerPeerTCP::create_tcp("udp://127.0.0.1:1").is_null());
	EXPECT_EQ(errors.last().error, "Condition \"!p_uri.begins_with(\"tcp://\")\" is true. Returning: nullptr");

	// The port is taken after the last ':', so an IPv6 host keeps its own colons; a port out of range
	// is refused instead of wrapping into another port.
	for (const char *uri : { "tcp://::1:70000", "tcp://127.0.0.1:0", "tcp://127.0.0.1:-5" }) {
		errors.clear();
		EXPECT_TRUE(RemoteDebuggerPeerTCP::create_tcp(uri).is_null()) << uri;
		ASSERT_EQ(errors.count(), 1u) << uri;
	}
	EXPECT_EQ(errors.last().text(), "Remote Debugger: Unable to connect to host '127.0.0.1:-5'.");
	errors.clear();
	RemoteDebuggerPeerTCP::create_tcp("tcp://::1:70000");
	EXPECT_EQ(errors.last().text(), "Remote Debugger: Unable to connect to host '::1:70000'.");

	// An IPv6 literal with a port, where this machine has IPv6 loopback.
	RemoteDebuggerToolEnd v6;
	v6.server.instantiate();
	if (v6.server->listen(0, IPAddress("::1")) == OK) {
		peer = RemoteDebuggerPeerTCP::create_tcp("tcp://::1:" + String::num_int64(v6.port()));
		EXPECT_TRUE(peer.is_valid());
		EXPECT_TRUE(v6.accept());
		peer.unref();
	}

	// Unix-domain sockets are refused by this platform's socket layer.
	errors.clear();
	EXPECT_TRUE(RemoteDebuggerPeerTCP::create_unix("unix:///tmp/orvel-no-such-socket").is_null());
	EXPECT_TRUE(errors.has_error("Remote Debugger: Unable to connect to socket path '/tmp/orvel-no-such-socket'."));
	EXPECT_TRUE(RemoteDebuggerPeerTCP::create_unix("tcp://x").is_null());
	EXPECT_EQ(errors.last().error, "Condition \"!p_uri.begins_with(\"unix://\")\" is true. Returning: nullptr");
}

TEST_F(RemoteDebuggerPeerTest, NoListenerFailsAfterTheSixTries) {
	const int port = tool.port();
	tool.server->stop();
	ErrorCapture errors;
	const auto started = std::chrono::steady_clock::now();
	EXPECT_TRUE(RemoteDebuggerPeerTCP::create_tcp("tcp://127.0.0.1:" + String::num_int64(port)).is_null());
	const auto elapsed = std::chrono::steady_clock::now() - started;
	EXPECT_GE(elapsed, std::chrono::milliseconds(3100));
	ASSERT_EQ(errors.count(), 2u);
	EXPECT_EQ(errors.reports()[0].text(), "Remote Debugger: Unable to connect. Status: 3.");
	EXPECT_EQ(errors.last().error, "Condition \"_try_connect(stream)\" is true. Returning: nullptr");
}

TEST_F(RemoteDebuggerPeerTest, MessagesCrossTheWireWholeInBothDirections) {
	connect();
	const Array hello = remote_debugger_message("hello", 1, remote_debugger_peer_array({ 1, "two", 3.5 }));
	ASSERT_EQ(peer->put_message(hello), OK);
	EXPECT_EQ(tool.receive(), Variant(hello));

	// One message sent in three pieces, some bytes at a time, arrives once.
	const std::vector<uint8_t> bytes = remote_debugger_frame(hello);
	tool.send_bytes(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 2));
	std::this_thread::sleep_for(std::chrono::milliseconds(20));
	tool.send_bytes(std::vector<uint8_t>(bytes.begin() + 2, bytes.begin() + 9));
	std::this_thread::sleep_for(std::chrono::milliseconds(20));
	tool.send_bytes(std::vector<uint8_t>(bytes.begin() + 9, bytes.end()));
	EXPECT_EQ(next_message(), hello);
	std::this_thread::sleep_for(std::chrono::milliseconds(30));
	EXPECT_FALSE(peer->has_message());

	ErrorCapture errors;
	EXPECT_TRUE(peer->get_message().is_empty());
	EXPECT_EQ(errors.last().error, "Parameter \"E\" is null.");
	EXPECT_EQ(errors.last().message, "No remote debugger messages in queue.");
}

TEST_F(RemoteDebuggerPeerTest, PayloadsThatAreNotOneWholeArrayAreDropped) {
	connect();
	ErrorCapture errors;
	const Array after = remote_debugger_message("after", 1);
	// An int, then an array followed by stray bytes inside its declared length, then a good message.
	tool.send(7);
	std::vector<uint8_t> padded = remote_debugger_frame(after);
	padded[0] = uint8_t(padded[0] + 4);
	padded.insert(padded.end(), { 1, 2, 3, 4 });
	tool.send_bytes(padded);
	tool.send(after);
	EXPECT_EQ(next_message(), after);
	EXPECT_FALSE(peer->has_message());
	EXPECT_TRUE(peer->is_peer_connected());
	EXPECT_TRUE(errors.has_error("Malformed packet received, not an Array."));
	EXPECT_TRUE(errors.has_error("Condition \"read != in_pos || err != OK\" is true. Continuing."));
}

TEST_F(RemoteDebuggerPeerTest, BadLengthsCloseTheConnection) {
	struct Case {
		uint32_t length;
		const char *text;
	};
	const Case cases[] = {
		{ 0, "Remote debugger: Connection lost while reading packet payload." },
		{ 8388613, "Remote debugger: Packet too large (8388613 > 8388612 bytes). Disconnecting." },
		{ 0xFFFFFFFFu, "Remote debugger: Packet too large (4294967295 > 8388612 bytes). Disconnecting." },
	};
	for (const Case &c : cases) {
		ErrorCapture errors;
		connect();
		tool.send_bytes(remote_debugger_length(c.length));
		EXPECT_TRUE(wait_disconnected()) << c.length;
		peer->close(); // Joins the I/O thread, so its reports are all in.
		EXPECT_TRUE(errors.has_error(c.text)) << c.length;
		peer.unref();
	}
}

TEST_F(RemoteDebuggerPeerTest, QueuesAreBounded) {
	// With nothing draining it, the outgoing queue takes exactly its limit.
	Ref<RemoteDebuggerPeerTCP> idle(memnew(RemoteDebuggerPeerTCP));
	RemoteDebuggerPeerTestAccess::limit(*idle.ptr()) = 128;
	for (int i = 0; i < 128; i++) {
		ASSERT_EQ(idle->put_message(Array()), OK);
	}
	EXPECT_EQ(idle->put_message(Array()), ERR_OUT_OF_MEMORY);

	// Reading stops once more than the limit wait, and resumes as they are taken.
	connect(2);
	for (int i = 0; i < 6; i++) {
		tool.send(remote_debugger_message("m", i));
	}
	EXPECT_TRUE(remote_debugger_wait_for([&]() { return RemoteDebuggerPeerTestAccess::in_queue_size(tcp()) == 3; }));
	std::this_thread::sleep_for(std::chrono::milliseconds(50));
	EXPECT_EQ(RemoteDebuggerPeerTestAccess::in_queue_size(tcp()), 3);
	for (int i = 0; i < 6; i++) {
		const Array msg = next_message();
		ASSERT_EQ(msg.size(), 3);
		EXPECT_EQ(int64_t(msg[1]), i);
	}
}

TEST_F(RemoteDebuggerPeerTest, TheToolClosingEndsTheConnectionForGood) {
	connect();
	tool.connection->disconnect_from_host();
	EXPECT_TRUE(wait_disconnected());
	// Nothing is sent any more, but the queue still takes messages up to its limit.
	EXPECT_EQ(peer->put_message(Array()), OK);
	EXPECT_FALSE(peer->is_peer_connected());
}

} // namespace
