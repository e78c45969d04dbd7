#pragma once

#include "core/io/ip_address.h"
#include "core/io/net_socket.h"
#include "core/io/packet_peer.h"
#include "core/templates/ring_buffer.h"

#include <cstdint>

class UDPServer;

// A packet peer over one UDP socket: bound to a local port to receive from anyone, connected to one
// host, or only sending. Datagrams are read from the non-blocking socket whenever packets are asked
// for and queued with their source in a ring; one that does not fit is dropped. A peer a UDPServer
// hands out shares the server's socket and is fed by the server's poll.
class PacketPeerUDP : public PacketPeer {
	OVCLASS(PacketPeerUDP, PacketPeer);

	static constexpr int PACKET_BUFFER_SIZE = 65536;
	// One queued record: source address, source port, payload length, then the payload.
	static constexpr int RECORD_HEADER_SIZE = 24;

	RingBuffer rb;
	uint8_t recv_buffer[PACKET_BUFFER_SIZE];
	uint8_t packet_buffer[PACKET_BUFFER_SIZE];
	IPAddress packet_ip;
	int packet_port = 0;
	int queue_count = 0;

	IPAddress peer_addr;
	int peer_port = 0;
	bool connected = false;
	bool blocking = true;
	bool broadcast = false;
	UDPServer *udp_server = nullptr;
	Ref<NetSocket> _sock;

	static IP::Type _type_of(const IPAddress &p_address);
	String _get_packet_ip() const { return String(packet_ip); }
	// The script form: an address literal, or a host name resolved synchronously.
	Error _set_dest_address(const String &p_address, int p_port);

protected:
	static void _bind_methods();

public:
	// Reads what the socket holds into the queue.
	Error _poll();

	int32_t get_available_packet_count() const override;
	// The bytes stay valid until the next get_packet.
	Error get_packet(const uint8_t **r_buffer, int32_t &r_buffer_size) override;
	Error put_packet(const uint8_t *p_buffer, int32_t p_buffer_size) override;
	int32_t get_max_packet_size() const override { return 512; }

	// The ring becomes the smallest power of two above p_recv_buffer_size.
	Error bind(int p_port, const IPAddress &p_bind_address = IPAddress("*"), int p_recv_buffer_size = 65536);
	void close();
	// Blocks until a datagram can be read.
	Error wait();
	bool is_bound() const;
	Error connect_to_host(const IPAddress &p_host, int p_port);
	bool is_socket_connected() const { return connected; }
	IPAddress get_packet_ip_address() const { return packet_ip; }
	int get_packet_port() const { return packet_port; }
	int get_local_port() const;
	// Refused on a connected peer.
	void set_dest_address(const IPAddress &p_address, int p_port);
	void set_send_blocking(bool p_enabled) { blocking = p_enabled; }
	void set_broadcast_enabled(bool p_enabled);
	Error join_multicast_group(const IPAddress &p_multi_address, const String &p_if_name);
	Error leave_multicast_group(const IPAddress &p_multi_address, const String &p_if_name);

	// Appends one record; ERR_OUT_OF_MEMORY (silently) when it does not fit.
	Error queue_packet(const IPAddress &p_ip, int p_port, const uint8_t *p_buf, int p_buf_size);
	// The ring's storage size, for tests of its sizing.
	int get_receive_ring_size() const { return rb.size(); }

	Error attach_to_server(const Ref<NetSocket> &p_sock, const IPAddress &p_ip, uint16_t p_port, UDPServer *p_server);
	void detach_from_server();

	PacketPeerUDP();
	~PacketPeerUDP() override;
};
