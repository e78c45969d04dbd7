#include "core/io/stream_peer_socket.h"

#include "core/object/class_db.h"
#include "core/object/method_bind_typed.h"
#include "core/os/os.h"
#include "core/reporting/error_macros.h"

#include <chrono>

OV_BIND_ENUM(StreamPeerSocket::Status)

enum StreamPeerSocket::LegacyStatus : int {
	LEGACY_STATUS_NONE,
	LEGACY_STATUS_CONNECTING,
	LEGACY_STATUS_CONNECTED,
	LEGACY_STATUS_ERROR,
};

// The former enum, from before the socket base existed.
template <>
struct BoundEnumName<StreamPeerSocket::LegacyStatus> {
	static const char *qualified() { return "compat::StreamPeerTCP::Status"; }
};

StreamPeerSocket::LegacyStatus StreamPeerSocket::_get_status_bind_compat() const {
	return LegacyStatus(status);
}

StreamPeerSocket::StreamPeerSocket() :
		_sock(NetSocket::create()) {}

StreamPeerSocket::~StreamPeerSocket() {
	disconnect_from_host();
	_sock = Ref<NetSocket>();
}

uint64_t StreamPeerSocket::_ticks_msec() {
	const OS *os = OS::get_singleton();
	if (os != nullptr) {
		return os->get_ticks_msec();
	}
	// Before start-up made the OS object (tools, tests), the process's steady clock serves.
	return uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(
			std::chrono::steady_clock::now().time_since_epoch())
					.count());
}

Error StreamPeerSocket::poll() {
	if (status == STATUS_CONNECTED) {
		Error err = _sock->poll(NetSocket::POLL_TYPE_IN, 0);
		if (err == OK && _sock->get_available_bytes() == 0) {
			// Readable with nothing to read: the peer closed the stream.
			disconnect_from_host();
			return OK;
		}
		err = _sock->poll(NetSocket::POLL_TYPE_IN_OUT, 0);
		if (err == OK || err == ERR_BUSY) {
			return OK;
		}
		disconnect_from_host();
		status = STATUS_ERROR;
		return err;
	}
	if (status != STATUS_CONNECTING) {
		return OK;
	}
	const Error err = _sock->connect_to_host(peer_address);
	if (err == OK) {
		status = STATUS_CONNECTED;
		return OK;
	}
	if (err == ERR_BUSY && _ticks_msec() <= timeout) {
		return OK;
	}
	disconnect_from_host();
	status = STATUS_ERROR;
	return ERR_CONNECTION_ERROR;
}

void StreamPeerSocket::disconnect_from_host() {
	if (_sock.is_valid() && _sock->is_open()) {
		_sock->close();
	}
	timeout = 0;
	status = STATUS_NONE;
	peer_address = NetSocket::Address();
}

Error StreamPeerSocket::wait(NetSocket::PollType p_type, int p_timeout) {
	FAIL_COND_V(_sock.is_null() || !_sock->is_open(), ERR_UNAVAILABLE);
	return _sock->poll(p_type, p_timeout);
}

Error StreamPeerSocket::write(const uint8_t *p_data, int p_bytes, int &r_sent, bool p_block) {
	FAIL_COND_V(_sock.is_null(), ERR_UNAVAILABLE);
	if (status != STATUS_CONNECTED) {
		return FAILED;
	}
	if (p_bytes == 0) {
		r_sent = 0;
		return OK;
	}
	int total = 0;
	while (total < p_bytes) {
		int sent = 0;
		const Error err = _sock->send(p_data + total, p_bytes - total, sent);
		if (err == OK) {
			total += sent;
			continue;
		}
		if (err != ERR_BUSY) {
			disconnect_from_host();
			return FAILED;
		}
		if (!p_block) {
			break;
		}
		if (_sock->poll(NetSocket::POLL_TYPE_OUT, -1) != OK) {
			disconnect_from_host();
			return FAILED;
		}
	}
	r_sent = total;
	return OK;
}

Error StreamPeerSocket::read(uint8_t *p_buffer, int p_bytes, int &r_received, bool p_block) {
	if (status != STATUS_CONNECTED) {
		return FAILED;
	}
	r_received = 0;
	if (p_bytes == 0) {
		return OK;
	}
	int total = 0;
	while (total < p_bytes) {
		int read = 0;
		const Error err = _sock->recv(p_buffer + total, p_bytes - total, read);
		if (err == OK && read == 0) {
			disconnect_from_host();
			r_received = total;
			return ERR_FILE_EOF;
		}
		if (err == OK) {
			total += read;
			if (!p_block) {
				break;
			}
			continue;
		}
		if (err != ERR_BUSY) {
			disconnect_from_host();
			return FAILED;
		}
		if (!p_block) {
			break;
		}
		if (_sock->poll(NetSocket::POLL_TYPE_IN, -1) != OK) {
			disconnect_from_host();
			return FAILED;
		}
	}
	r_received = total;
	return OK;
}

Error StreamPeerSocket::put_data(const uint8_t *p_data, int32_t p_bytes) {
	int sent = 0;
	return write(p_data, p_bytes, sent, true);
}

Error StreamPeerSocket::put_partial_data(const uint8_t *p_data, int32_t p_bytes, int32_t &r_sent) {
	return write(p_data, p_bytes, r_sent, false);
}

Error StreamPeerSocket::get_data(uint8_t *p_buffer, int32_t p_bytes) {
	int received = 0;
	return read(p_buffer, p_bytes, received, true);
}

Error StreamPeerSocket::get_partial_data(uint8_t *p_buffer, int32_t p_bytes, int32_t &r_received) {
	return read(p_buffer, p_bytes, r_received, false);
}

int32_t StreamPeerSocket::get_available_bytes() const {
	FAIL_COND_V(_sock.is_null(), -1);
	return _sock->get_available_bytes();
}

void StreamPeerSocket::_bind_compatibility_methods() {
	ClassDB::bind_compatibility_method("get_status", &StreamPeerSocket::_get_status_bind_compat);
}

void StreamPeerSocket::_bind_methods() {
	ClassDB::bind_method("poll", &StreamPeerSocket::poll);
	ClassDB::bind_method("get_status", &StreamPeerSocket::get_status);
	ClassDB::bind_method("disconnect_from_host", &StreamPeerSocket::disconnect_from_host);

	const StringName name = get_class_static();
	ClassDB::bind_integer_constant(name, "Status", "STATUS_NONE", STATUS_NONE);
	ClassDB::bind_integer_constant(name, "Status", "STATUS_CONNECTING", STATUS_CONNECTING);
	ClassDB::bind_integer_constant(name, "Status", "STATUS_CONNECTED", STATUS_CONNECTED);
	ClassDB::bind_integer_constant(name, "Status", "STATUS_ERROR", STATUS_ERROR);
}
