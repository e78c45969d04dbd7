#pragma once

#include "core/io/stream_peer.h"

class TLSOptions;

// A TLS connection over another stream peer (normally a connected TCP stream), itself a stream
// peer: encrypted data is read and written with the ordinary stream operations. The crypto back-end
// supplies the implementation through `_create_func`; without one `create` gives null and
// `is_available` is false. The owner polls the peer and reads its status after each poll.
class StreamPeerTLS : public StreamPeer {
	OVCLASS(StreamPeerTLS, StreamPeer);

public:
	enum Status {
		STATUS_DISCONNECTED,
		STATUS_HANDSHAKING,
		STATUS_CONNECTED,
		STATUS_ERROR,
		STATUS_ERROR_HOSTNAME_MISMATCH,
	};

	typedef StreamPeerTLS *(*CreateFunc)(bool p_notify_postinitialize);
	static inline CreateFunc _create_func = nullptr; // Set only by the back-end.

protected:
	static void _bind_methods();

public:
	// A new peer from the back-end, or null, silently.
	static StreamPeerTLS *create(bool p_notify_postinitialize = true);
	static Object *_create_ptr_func(bool p_notify_postinitialize) { return create(p_notify_postinitialize); }
	static bool is_available();

	// Advances the handshake, then services the connection.
	virtual void poll() = 0;
	virtual Error accept_stream(Ref<StreamPeer> p_base, Ref<TLSOptions> p_options) = 0;
	// Null options stand for TLSOptions::client() with no chain and no override.
	virtual Error connect_to_stream(Ref<StreamPeer> p_base, const String &p_common_name,
			Ref<TLSOptions> p_options = Ref<TLSOptions>()) = 0;
	virtual Status get_status() const = 0;
	virtual Ref<StreamPeer> get_stream() const = 0;
	virtual void disconnect_from_stream() = 0;
};
