#pragma once

#include "core/io/ip_address.h"
#include "core/io/stream_peer_socket.h"

#include <cstdint>

// A TCP stream over IPv4 or IPv6. The connection is started without blocking and completed by
// `poll`; it gives up once the setting network/limits/tcp/connect_timeout_seconds has passed.
class StreamPeerTCP : public StreamPeerSocket {
	OVCLASS(StreamPeerTCP, StreamPeerSocket);

	// The script form: an address literal, or a host name resolved synchronously.
	Error _connect_to_host(const String &p_address, int p_port);

protected:
	static void _bind_methods();

public:
	// Picks the local port (0: any) and address ("*": any) before connecting.
	Error bind(int p_port, const IPAddress &p_host);
	Error connect_to_host(const IPAddress &p_host, int p_port);
	void set_no_delay(bool p_enabled);
	IPAddress get_connected_host() const { return peer_address.ip(); }
	int get_connected_port() const { return peer_address.port(); }
	// 0 when there is no open socket.
	int get_local_port() const;

	void accept_socket(Ref<NetSocket> p_sock, const NetSocket::Address &p_addr) override;
};
