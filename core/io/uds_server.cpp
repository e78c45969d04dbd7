#include "core/io/uds_server.h"

#include "core/object/class_db.h"
#include "core/object/method_bind_typed.h"
#include "core/reporting/error_macros.h"

Error UDSServer::listen(const String &p_path) {
	FAIL_COND_V(_sock.is_null(), ERR_UNAVAILABLE);
	FAIL_COND_V(_sock->is_open(), ERR_ALREADY_IN_USE);
	FAIL_COND_V(p_path.is_empty(), ERR_INVALID_PARAMETER);
	IP::Type ip_type = IP::TYPE_NONE;
	const Error err = _sock->open(NetSocket::Family::UNIX, NetSocket::TYPE_NONE, ip_type);
	FAIL_COND_V(err != OK, ERR_CANT_CREATE);
	return _listen(NetSocket::Address(p_path));
}

Ref<StreamPeerUDS> UDSServer::take_connection() {
	Ref<StreamPeerUDS> connection;
	if (!is_connection_available()) {
		return connection;
	}
	NetSocket::Address peer;
	Ref<NetSocket> accepted = _sock->accept(peer);
	if (accepted.is_null()) {
		return connection;
	}
	connection.instantiate();
	connection->accept_socket(accepted, peer);
	return connection;
}

void UDSServer::_bind_methods() {
	ClassDB::bind_method("listen", &UDSServer::listen);
	ClassDB::bind_method("take_connection", &UDSServer::take_connection);
}
