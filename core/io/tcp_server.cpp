#include "core/io/tcp_server.h"

#include "core/io/ip_address_method_arg.h"
#include "core/object/class_db.h"
#include "core/object/method_bind_typed.h"
#include "core/reporting/error_macros.h"

Error TCPServer::listen(uint16_t p_port, const IPAddress &p_bind_address) {
	FAIL_COND_V(_sock.is_null(), ERR_UNAVAILABLE);
	FAIL_COND_V(_sock->is_open(), ERR_ALREADY_IN_USE);
	FAIL_COND_V(!p_bind_address.is_valid() && !p_bind_address.is_wildcard(), ERR_INVALID_PARAMETER);
	IP::Type ip_type = IP::TYPE_ANY;
	if (p_bind_address.is_valid()) {
		ip_type = p_bind_address.is_ipv4() ? IP::TYPE_IPV4 : IP::TYPE_IPV6;
	}
	const Error err = _sock->open(NetSocket::Family::INET, NetSocket::TYPE_TCP, ip_type);
	FAIL_COND_V(err != OK, ERR_CANT_CREATE);
	_sock->set_reuse_address_enabled(true);
	return _listen(NetSocket::Address(p_bind_address, p_port));
}

int TCPServer::get_local_port() const {
	if (_sock.is_null() || !_sock->is_open()) {
		return 0;
	}
	NetSocket::Address local;
	if (_sock->get_socket_address(&local) != OK) {
		return 0;
	}
	return local.port();
}

Ref<StreamPeerTCP> TCPServer::take_connection() {
	Ref<StreamPeerTCP> connection;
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

void TCPServer::_bind_methods() {
	ClassDB::bind_method("listen", &TCPServer::listen, IPAddress("*"));
	ClassDB::bind_method("get_local_port", &TCPServer::get_local_port);
	ClassDB::bind_method("take_connection", &TCPServer::take_connection);
}
