#pragma once

#include "core/io/net_socket.h"
#include "core/io/stream_peer_socket.h"
#include "core/object/ref_counted.h"

// The listening side of stream sockets: one listening socket that tells whether a connection is
// waiting and hands each accepted one out as a connected stream. Accepting never blocks; callers
// test for a waiting connection (usually once per frame) and take it.
class SocketServer : public RefCounted {
	OVCLASS(SocketServer, RefCounted);

protected:
	static constexpr int MAX_PENDING_CONNECTIONS = 8;

	Ref<NetSocket> _sock;

	static void _bind_methods();
	// Binds and listens; a failed bind is ERR_ALREADY_IN_USE, a failed listen FAILED.
	Error _listen(const NetSocket::Address &p_addr);

public:
	// The waiting connection as a stream, or null.
	virtual Ref<StreamPeerSocket> take_socket_connection() = 0;

	bool is_connection_available() const;
	bool is_listening() const;
	// Closes the listening socket; accepted streams stay as they are.
	void stop();

	SocketServer();
	~SocketServer() override;
};
