#pragma once

#include "core/io/packet_peer.h"

class PacketPeerUDP;
class TLSOptions;

// A DTLS association over a UDP packet peer connected to one host, itself a packet peer. The crypto
// back-end supplies the implementation through `_create_func` and sets `backend_available` with it;
// without one `create` gives null. The owner polls the peer and reads its status after each poll.
class PacketPeerDTLS : public PacketPeer {
	OVCLASS(PacketPeerDTLS, PacketPeer);

public:
	enum Status {
		STATUS_DISCONNECTED,
		STATUS_HANDSHAKING,
		STATUS_CONNECTED,
		STATUS_ERROR,
		STATUS_ERROR_HOSTNAME_MISMATCH,
	};

	typedef PacketPeerDTLS *(*CreateFunc)(bool p_notify_postinitialize);
	static inline CreateFunc _create_func = nullptr; // Set only by the back-end.
	static inline bool backend_available = false; // Set only by the back-end, with the hook.

protected:
	static void _bind_methods();

public:
	// A new peer from the back-end, or null, silently.
	static PacketPeerDTLS *create(bool p_notify_postinitialize = true);
	static Object *_create_ptr_func(bool p_notify_postinitialize) { return create(p_notify_postinitialize); }
	static bool is_available();

	// Advances the handshake, then services the association.
	virtual void poll() = 0;
	// Null options stand for TLSOptions::client() with no chain and no override.
	virtual Error connect_to_peer(Ref<PacketPeerUDP> p_base, const String &p_hostname,
			Ref<TLSOptions> p_options = Ref<TLSOptions>()) = 0;
	virtual void disconnect_from_peer() = 0;
	virtual Status get_status() const = 0;
};
