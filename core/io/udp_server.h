#pragma once

#include "core/io/ip_address.h"
#include "core/io/net_socket.h"
#include "core/io/packet_peer_udp.h"
#include "core/object/ref_counted.h"
#include "core/templates/list.h"

#include <cstdint>

// UDP in a listen-and-accept shape: one bound socket whose datagrams the server reads in `poll`,
// handing each remote endpoint its own peer. A new endpoint's peer waits in a bounded pending list
// until taken; datagrams of known endpoints are queued on their peer. All peers send through the
// server's socket.
class UDPServer : public RefCounted {
	OVCLASS(UDPServer, RefCounted);

	static constexpr int PACKET_BUFFER_SIZE = 65536;

	struct Peer {
		// The taken list holds no reference: a taken peer leaves it through drop_peer when closed.
		PacketPeerUDP *peer = nullptr;
		Ref<PacketPeerUDP> owned; // Held while pending.
		IPAddress ip;
		uint16_t port = 0;

		bool matches(const IPAddress &p_ip, uint16_t p_port) const { return ip == p_ip && port == p_port; }
	};

	uint8_t recv_buffer[PACKET_BUFFER_SIZE];
	List<Peer> peers;
	List<Peer> pending;
	int max_pending_connections = 16;
	Ref<NetSocket> _sock;

protected:
	static void _bind_methods();

public:
	// Removes the first taken peer of that endpoint.
	void drop_peer(const IPAddress &p_peer, uint16_t p_port);

	Error listen(uint16_t p_port, const IPAddress &p_bind_address = IPAddress("*"));
	// Reads every waiting datagram and hands it to its endpoint's peer.
	Error poll();
	int get_local_port() const;
	bool is_listening() const;
	bool is_connection_available() const;
	void set_max_pending_connections(int p_max);
	int get_max_pending_connections() const { return max_pending_connections; }
	// The oldest pending peer, or null.
	Ref<PacketPeerUDP> take_connection();
	// Closes the socket and sets every peer free with its own socket.
	void stop();

	UDPServer();
	~UDPServer() override;
};
