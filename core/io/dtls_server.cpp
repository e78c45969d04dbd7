#include "core/io/dtls_server.h"

#include "core/crypto/crypto.h"
#include "core/io/packet_peer_dtls.h"
#include "core/io/packet_peer_udp.h"
#include "core/object/class_db.h"
#include "core/object/method_bind_typed.h"

DTLSServer *DTLSServer::create(bool p_notify_postinitialize) {
	if (_create_func != nullptr) {
		return _create_func(p_notify_postinitialize);
	}
	return nullptr;
}

bool DTLSServer::is_available() {
	return backend_available;
}

void DTLSServer::_bind_methods() {
	ClassDB::bind_method("setup", &DTLSServer::setup);
	ClassDB::bind_method("take_connection", &DTLSServer::take_connection);
}
