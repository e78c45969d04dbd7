#include "core/io/ip_windows.h"
#include "core/io/packet_peer_udp.h"
#include "core/os/memory.h"
#include "core/io/udp_server.h"

#include "stream_peer_test_support.h"
#include "tests/support/bound_method_call.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

namespace {

const IPAddress LOOPBACK("127.0.0.1");

class PacketPeerUDPTest : public testing::Test {
protected:
	static void SetUpTestSuite() {
		ensure_network_classes();
		ensure_platform_sockets();
	}
};

// Polls the peer, bounded, until it has p_count packets.
bool wait_for_packets(PacketPeerUDP &p_peer, int p_count) {
	for (int i = 0; i < 2000; i++) {
		if (p_peer.get_available_packet_count() >= p_count) {
			return true;
		}
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
	}
	return false;
}

// Polls the server, bounded, until it has p_count pending peers or a moment has passed.
void poll_server(UDPServer &p_server, int p_settle_ms = 50) {
	for (int i = 0; i < p_settle_ms; i++) {
		p_server.poll();
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
	}
}

PeerBytes next_packet(PacketPeerUDP &p_peer) {
	const uint8_t *bytes = nullptr;
	int32_t size = -1;
	const Error err = p_peer.get_packet(&bytes, size);
	EXPECT_EQ(err, OK);
	return err == OK ? PeerBytes(bytes, bytes + size) : PeerBytes();
}

Ref<PacketPeerUDP> sender_to(int p_port) {
	Ref<PacketPeerUDP> peer;
	peer.instantiate();
	peer->set_dest_address(LOOPBACK, p_port);
	return peer;
}

TEST_F(PacketPeerUDPTest, RingSizesAndRecordFit) {
	Ref<PacketPeerUDP> peer;
	peer.instantiate();
	EXPECT_EQ(peer->get_receive_ring_size(), 65536);
	const PeerBytes largest(65511, 7);
	EXPECT_EQ(peer->queue_packet(LOOPBACK, 9, largest.data(), 65511), OK);
	peer->close();
	const PeerBytes too_large(65512, 7);
	EXPECT_EQ(peer->queue_packet(LOOPBACK, 9, too_large.data(), 65512), ERR_OUT_OF_MEMORY);

	ASSERT_EQ(peer->bind(0, LOOPBACK), OK);
	EXPECT_EQ(peer->get_receive_ring_size(), 131072);
	peer->close();
	EXPECT_EQ(peer->get_receive_ring_size(), 65536);
	ASSERT_EQ(peer->bind(0, LOOPBACK, 1000), OK);
	EXPECT_EQ(peer->get_receive_ring_size(), 1024);
	peer->close();

	ErrorCapture capture;
	EXPECT_EQ(peer->bind(0, LOOPBACK, -1), ERR_INVALID_PARAMETER);
	EXPECT_EQ(peer->bind(0, LOOPBACK, 1 << 30), ERR_INVALID_PARAMETER);
	EXPECT_FALSE(peer->is_bound());
	EXPECT_EQ(peer->bind(-1, LOOPBACK), ERR_INVALID_PARAMETER);
	EXPECT_EQ(capture.last().message, "The local port number must be between 0 and 65535 (inclusive).");

	// A one-byte ring drops everything.
	ASSERT_EQ(peer->bind(0, LOOPBACK, 0), OK);
	EXPECT_EQ(peer->get_receive_ring_size(), 1);
	Ref<PacketPeerUDP> sender = sender_to(peer->get_local_port());
	const uint8_t byte = 1;
	EXPECT_EQ(sender->put_packet(&byte, 1), OK);
	std::this_thread::sleep_for(std::chrono::milliseconds(20));
	EXPECT_EQ(peer->get_available_packet_count(), 0);
}

TEST_F(PacketPeerUDPTest, DatagramsOverLoopback) {
	Ref<PacketPeerUDP> receiver;
	receiver.instantiate();
	EXPECT_EQ(call_bound(receiver.ptr(), "PacketPeerUDP", "get_packet_ip", {}), Variant(String()));
	ASSERT_EQ(receiver->bind(0, LOOPBACK), OK);
	const int port = receiver->get_local_port();
	ASSERT_GT(port, 0);

	Ref<PacketPeerUDP> sender;
	sender.instantiate();
	ErrorCapture capture;
	const uint8_t bytes[3] = { 1, 2, 3 };
	EXPECT_EQ(sender->put_packet(bytes, 3), ERR_UNCONFIGURED);
	EXPECT_EQ(capture.last().error, "Condition \"!peer_addr.is_valid()\" is true. Returning: ERR_UNCONFIGURED");
	EXPECT_EQ(call_bound(sender.ptr(), "PacketPeerUDP", "set_dest_address", { "127.0.0.1", port }), Variant(OK));
	EXPECT_EQ(sender->put_packet(bytes, 3), OK);
	EXPECT_EQ(sender->put_packet(bytes, 0), OK);
	ASSERT_TRUE(wait_for_packets(*receiver.ptr(), 2));
	EXPECT_EQ(next_packet(*receiver.ptr()), (PeerBytes{ 1, 2, 3 }));
	EXPECT_EQ(call_bound(receiver.ptr(), "PacketPeerUDP", "get_packet_ip", {}), Variant(String("127.0.0.1")));
	EXPECT_EQ(receiver->get_packet_port(), sender->get_local_port());
	EXPECT_EQ(next_packet(*receiver.ptr()), PeerBytes());

	// Answers reach the sender on the port the system chose for it.
	receiver->set_dest_address(receiver->get_packet_ip_address(), receiver->get_packet_port());
	EXPECT_EQ(receiver->put_var(String("pong")), OK);
	ASSERT_TRUE(wait_for_packets(*sender.ptr(), 1));
	Variant value;
	EXPECT_EQ(sender->get_var(value), OK);
	EXPECT_EQ(value, Variant(String("pong")));

	// Queued datagrams are gone after close; the last packet's source stays.
	EXPECT_EQ(sender->put_packet(bytes, 3), OK);
	ASSERT_TRUE(wait_for_packets(*receiver.ptr(), 1));
	receiver->close();
	EXPECT_EQ(receiver->get_available_packet_count(), -1);
	EXPECT_EQ(receiver->get_packet_ip_address(), LOOPBACK);
}

TEST_F(PacketPeerUDPTest, DestinationsAndConnections) {
	Ref<PacketPeerUDP> peer;
	peer.instantiate();
	ErrorCapture capture;
	EXPECT_EQ(peer->get_available_packet_count(), -1);
	const uint8_t *out = nullptr;
	int32_t size = 0;
	EXPECT_EQ(peer->get_packet(&out, size), FAILED);
	EXPECT_TRUE(capture.empty());

	EXPECT_EQ(call_bound(peer.ptr(), "PacketPeerUDP", "set_dest_address", { "no-such-host.invalid", 9 }),
			Variant(ERR_CANT_RESOLVE));
	EXPECT_EQ(peer->connect_to_host(LOOPBACK, 0), ERR_INVALID_PARAMETER);
	EXPECT_EQ(capture.last().message, "The remote port number must be between 1 and 65535 (inclusive).");

	Ref<PacketPeerUDP> target;
	target.instantiate();
	ASSERT_EQ(target->bind(0, LOOPBACK), OK);
	ASSERT_EQ(peer->connect_to_host(LOOPBACK, target->get_local_port()), OK);
	EXPECT_TRUE(peer->is_socket_connected());
	capture.clear();
	EXPECT_EQ(call_bound(peer.ptr(), "PacketPeerUDP", "set_dest_address", { "127.0.0.2", 9 }), Variant(OK));
	EXPECT_EQ(capture.last().error, "Condition \"connected\" is true.");
	EXPECT_EQ(capture.last().message, "Destination address cannot be set for connected sockets");
	const uint8_t byte = 5;
	EXPECT_EQ(peer->put_packet(&byte, 1), OK);
	ASSERT_TRUE(wait_for_packets(*target.ptr(), 1));
	EXPECT_EQ(next_packet(*target.ptr()), (PeerBytes{ 5 }));
	peer->close();
	EXPECT_FALSE(peer->is_socket_connected());

	// Connecting to the broadcast address without broadcasting is refused by the system.
	Ref<PacketPeerUDP> refused;
	refused.instantiate();
	capture.clear();
	const Error err = refused->connect_to_host(IPAddress("255.255.255.255"), 9);
	if (err == OK) {
		GTEST_SKIP() << "The system lets UDP connect to the broadcast address.";
	}
	EXPECT_EQ(err, FAILED);
	EXPECT_EQ(capture.last().message, "Unable to connect");
	EXPECT_FALSE(refused->is_bound());
}

TEST_F(PacketPeerUDPTest, ServerPendingLimits) {
	Ref<UDPServer> server;
	server.instantiate();
	ASSERT_EQ(server->listen(0, LOOPBACK), OK);
	const int port = server->get_local_port();
	std::vector<Ref<PacketPeerUDP>> clients;
	const uint8_t byte = 1;
	for (int i = 0; i < 20; i++) {
		clients.push_back(sender_to(port));
		ASSERT_EQ(clients.back()->put_packet(&byte, 1), OK);
	}
	poll_server(*server.ptr());
	int pending = 0;
	std::vector<Ref<PacketPeerUDP>> taken;
	while (server->is_connection_available()) {
		taken.push_back(server->take_connection());
		pending++;
	}
	EXPECT_EQ(pending, 16);
	EXPECT_TRUE(server->take_connection().is_null());

	// Limit 0 refuses new endpoints; taken peers still receive.
	server->set_max_pending_connections(0);
	ASSERT_EQ(clients[0]->put_packet(&byte, 1), OK);
	ASSERT_EQ(clients[19]->put_packet(&byte, 1), OK);
	poll_server(*server.ptr());
	EXPECT_FALSE(server->is_connection_available());
	int queued = 0;
	for (const Ref<PacketPeerUDP> &peer : taken) {
		queued += peer->get_available_packet_count();
	}
	EXPECT_EQ(queued, 16 + 1);

	ErrorCapture capture;
	server->set_max_pending_connections(-1);
	EXPECT_EQ(capture.last().message,
			"Max pending connections value must be a positive number (0 means refuse new connections).");
	EXPECT_EQ(server->get_max_pending_connections(), 0);
}

TEST_F(PacketPeerUDPTest, LoweringTheLimitReleasesTheNewest) {
	Ref<UDPServer> server;
	server.instantiate();
	ASSERT_EQ(server->listen(0, LOOPBACK), OK);
	std::vector<Ref<PacketPeerUDP>> clients;
	const uint8_t byte = 1;
	for (int i = 0; i < 5; i++) {
		clients.push_back(sender_to(server->get_local_port()));
		ASSERT_EQ(clients.back()->put_packet(&byte, 1), OK);
		// One at a time, so that the pending order is the sending order.
		poll_server(*server.ptr(), 10);
	}
	server->set_max_pending_connections(2);
	Ref<PacketPeerUDP> first = server->take_connection();
	Ref<PacketPeerUDP> second = server->take_connection();
	ASSERT_TRUE(first.is_valid() && second.is_valid());
	EXPECT_FALSE(server->is_connection_available());
	EXPECT_EQ(first->get_packet_port(), clients[0]->get_local_port());
	EXPECT_EQ(second->get_packet_port(), clients[1]->get_local_port());
}

TEST_F(PacketPeerUDPTest, TakenPeersShareTheServerSocket) {
	Ref<UDPServer> server;
	server.instantiate();
	EXPECT_FALSE(server->is_listening());
	ASSERT_EQ(server->listen(0, LOOPBACK), OK);
	const int port = server->get_local_port();
	Ref<PacketPeerUDP> client = sender_to(port);
	const uint8_t hello[2] = { 'h', 'i' };
	ASSERT_EQ(client->put_packet(hello, 2), OK);
	poll_server(*server.ptr());
	Ref<PacketPeerUDP> peer = server->take_connection();
	ASSERT_TRUE(peer.is_valid());
	EXPECT_TRUE(peer->is_socket_connected());
	EXPECT_EQ(peer->get_available_packet_count(), 1);
	EXPECT_EQ(next_packet(*peer.ptr()), (PeerBytes{ 'h', 'i' }));

	ErrorCapture capture;
	EXPECT_EQ(peer->connect_to_host(LOOPBACK, 9), ERR_LOCKED);
	EXPECT_EQ(peer->join_multicast_group(IPAddress("224.0.0.1"), "lo"), ERR_LOCKED);
	EXPECT_EQ(peer->leave_multicast_group(IPAddress("224.0.0.1"), "lo"), ERR_LOCKED);
	EXPECT_EQ(peer->bind(0, LOOPBACK), ERR_ALREADY_IN_USE);
	peer->set_broadcast_enabled(true);
	EXPECT_EQ(capture.last().error, "Condition \"udp_server\" is true.");

	// Answers leave from the server's port.
	const uint8_t answer = 9;
	EXPECT_EQ(peer->put_packet(&answer, 1), OK);
	ASSERT_TRUE(wait_for_packets(*client.ptr(), 1));
	EXPECT_EQ(next_packet(*client.ptr()), (PeerBytes{ 9 }));
	EXPECT_EQ(client->get_packet_port(), port);

	// A closed taken peer leaves the server: the endpoint's next datagram makes a new pending peer.
	peer->close();
	EXPECT_FALSE(peer->is_bound());
	ASSERT_EQ(client->put_packet(hello, 2), OK);
	poll_server(*server.ptr());
	Ref<PacketPeerUDP> again = server->take_connection();
	ASSERT_TRUE(again.is_valid());
	EXPECT_EQ(again->get_available_packet_count(), 1);

	// Stop sets the taken peers free; the server listens again.
	server->stop();
	EXPECT_FALSE(server->is_listening());
	EXPECT_FALSE(again->is_bound());
	EXPECT_FALSE(again->is_socket_connected());
	EXPECT_EQ(again->get_available_packet_count(), -1);
	EXPECT_EQ(server->listen(0, LOOPBACK), OK);
	EXPECT_EQ(server->listen(0, LOOPBACK), ERR_ALREADY_IN_USE);
	EXPECT_EQ(server->listen(0, IPAddress()), ERR_ALREADY_IN_USE);
}

TEST_F(PacketPeerUDPTest, MulticastGroupsOnTheLoopbackInterface) {
	IPWindows *resolver = memnew(IPWindows);
	Ref<PacketPeerUDP> peer;
	peer.instantiate();
	ErrorCapture capture;
	EXPECT_EQ(peer->leave_multicast_group(IPAddress("224.0.0.251"), "lo"), ERR_UNCONFIGURED);
	EXPECT_EQ(peer->join_multicast_group(IPAddress(), "lo"), ERR_INVALID_PARAMETER);
	EXPECT_EQ(peer->join_multicast_group(IPAddress("224.0.0.251"), "no-such-interface"), ERR_INVALID_PARAMETER);
	const Error joined = peer->join_multicast_group(IPAddress("224.0.0.251"), "lo");
	if (joined == OK) {
		EXPECT_EQ(peer->leave_multicast_group(IPAddress("224.0.0.251"), "lo"), OK);
	}
	memdelete(resolver);
	if (joined != OK) {
		GTEST_SKIP() << "The system refuses multicast on the loopback interface.";
	}
}

} // namespace
