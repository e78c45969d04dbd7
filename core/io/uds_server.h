#pragma once

#include "core/io/socket_server.h"
#include "core/io/stream_peer_uds.h"

// Listens on a local socket path and hands out accepted connections as local streams. The
// product's platform has no local sockets: listening fails with ERR_CANT_CREATE there.
class UDSServer : public SocketServer {
	OVCLASS(UDSServer, SocketServer);

protected:
	static void _bind_methods();

public:
	Error listen(const String &p_path);
	Ref<StreamPeerUDS> take_connection();

	Ref<StreamPeerSocket> take_socket_connection() override { return take_connection(); }
};
