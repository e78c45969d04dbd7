#pragma once

#include "core/object/ref_counted.h"

class PacketPeerDTLS;
class PacketPeerUDP;
class TLSOptions;

// Accepts DTLS clients arriving on UDP peers: set up once with server options, then hand it the UDP
// peer of each new client and get back a PacketPeerDTLS in the server role. The crypto back-end
// supplies the implementation through `_create_func` and sets `backend_available` with it.
class DTLSServer : public RefCounted {
	OVCLASS(DTLSServer, RefCounted);

public:
	typedef DTLSServer *(*CreateFunc)(bool p_notify_postinitialize);
	static inline CreateFunc _create_func = nullptr; // Set only by the back-end.
	static inline bool backend_available = false; // Set only by the back-end, with the hook.

protected:
	static void _bind_methods();

public:
	// A new server from the back-end, or null, silently.
	static DTLSServer *create(bool p_notify_postinitialize = true);
	static Object *_create_ptr_func(bool p_notify_postinitialize) { return create(p_notify_postinitialize); }
	static bool is_available();

	virtual Error setup(Ref<TLSOptions> p_options) = 0;
	// Releases the server's cookie state; engine code only.
	virtual void stop() = 0;
	// Null when the server was not set up or the peer is null.
	virtual Ref<PacketPeerDTLS> take_connection(Ref<PacketPeerUDP> p_peer) = 0;
};
