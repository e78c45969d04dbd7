#include "core/io/stream_peer_tcp.h"

#include "core/reporting/error_macros.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

uint64_t now_msec() {
	return uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(
			std::chrono::steady_clock::now().time_since_epoch())
					.count());
}

socklen_t fill_address(const IPAddress &p_host, uint16_t p_port, sockaddr_storage &r_address) {
	memset(&r_address, 0, sizeof(r_address));
	if (p_host.is_ipv4()) {
		sockaddr_in *address = reinterpret_cast<sockaddr_in *>(&r_address);
		address->sin_family = AF_INET;
		address->sin_port = htons(p_port);
		memcpy(&address->sin_addr, p_host.get_ipv4(), 4);
		return sizeof(sockaddr_in);
	}
	sockaddr_in6 *address = reinterpret_cast<sockaddr_in6 *>(&r_address);
	address->sin6_family = AF_INET6;
	address->sin6_port = htons(p_port);
	memcpy(&address->sin6_addr, p_host.get_ipv6(), 16);
	return sizeof(sockaddr_in6);
}

} // namespace

Error StreamPeerTCP::connect_to_host(const IPAddress &p_host, int32_t p_port) {
	FAIL_COND_V(status != STATUS_NONE, ERR_ALREADY_IN_USE);
	FAIL_COND_V(!p_host.is_valid(), ERR_INVALID_PARAMETER);
	FAIL_COND_V_MSG(p_port < 1 || p_port > 65535, ERR_INVALID_PARAMETER,
			"The remote port number must be between 1 and 65535 (inclusive).");
	socket_fd = socket(p_host.is_ipv4() ? AF_INET : AF_INET6, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
	FAIL_COND_V(socket_fd < 0, FAILED);
	peer_host = p_host;
	peer_port = uint16_t(p_port);
	connect_deadline_msec = now_msec() + CONNECT_TIMEOUT_MSEC;
	status = STATUS_CONNECTING;
	const Error err = try_connect();
	if (err != OK && err != ERR_BUSY) {
		disconnect_from_host();
		status = STATUS_ERROR;
		return err;
	}
	return OK;
}

// OK when connected, ERR_BUSY while the connection is still on its way, another error on failure.
Error StreamPeerTCP::try_connect() {
	sockaddr_storage address;
	const socklen_t length = fill_address(peer_host, peer_port, address);
	if (::connect(socket_fd, reinterpret_cast<sockaddr *>(&address), length) == 0 || errno == EISCONN) {
		status = STATUS_CONNECTED;
		return OK;
	}
	if (errno == EINPROGRESS || errno == EALREADY || errno == EINTR) {
		return ERR_BUSY;
	}
	return ERR_CANT_CONNECT;
}

Error StreamPeerTCP::poll() {
	if (status == STATUS_CONNECTING) {
		const Error err = try_connect();
		if (err == OK) {
			return OK;
		}
		if (err == ERR_BUSY && now_msec() < connect_deadline_msec) {
			return OK;
		}
		disconnect_from_host();
		status = STATUS_ERROR;
		return err == ERR_BUSY ? ERR_TIMEOUT : err;
	}
	if (status != STATUS_CONNECTED) {
		return OK;
	}
	pollfd entry = { socket_fd, POLLIN, 0 };
	if (::poll(&entry, 1, 0) > 0 && (entry.revents & (POLLERR | POLLHUP | POLLNVAL | POLLIN)) != 0) {
		// Readable with nothing to read means the peer has closed.
		uint8_t probe;
		const ssize_t peeked = recv(socket_fd, &probe, 1, MSG_PEEK | MSG_DONTWAIT);
		if (peeked == 0 || (peeked < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) {
			disconnect_from_host();
			return OK;
		}
	}
	return OK;
}

void StreamPeerTCP::disconnect_from_host() {
	if (socket_fd >= 0) {
		close(socket_fd);
		socket_fd = -1;
	}
	status = STATUS_NONE;
}

Error StreamPeerTCP::put_data(const uint8_t *p_data, int32_t p_bytes) {
	FAIL_COND_V(status != STATUS_CONNECTED, ERR_UNCONFIGURED);
	int32_t total = 0;
	while (total < p_bytes) {
		const ssize_t sent = send(socket_fd, p_data + total, size_t(p_bytes - total), MSG_NOSIGNAL);
		if (sent < 0) {
			if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) {
				pollfd entry = { socket_fd, POLLOUT, 0 };
				::poll(&entry, 1, READ_TIMEOUT_MSEC);
				continue;
			}
			disconnect_from_host();
			return FAILED;
		}
		total += int32_t(sent);
	}
	return OK;
}

Error StreamPeerTCP::put_partial_data(const uint8_t *p_data, int32_t p_bytes, int32_t &r_sent) {
	r_sent = 0;
	FAIL_COND_V(status != STATUS_CONNECTED, ERR_UNCONFIGURED);
	const ssize_t sent = send(socket_fd, p_data, size_t(p_bytes), MSG_NOSIGNAL | MSG_DONTWAIT);
	if (sent < 0) {
		if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) {
			return OK;
		}
		disconnect_from_host();
		return FAILED;
	}
	r_sent = int32_t(sent);
	return OK;
}

Error StreamPeerTCP::wait_readable() {
	pollfd entry = { socket_fd, POLLIN, 0 };
	const int ready = ::poll(&entry, 1, READ_TIMEOUT_MSEC);
	if (ready == 0) {
		return ERR_TIMEOUT;
	}
	return ready < 0 && errno != EINTR ? FAILED : OK;
}

Error StreamPeerTCP::get_data(uint8_t *p_buffer, int32_t p_bytes) {
	FAIL_COND_V(status != STATUS_CONNECTED, ERR_UNCONFIGURED);
	int32_t total = 0;
	while (total < p_bytes) {
		const ssize_t received = recv(socket_fd, p_buffer + total, size_t(p_bytes - total), MSG_DONTWAIT);
		if (received > 0) {
			total += int32_t(received);
			continue;
		}
		if (received == 0) {
			disconnect_from_host();
			return ERR_FILE_EOF;
		}
		if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
			disconnect_from_host();
			return FAILED;
		}
		const Error err = wait_readable();
		if (err != OK) {
			disconnect_from_host();
			return err;
		}
	}
	return OK;
}

Error StreamPeerTCP::get_partial_data(uint8_t *p_buffer, int32_t p_bytes, int32_t &r_received) {
	r_received = 0;
	FAIL_COND_V(status != STATUS_CONNECTED, ERR_UNCONFIGURED);
	const ssize_t received = recv(socket_fd, p_buffer, size_t(p_bytes), MSG_DONTWAIT);
	if (received > 0) {
		r_received = int32_t(received);
		return OK;
	}
	if (received == 0) {
		disconnect_from_host();
		return ERR_FILE_EOF;
	}
	if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) {
		return OK;
	}
	disconnect_from_host();
	return FAILED;
}

int32_t StreamPeerTCP::get_available_bytes() const {
	FAIL_COND_V(socket_fd < 0, -1);
	int available = 0;
	if (ioctl(socket_fd, FIONREAD, &available) != 0) {
		return -1;
	}
	return available;
}

StreamPeerTCP::~StreamPeerTCP() {
	disconnect_from_host();
}
