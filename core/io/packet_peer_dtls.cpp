#include "core/io/packet_peer_dtls.h"

#include "core/crypto/crypto.h"
#include "core/io/packet_peer_udp.h"
#include "core/object/class_db.h"
#include "core/object/method_bind_typed.h"

OV_BIND_ENUM(PacketPeerDTLS::Status)

PacketPeerDTLS *PacketPeerDTLS::create(bool p_notify_postinitialize) {
	if (_create_func != nullptr) {
		return _create_func(p_notify_postinitialize);
	}
	return nullptr;
}

bool PacketPeerDTLS::is_available() {
	return backend_available;
}

void PacketPeerDTLS::_bind_methods() {
	ClassDB::bind_method("poll", &PacketPeerDTLS::poll);
	ClassDB::bind_method("connect_to_peer", &PacketPeerDTLS::connect_to_peer, Variant());
	ClassDB::bind_method("get_status", &PacketPeerDTLS::get_status);
	ClassDB::bind_method("disconnect_from_peer", &PacketPeerDTLS::disconnect_from_peer);

	const StringName name = get_class_static();
	ClassDB::bind_integer_constant(name, "Status", "STATUS_DISCONNECTED", STATUS_DISCONNECTED);
	ClassDB::bind_integer_constant(name, "Status", "STATUS_HANDSHAKING", STATUS_HANDSHAKING);
	ClassDB::bind_integer_constant(name, "Status", "STATUS_CONNECTED", STATUS_CONNECTED);
	ClassDB::bind_integer_constant(name, "Status", "STATUS_ERROR", STATUS_ERROR);
	ClassDB::bind_integer_constant(name, "Status", "STATUS_ERROR_HOSTNAME_MISMATCH", STATUS_ERROR_HOSTNAME_MISMATCH);
}
