#pragma once

#include "core/io/ip_address.h"
#include "core/io/socket_server.h"
#include "core/io/stream_peer_tcp.h"

#include <cstdint>

// Listens on a TCP port and bind address and hands out accepted connections as TCP streams.
class TCPServer : public SocketServer {
	OVCLASS(TCPServer, SocketServer);

protected:
	static void _bind_methods();

public:
	// Port 0 lets the system choose; get_local_port tells which.
	Error listen(uint16_t p_port, const IPAddress &p_bind_address = IPAddress("*"));
	int get_local_port() const;
	// The waiting connection, connected, or null.
	Ref<StreamPeerTCP> take_connection();

	Ref<StreamPeerSocket> take_socket_connection() override { return take_connection(); }
};
