#include "core/io/stream_peer_tcp.h"

#include "core/config/project_settings.h"
#include "core/io/ip.h"
#include "core/io/ip_address_method_arg.h"
#include "core/object/class_db.h"
#include "core/object/method_bind_typed.h"
#include "core/reporting/error_macros.h"

namespace {

const char *const STREAM_PEER_TCP_TIMEOUT_SETTING = "network/limits/tcp/connect_timeout_seconds";

} // namespace

Error StreamPeerTCP::bind(int p_port, const IPAddress &p_host) {
	FAIL_COND_V(_sock.is_null(), ERR_UNAVAILABLE);
	FAIL_COND_V(_sock->is_open(), ERR_ALREADY_IN_USE);
	FAIL_COND_V_MSG(p_port < 0 || p_port > 65535, ERR_INVALID_PARAMETER,
			"The local port number must be between 0 and 65535 (inclusive).");
	IP::Type ip_type = p_host.is_wildcard() ? IP::TYPE_ANY : (p_host.is_ipv4() ? IP::TYPE_IPV4 : IP::TYPE_IPV6);
	const Error err = _sock->open(NetSocket::Family::INET, NetSocket::TYPE_TCP, ip_type);
	if (err != OK) {
		return err;
	}
	_sock->set_blocking_enabled(false);
	return _sock->bind(NetSocket::Address(p_host, uint16_t(p_port)));
}

Error StreamPeerTCP::connect_to_host(const IPAddress &p_host, int p_port) {
	FAIL_COND_V(_sock.is_null(), ERR_UNAVAILABLE);
	FAIL_COND_V(status != STATUS_NONE, ERR_ALREADY_IN_USE);
	FAIL_COND_V(!p_host.is_valid(), ERR_INVALID_PARAMETER);
	FAIL_COND_V_MSG(p_port < 1 || p_port > 65535, ERR_INVALID_PARAMETER,
			"The remote port number must be between 1 and 65535 (inclusive).");
	if (!_sock->is_open()) {
		IP::Type ip_type = p_host.is_ipv4() ? IP::TYPE_IPV4 : IP::TYPE_IPV6;
		const Error err = _sock->open(NetSocket::Family::INET, NetSocket::TYPE_TCP, ip_type);
		if (err != OK) {
			return err;
		}
		_sock->set_blocking_enabled(false);
	}
	const int64_t seconds = int64_t(define_global_setting(STREAM_PEER_TCP_TIMEOUT_SETTING, 30, false, false, false, false));
	timeout = _ticks_msec() + uint64_t(seconds) * 1000;
	const NetSocket::Address address(p_host, uint16_t(p_port));
	const Error err = _sock->connect_to_host(address);
	if (err == OK) {
		status = STATUS_CONNECTED;
	} else if (err == ERR_BUSY) {
		status = STATUS_CONNECTING;
	} else {
		REPORT_ERROR("Connection to remote host failed!");
		disconnect_from_host();
		return FAILED;
	}
	peer_address = address;
	return OK;
}

Error StreamPeerTCP::_connect_to_host(const String &p_address, int p_port) {
	IPAddress host;
	if (IPAddress::is_valid_ip_address(p_address)) {
		host = IPAddress(p_address);
	} else {
		IP *resolver = IP::get_singleton();
		if (resolver != nullptr) {
			host = resolver->resolve_hostname(p_address);
		}
		if (!host.is_valid()) {
			return ERR_CANT_RESOLVE;
		}
	}
	return connect_to_host(host, p_port);
}

void StreamPeerTCP::set_no_delay(bool p_enabled) {
	FAIL_COND(_sock.is_null() || !_sock->is_open());
	_sock->set_tcp_no_delay_enabled(p_enabled);
}

int StreamPeerTCP::get_local_port() const {
	if (_sock.is_null() || !_sock->is_open()) {
		return 0;
	}
	NetSocket::Address local;
	if (_sock->get_socket_address(&local) != OK) {
		return 0;
	}
	return local.port();
}

void StreamPeerTCP::accept_socket(Ref<NetSocket> p_sock, const NetSocket::Address &p_addr) {
	_sock = p_sock;
	_sock->set_blocking_enabled(false);
	timeout = 0;
	status = STATUS_CONNECTED;
	peer_address = p_addr;
}

void StreamPeerTCP::_bind_methods() {
	ClassDB::bind_method("bind", &StreamPeerTCP::bind, IPAddress("*"));
	ClassDB::bind_method("connect_to_host", &StreamPeerTCP::_connect_to_host);
	ClassDB::bind_method("get_connected_host", &StreamPeerTCP::get_connected_host);
	ClassDB::bind_method("get_connected_port", &StreamPeerTCP::get_connected_port);
	ClassDB::bind_method("get_local_port", &StreamPeerTCP::get_local_port);
	ClassDB::bind_method("set_no_delay", &StreamPeerTCP::set_no_delay);
}
