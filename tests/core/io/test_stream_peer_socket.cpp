#include "core/config/project_settings.h"
#include "core/io/net_socket.h"
#include "core/io/net_socket_winsock.h"
#include "core/io/stream_peer_tcp.h"
#include "core/io/stream_peer_uds.h"
#include "core/io/tcp_server.h"
#include "core/io/uds_server.h"
#include "core/os/memory.h"

#include "stream_peer_test_support.h"
#include "tests/support/bound_method_call.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <deque>
#include <thread>

namespace {

// A socket that never touches the system: it takes any family, and the test decides what a
// connection attempt answers and what arrives.
class FakeNetSocket : public NetSocket {
	OVCLASS(FakeNetSocket, NetSocket);

	static inline NetSocket *(*previous)() = nullptr;
	static NetSocket *make() { return memnew(FakeNetSocket); }

public:
	static inline Error connect_result = ERR_BUSY;
	static inline int pending_accepts = 0;

	bool opened = false;
	Family family = Family::NONE;
	std::deque<uint8_t> incoming;

	// Makes NetSocket::create build fake sockets until restore.
	static void install() {
		previous = _create;
		_create = make;
		connect_result = ERR_BUSY;
		pending_accepts = 0;
	}
	static void restore() { _create = previous; }

	Error open(Family p_family, Type p_type, IP::Type &r_ip_type) override {
		if (opened) {
			return ERR_ALREADY_IN_USE;
		}
		opened = true;
		family = p_family;
		return OK;
	}
	void close() override { opened = false; }
	Error bind(const Address &p_addr) override { return OK; }
	Error listen(int p_max_pending) override { return OK; }
	Error connect_to_host(const Address &p_addr) override { return connect_result; }
	Error poll(PollType p_type, int p_timeout) const override {
		if (p_type == POLL_TYPE_IN) {
			return pending_accepts > 0 || !incoming.empty() ? OK : ERR_BUSY;
		}
		return OK;
	}
	Error recv(uint8_t *p_buffer, int p_len, int &r_read) override {
		r_read = 0;
		if (incoming.empty()) {
			return ERR_BUSY;
		}
		while (r_read < p_len && !incoming.empty()) {
			p_buffer[r_read++] = incoming.front();
			incoming.pop_front();
		}
		return OK;
	}
	Error recvfrom(uint8_t *, int, int &r_read, IPAddress &, uint16_t &, bool) override {
		r_read = 0;
		return ERR_BUSY;
	}
	Error send(const uint8_t *, int p_len, int &r_sent) override {
		r_sent = p_len;
		return OK;
	}
	Error sendto(const uint8_t *, int p_len, int &r_sent, const IPAddress &, uint16_t) override {
		r_sent = p_len;
		return OK;
	}
	Ref<NetSocket> accept(Address &r_addr) override {
		if (pending_accepts == 0) {
			return Ref<NetSocket>();
		}
		pending_accepts--;
		Ref<FakeNetSocket> accepted;
		accepted.instantiate();
		accepted->opened = true;
		accepted->family = family;
		r_addr = Address(String("/peer/path"));
		return accepted;
	}
	bool is_open() const override { return opened; }
	int get_available_bytes() const override { return int(incoming.size()); }
	Error get_socket_address(Address *r_addr) const override { return OK; }
	Error set_broadcasting_enabled(bool) override { return OK; }
	void set_blocking_enabled(bool) override {}
	void set_ipv6_only_enabled(bool) override {}
	void set_tcp_no_delay_enabled(bool) override {}
	void set_reuse_address_enabled(bool) override {}
	Error join_multicast_group(const IPAddress &, const String &) override { return OK; }
	Error leave_multicast_group(const IPAddress &, const String &) override { return OK; }
};

class SocketTest : public testing::Test {
protected:
	static void SetUpTestSuite() {
		ensure_network_classes();
		ensure_platform_sockets();
		static bool registered = false;
		if (!registered) {
			registered = true;
			ClassDB::register_class<FakeNetSocket>();
		}
	}
};

// Polls until the stream leaves the connecting state, bounded.
void poll_until_settled(StreamPeerTCP &p_stream) {
	for (int i = 0; i < 2000 && p_stream.get_status() == StreamPeerSocket::STATUS_CONNECTING; i++) {
		p_stream.poll();
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
	}
}

// Waits, bounded, until the server has a connection waiting.
Ref<StreamPeerTCP> take_when_available(TCPServer &p_server) {
	for (int i = 0; i < 2000; i++) {
		if (p_server.is_connection_available()) {
			return p_server.take_connection();
		}
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
	}
	return Ref<StreamPeerTCP>();
}

TEST(NetSocketFreshProcess, CreateWithoutAPlatformFactory) {
	EXPECT_EXIT(
			{
				ensure_network_classes();
				ErrorCapture capture;
				const bool refused = NetSocket::create().is_null() &&
						capture.last().error == "Unable to create network socket, platform not supported";
				NetSocketWinSock::make_default();
				capture.clear();
				NetSocketWinSock::make_default();
				const bool twice = capture.last().error == "Condition \"_create != nullptr\" is true.";
				const bool made = NetSocket::create().is_valid();
				NetSocketWinSock::cleanup();
				capture.clear();
				NetSocketWinSock::cleanup();
				const bool cleared = capture.last().error == "Condition \"_create == nullptr\" is true." &&
						NetSocket::create().is_null();
				std::_Exit(refused && twice && made && cleared ? 0 : 1);
			},
			testing::ExitedWithCode(0), "");
}

TEST_F(SocketTest, PlatformSocketChecks) {
	Ref<NetSocket> socket = NetSocket::create();
	ASSERT_TRUE(socket.is_valid());
	ErrorCapture capture;
	IP::Type type = IP::TYPE_IPV4;
	EXPECT_EQ(socket->listen(1), ERR_UNCONFIGURED);
	EXPECT_EQ(socket->get_available_bytes(), -1);
	EXPECT_EQ(socket->open(NetSocket::Family::UNIX, NetSocket::TYPE_NONE, type), ERR_UNAVAILABLE);
	EXPECT_TRUE(capture.has_error("Condition \"p_family != Family::INET\" is true. Returning: ERR_UNAVAILABLE"));
	ASSERT_EQ(socket->open(NetSocket::Family::INET, NetSocket::TYPE_TCP, type), OK);
	EXPECT_EQ(socket->open(NetSocket::Family::INET, NetSocket::TYPE_TCP, type), ERR_ALREADY_IN_USE);
	EXPECT_EQ(socket->bind(NetSocket::Address(IPAddress("::1"), 0)), ERR_INVALID_PARAMETER);
	EXPECT_TRUE(socket->is_open());
	EXPECT_EQ(socket->bind(NetSocket::Address(String("/tmp/x"))), ERR_UNAVAILABLE);
	EXPECT_EQ(socket->bind(NetSocket::Address(IPAddress("*"), 0)), OK);
	EXPECT_EQ(socket->get_socket_address(nullptr), OK);
	socket->set_blocking_enabled(false);
	EXPECT_EQ(socket->listen(1), OK);
	EXPECT_EQ(socket->poll(NetSocket::POLL_TYPE_IN, 0), ERR_BUSY);
	NetSocket::Address bound;
	EXPECT_EQ(socket->get_socket_address(&bound), OK);
	EXPECT_NE(bound.port(), 0);
	socket->close();
	EXPECT_FALSE(socket->is_open());
}

TEST_F(SocketTest, ConnectArgumentChecks) {
	Ref<StreamPeerTCP> stream;
	stream.instantiate();
	ErrorCapture capture;
	for (int port : { 0, 65536 }) {
		EXPECT_EQ(stream->connect_to_host(IPAddress("127.0.0.1"), port), ERR_INVALID_PARAMETER);
		EXPECT_EQ(capture.last().message, "The remote port number must be between 1 and 65535 (inclusive).");
	}
	EXPECT_EQ(stream->bind(-1, IPAddress("*")), ERR_INVALID_PARAMETER);
	EXPECT_EQ(capture.last().message, "The local port number must be between 0 and 65535 (inclusive).");
	EXPECT_EQ(stream->connect_to_host(IPAddress("*"), 80), ERR_INVALID_PARAMETER);
	EXPECT_EQ(capture.last().error, "Condition \"!p_host.is_valid()\" is true. Returning: ERR_INVALID_PARAMETER");

	// A name that cannot be resolved (no resolver answers it) leaves the stream untouched.
	EXPECT_EQ(call_bound(stream.ptr(), "StreamPeerTCP", "connect_to_host", { "no-such-host.invalid", 80 }),
			Variant(ERR_CANT_RESOLVE));
	EXPECT_EQ(stream->get_status(), StreamPeerSocket::STATUS_NONE);
	EXPECT_EQ(stream->get_local_port(), 0);
	EXPECT_EQ(String(stream->get_connected_host()), String());

	const uint8_t byte = 1;
	int sent = -1;
	EXPECT_EQ(stream->write(&byte, 0, sent, false), FAILED);
	capture.clear();
	EXPECT_EQ(stream->wait(NetSocket::POLL_TYPE_IN, 0), ERR_UNAVAILABLE);
	EXPECT_EQ(capture.last().error,
			"Condition \"_sock.is_null() || !_sock->is_open()\" is true. Returning: ERR_UNAVAILABLE");
}

TEST_F(SocketTest, TcpOverLoopback) {
	Ref<TCPServer> server;
	server.instantiate();
	EXPECT_FALSE(server->is_listening());
	ASSERT_EQ(server->listen(0, IPAddress("127.0.0.1")), OK);
	EXPECT_TRUE(server->is_listening());
	const int port = server->get_local_port();
	ASSERT_GT(port, 0);
	EXPECT_FALSE(server->is_connection_available());
	EXPECT_TRUE(server->take_connection().is_null());

	Ref<StreamPeerTCP> client;
	client.instantiate();
	ASSERT_EQ(call_bound(client.ptr(), "StreamPeerTCP", "connect_to_host", { "127.0.0.1", port }), Variant(OK));
	ErrorCapture capture;
	EXPECT_EQ(client->connect_to_host(IPAddress("127.0.0.1"), port), ERR_ALREADY_IN_USE);
	poll_until_settled(*client.ptr());
	ASSERT_EQ(client->get_status(), StreamPeerSocket::STATUS_CONNECTED);
	EXPECT_EQ(client->get_connected_port(), port);

	Ref<StreamPeerTCP> accepted = take_when_available(*server.ptr());
	ASSERT_TRUE(accepted.is_valid());
	EXPECT_EQ(accepted->get_status(), StreamPeerSocket::STATUS_CONNECTED);
	EXPECT_EQ(accepted->get_connected_host(), IPAddress("127.0.0.1"));
	EXPECT_EQ(accepted->get_connected_port(), client->get_local_port());

	// Nothing to read yet: a non-blocking read answers at once.
	uint8_t buffer[16] = {};
	int received = -1;
	EXPECT_EQ(accepted->read(buffer, 16, received, false), OK);
	EXPECT_EQ(received, 0);
	int sent = -1;
	EXPECT_EQ(client->write(buffer, 0, sent, false), OK);
	EXPECT_EQ(sent, 0);

	client->set_no_delay(true);
	client->put_32(0x0A0B0C0D);
	client->put_utf8_string("loopback");
	EXPECT_EQ(accepted->get_32(), 0x0A0B0C0D);
	EXPECT_EQ(accepted->get_utf8_string(), String("loopback"));

	// The peer closes: poll notices without an error, and reads fail from then on.
	client->disconnect_from_host();
	Error polled = OK;
	for (int i = 0; i < 2000 && accepted->get_status() == StreamPeerSocket::STATUS_CONNECTED; i++) {
		polled = accepted->poll();
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
	}
	EXPECT_EQ(polled, OK);
	EXPECT_EQ(accepted->get_status(), StreamPeerSocket::STATUS_NONE);
	EXPECT_EQ(accepted->read(buffer, 4, received, false), FAILED);
	EXPECT_EQ(accepted->get_local_port(), 0);

	// Listening twice is refused; after stop the server listens again.
	EXPECT_EQ(server->listen(0, IPAddress("127.0.0.1")), ERR_ALREADY_IN_USE);
	server->stop();
	EXPECT_FALSE(server->is_listening());
	EXPECT_EQ(server->listen(0, IPAddress("127.0.0.1")), OK);
}

TEST_F(SocketTest, IPv6AndDualStackListeners) {
	// A wildcard server takes IPv4 clients too, and sees them as IPv4 addresses.
	Ref<TCPServer> any;
	any.instantiate();
	ASSERT_EQ(any->listen(0), OK);
	Ref<StreamPeerTCP> client;
	client.instantiate();
	ASSERT_EQ(client->connect_to_host(IPAddress("127.0.0.1"), any->get_local_port()), OK);
	poll_until_settled(*client.ptr());
	Ref<StreamPeerTCP> accepted = take_when_available(*any.ptr());
	ASSERT_TRUE(accepted.is_valid());
	EXPECT_EQ(accepted->get_connected_host(), IPAddress("127.0.0.1"));

	Ref<TCPServer> v6;
	v6.instantiate();
	if (v6->listen(0, IPAddress("::1")) != OK) {
		GTEST_SKIP() << "No IPv6 loopback here.";
	}
	Ref<StreamPeerTCP> v6_client;
	v6_client.instantiate();
	ASSERT_EQ(v6_client->connect_to_host(IPAddress("::1"), v6->get_local_port()), OK);
	poll_until_settled(*v6_client.ptr());
	EXPECT_EQ(v6_client->get_status(), StreamPeerSocket::STATUS_CONNECTED);
	Ref<StreamPeerTCP> v6_accepted = take_when_available(*v6.ptr());
	ASSERT_TRUE(v6_accepted.is_valid());
	EXPECT_EQ(String(v6_accepted->get_connected_host()), String("0:0:0:0:0:0:0:1"));
}

TEST_F(SocketTest, ServerRefusals) {
	Ref<TCPServer> first;
	first.instantiate();
	ASSERT_EQ(first->listen(0, IPAddress("127.0.0.1")), OK);
	Ref<TCPServer> second;
	second.instantiate();
	EXPECT_EQ(second->listen(uint16_t(first->get_local_port()), IPAddress("127.0.0.1")), ERR_ALREADY_IN_USE);
	EXPECT_FALSE(second->is_listening());
	ErrorCapture capture;
	EXPECT_EQ(second->listen(0, IPAddress()), ERR_INVALID_PARAMETER);
	EXPECT_EQ(capture.last().error,
			"Condition \"!p_bind_address.is_valid() && !p_bind_address.is_wildcard()\" is true. Returning: "
			"ERR_INVALID_PARAMETER");

	// Local sockets are refused by the product's socket layer.
	Ref<UDSServer> local;
	local.instantiate();
	EXPECT_EQ(local->listen("/tmp/orvel-uds-test"), ERR_CANT_CREATE);
	Ref<StreamPeerUDS> uds;
	uds.instantiate();
	EXPECT_EQ(uds->bind("/tmp/orvel-uds-test"), ERR_UNAVAILABLE);
	EXPECT_EQ(uds->connect_to_host("/tmp/orvel-uds-test"), ERR_UNAVAILABLE);
}

TEST_F(SocketTest, APendingConnectionGivesUpAfterItsDeadline) {
	FakeNetSocket::install();
	ProjectSettings settings;
	settings.set_setting("network/limits/tcp/connect_timeout_seconds", 1);
	Ref<StreamPeerTCP> stream;
	stream.instantiate();
	FakeNetSocket::restore();
	ASSERT_EQ(stream->connect_to_host(IPAddress("127.0.0.1"), 9), OK);
	EXPECT_EQ(stream->get_status(), StreamPeerSocket::STATUS_CONNECTING);
	EXPECT_EQ(stream->poll(), OK);
	EXPECT_EQ(stream->get_status(), StreamPeerSocket::STATUS_CONNECTING);
	std::this_thread::sleep_for(std::chrono::milliseconds(1100));
	EXPECT_EQ(stream->poll(), ERR_CONNECTION_ERROR);
	EXPECT_EQ(stream->get_status(), StreamPeerSocket::STATUS_ERROR);
	EXPECT_EQ(stream->poll(), OK);
	stream->disconnect_from_host();
	EXPECT_EQ(stream->get_status(), StreamPeerSocket::STATUS_NONE);
}

TEST_F(SocketTest, LocalStreamsThroughAFakeSocket) {
	FakeNetSocket::install();
	Ref<StreamPeerUDS> stream;
	stream.instantiate();
	Ref<UDSServer> server;
	server.instantiate();
	FakeNetSocket::restore();

	ErrorCapture capture;
	EXPECT_EQ(stream->connect_to_host(""), ERR_INVALID_PARAMETER);
	EXPECT_EQ(capture.last().error, "Condition \"p_path.is_empty()\" is true. Returning: ERR_INVALID_PARAMETER");
	FakeNetSocket::connect_result = OK;
	ASSERT_EQ(stream->connect_to_host("/run/game.sock"), OK);
	EXPECT_EQ(stream->get_status(), StreamPeerSocket::STATUS_CONNECTED);
	EXPECT_EQ(stream->get_connected_path(), String("/run/game.sock"));
	EXPECT_EQ(stream->connect_to_host("/run/game.sock"), ERR_ALREADY_IN_USE);
	EXPECT_EQ(stream->bind("/run/other.sock"), ERR_ALREADY_IN_USE);
	stream->disconnect_from_host();
	EXPECT_EQ(stream->get_connected_path(), String());

	EXPECT_EQ(server->listen(""), ERR_INVALID_PARAMETER);
	ASSERT_EQ(server->listen("/run/game.sock"), OK);
	EXPECT_TRUE(server->is_listening());
	EXPECT_TRUE(server->take_connection().is_null());
	FakeNetSocket::pending_accepts = 1;
	Ref<StreamPeerUDS> accepted = server->take_connection();
	ASSERT_TRUE(accepted.is_valid());
	EXPECT_EQ(accepted->get_status(), StreamPeerSocket::STATUS_CONNECTED);
	EXPECT_EQ(accepted->get_connected_path(), String());
	const Variant taken = call_bound(server.ptr(), "SocketServer", "take_socket_connection", {});
	EXPECT_EQ(taken.get_live_object(), nullptr);
}

TEST_F(SocketTest, StatusBindings) {
	EXPECT_EQ(ClassDB::get_integer_constant("StreamPeerSocket", "STATUS_ERROR"), 3);
	Ref<StreamPeerTCP> stream;
	stream.instantiate();
	EXPECT_EQ(call_bound(stream.ptr(), "StreamPeerSocket", "get_status", {}), Variant(0));
}

} // namespace
