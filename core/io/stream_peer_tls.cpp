#include "core/io/stream_peer_tls.h"

#include "core/crypto/crypto.h"
#include "core/object/class_db.h"
#include "core/object/method_bind_typed.h"

OV_BIND_ENUM(StreamPeerTLS::Status)

StreamPeerTLS *StreamPeerTLS::create(bool p_notify_postinitialize) {
	if (_create_func != nullptr) {
		return _create_func(p_notify_postinitialize);
	}
	return nullptr;
}

bool StreamPeerTLS::is_available() {
	return _create_func != nullptr;
}

void StreamPeerTLS::_bind_methods() {
	ClassDB::bind_method("poll", &StreamPeerTLS::poll);
	ClassDB::bind_method("accept_stream", &StreamPeerTLS::accept_stream);
	ClassDB::bind_method("connect_to_stream", &StreamPeerTLS::connect_to_stream, Variant());
	ClassDB::bind_method("get_status", &StreamPeerTLS::get_status);
	ClassDB::bind_method("get_stream", &StreamPeerTLS::get_stream);
	ClassDB::bind_method("disconnect_from_stream", &StreamPeerTLS::disconnect_from_stream);

	const StringName name = get_class_static();
	ClassDB::bind_integer_constant(name, "Status", "STATUS_DISCONNECTED", STATUS_DISCONNECTED);
	ClassDB::bind_integer_constant(name, "Status", "STATUS_HANDSHAKING", STATUS_HANDSHAKING);
	ClassDB::bind_integer_constant(name, "Status", "STATUS_CONNECTED", STATUS_CONNECTED);
	ClassDB::bind_integer_constant(name, "Status", "STATUS_ERROR", STATUS_ERROR);
	ClassDB::bind_integer_constant(name, "Status", "STATUS_ERROR_HOSTNAME_MISMATCH", STATUS_ERROR_HOSTNAME_MISMATCH);
}
