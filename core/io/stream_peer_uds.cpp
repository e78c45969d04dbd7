#include "core/io/stream_peer_uds.h"

#include "core/config/project_settings.h"
#include "core/object/class_db.h"
#include "core/object/method_bind_typed.h"
#include "core/reporting/error_macros.h"

namespace {

const char *const STREAM_PEER_UDS_TIMEOUT_SETTING = "network/limits/unix/connect_timeout_seconds";

} // namespace

Error StreamPeerUDS::bind(const String &p_path) {
	FAIL_COND_V(_sock.is_null(), ERR_UNAVAILABLE);
	FAIL_COND_V(_sock->is_open(), ERR_ALREADY_IN_USE);
	IP::Type ip_type = IP::TYPE_NONE;
	const Error err = _sock->open(NetSocket::Family::UNIX, NetSocket::TYPE_NONE, ip_type);
	if (err != OK) {
		return err;
	}
	_sock->set_blocking_enabled(false);
	return _sock->bind(NetSocket::Address(p_path));
}

Error StreamPeerUDS::connect_to_host(const String &p_path) {
	FAIL_COND_V(_sock.is_null(), ERR_UNAVAILABLE);
	FAIL_COND_V(_sock->is_open(), ERR_ALREADY_IN_USE);
	FAIL_COND_V(p_path.is_empty(), ERR_INVALID_PARAMETER);
	IP::Type ip_type = IP::TYPE_NONE;
	Error err = _sock->open(NetSocket::Family::UNIX, NetSocket::TYPE_NONE, ip_type);
	if (err != OK) {
		return err;
	}
	_sock->set_blocking_enabled(false);
	const int64_t seconds = int64_t(define_global_setting(STREAM_PEER_UDS_TIMEOUT_SETTING, 30, false, false, false, false));
	timeout = _ticks_msec() + uint64_t(seconds) * 1000;
	const NetSocket::Address address(p_path);
	err = _sock->connect_to_host(address);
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

String StreamPeerUDS::get_connected_path() const {
	String path;
	const NarrowString &bytes = peer_address.get_path();
	if (bytes.length() > 0) {
		path.append_utf8(bytes.get_data(), bytes.length());
	}
	return path;
}

void StreamPeerUDS::accept_socket(Ref<NetSocket> p_sock, const NetSocket::Address &p_addr) {
	_sock = p_sock;
	_sock->set_blocking_enabled(false);
	timeout = 0;
	status = STATUS_CONNECTED;
	// An accepted local stream does not learn its peer's path.
	peer_address = NetSocket::Address();
}

void StreamPeerUDS::_bind_methods() {
	ClassDB::bind_method("bind", &StreamPeerUDS::bind);
	ClassDB::bind_method("connect_to_host", &StreamPeerUDS::connect_to_host);
	ClassDB::bind_method("get_connected_path", &StreamPeerUDS::get_connected_path);
}
