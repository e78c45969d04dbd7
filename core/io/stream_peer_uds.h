#pragma once

#include "core/io/stream_peer_socket.h"

// A local stream socket addressed by a file-system path. The product's platform has no local
// sockets, so its socket layer refuses them; the state machine is the same as for TCP.
class StreamPeerUDS : public StreamPeerSocket {
	OVCLASS(StreamPeerUDS, StreamPeerSocket);

protected:
	static void _bind_methods();

public:
	Error bind(const String &p_path);
	Error connect_to_host(const String &p_path);
	// Empty for a stream a server accepted.
	String get_connected_path() const;

	void accept_socket(Ref<NetSocket> p_sock, const NetSocket::Address &p_addr) override;
};
