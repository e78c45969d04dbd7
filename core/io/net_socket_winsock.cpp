#include "core/io/net_socket_winsock.h"

#include "core/os/memory.h"
#include "core/reporting/error_macros.h"
#include "core/string/print_string.h"
#include "core/string/vformat.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Fills a socket address of the socket's family for the address (or any address for the wildcard).
socklen_t net_socket_winsock_fill(sockaddr_storage &r_addr, const IPAddress &p_ip, uint16_t p_port,
		IP::Type p_ip_type) {
	memset(&r_addr, 0, sizeof(r_addr));
	if (p_ip_type == IP::TYPE_IPV4) {
		sockaddr_in *addr4 = reinterpret_cast<sockaddr_in *>(&r_addr);
		addr4->sin_family = AF_INET;
		addr4->sin_port = htons(p_port);
		if (p_ip.is_valid()) {
			memcpy(&addr4->sin_addr.s_addr, p_ip.get_ipv4(), 4);
		} else {
			addr4->sin_addr.s_addr = INADDR_ANY;
		}
		return sizeof(sockaddr_in);
	}
	sockaddr_in6 *addr6 = reinterpret_cast<sockaddr_in6 *>(&r_addr);
	addr6->sin6_family = AF_INET6;
	addr6->sin6_port = htons(p_port);
	if (p_ip.is_valid()) {
		memcpy(&addr6->sin6_addr.s6_addr, p_ip.get_ipv6(), 16);
	} else {
		addr6->sin6_addr = in6addr_any;
	}
	return sizeof(sockaddr_in6);
}

void net_socket_winsock_read(const sockaddr_storage &p_addr, IPAddress &r_ip, uint16_t &r_port) {
	if (p_addr.ss_family == AF_INET) {
		const sockaddr_in *addr4 = reinterpret_cast<const sockaddr_in *>(&p_addr);
		r_ip.set_ipv4(reinterpret_cast<const uint8_t *>(&addr4->sin_addr.s_addr));
		r_port = ntohs(addr4->sin_port);
	} else if (p_addr.ss_family == AF_INET6) {
		const sockaddr_in6 *addr6 = reinterpret_cast<const sockaddr_in6 *>(&p_addr);
		r_ip.set_ipv6(addr6->sin6_addr.s6_addr);
		r_port = ntohs(addr6->sin6_port);
	}
}

} // namespace

NetSocket *NetSocketWinSock::_create_winsock() {
	return memnew(NetSocketWinSock);
}

void NetSocketWinSock::make_default() {
	FAIL_COND(_create != nullptr);
	_create = _create_winsock;
}

void NetSocketWinSock::cleanup() {
	FAIL_COND(_create == nullptr);
	_create = nullptr;
}

NetSocketWinSock::~NetSocketWinSock() {
	close();
}

NetSocketWinSock::NetError NetSocketWinSock::_get_socket_error() const {
	const int err = errno;
	if (err == EWOULDBLOCK || err == EAGAIN) {
		return ERR_NET_WOULD_BLOCK;
	}
	if (err == EISCONN) {
		return ERR_NET_IS_CONNECTED;
	}
	if (err == EINPROGRESS || err == EALREADY) {
		return ERR_NET_IN_PROGRESS;
	}
	if (err == EADDRNOTAVAIL) {
		return ERR_NET_ADDRESS_INVALID_OR_UNAVAILABLE;
	}
	if (err == EACCES) {
		return ERR_NET_UNAUTHORIZED;
	}
	if (err == EMSGSIZE || err == ENOBUFS) {
		return ERR_NET_BUFFER_TOO_SMALL;
	}
	print_verbose_text(vformat("Socket error: %d.", err));
	return ERR_NET_OTHER;
}

bool NetSocketWinSock::_can_use_ip(const IPAddress &p_ip, bool p_for_bind) const {
	if (p_for_bind && p_ip.is_wildcard()) {
		return true;
	}
	if (!p_ip.is_valid()) {
		return false;
	}
	if (ip_type == IP::TYPE_IPV4 && !p_ip.is_ipv4()) {
		return false;
	}
	if (ip_type == IP::TYPE_IPV6 && p_ip.is_ipv4()) {
		return false;
	}
	return true;
}

void NetSocketWinSock::_set_socket(int p_sock, IP::Type p_ip_type, bool p_is_stream) {
	sock = p_sock;
	ip_type = p_ip_type;
	is_stream = p_is_stream;
}

Error NetSocketWinSock::open(Family p_family, Type p_sock_type, IP::Type &r_ip_type) {
	FAIL_COND_V(is_open(), ERR_ALREADY_IN_USE);
	FAIL_COND_V(r_ip_type > IP::TYPE_ANY || r_ip_type < IP::TYPE_NONE, ERR_INVALID_PARAMETER);
	FAIL_COND_V(p_family != Family::INET, ERR_UNAVAILABLE);

	const int family = r_ip_type == IP::TYPE_IPV4 ? AF_INET : AF_INET6;
	const int protocol = p_sock_type == TYPE_TCP ? IPPROTO_TCP : IPPROTO_UDP;
	const int type = (p_sock_type == TYPE_TCP ? SOCK_STREAM : SOCK_DGRAM) | SOCK_CLOEXEC;
	sock = socket(family, type, protocol);
	if (sock == -1 && r_ip_type == IP::TYPE_ANY) {
		// No IPv6 here: fall back to IPv4 only.
		r_ip_type = IP::TYPE_IPV4;
		sock = socket(AF_INET, type, protocol);
	}
	FAIL_COND_V(sock == -1, FAILED);
	ip_type = r_ip_type;
	is_stream = p_sock_type == TYPE_TCP;
	if (family == AF_INET6 && ip_type != IP::TYPE_IPV4) {
		set_ipv6_only_enabled(ip_type != IP::TYPE_ANY);
	}
	if (p_sock_type == TYPE_UDP) {
		set_broadcasting_enabled(false);
	}
	return OK;
}

void NetSocketWinSock::close() {
	if (sock != -1) {
		::close(sock);
	}
	sock = -1;
	ip_type = IP::TYPE_NONE;
	is_stream = false;
}

Error NetSocketWinSock::bind(const Address &p_addr) {
	FAIL_COND_V(!p_addr.is_inet(), ERR_UNAVAILABLE);
	FAIL_COND_V(!is_open(), ERR_UNCONFIGURED);
	FAIL_COND_V(!_can_use_ip(p_addr.ip(), true), ERR_INVALID_PARAMETER);
	sockaddr_storage addr;
	const socklen_t addr_size = net_socket_winsock_fill(addr, p_addr.ip(), p_addr.port(), ip_type);
	if (::bind(sock, reinterpret_cast<sockaddr *>(&addr), addr_size) != 0) {
		const int err = errno;
		print_verbose_text(vformat("Failed to bind socket. Error: %d.", err));
		close();
		return ERR_UNAVAILABLE;
	}
	return OK;
}

Error NetSocketWinSock::listen(int p_max_pending) {
	FAIL_COND_V(!is_open(), ERR_UNCONFIGURED);
	if (::listen(sock, p_max_pending) != 0) {
		print_verbose_text("Failed to listen from socket.");
		close();
		return FAILED;
	}
	return OK;
}

Error NetSocketWinSock::connect_to_host(const Address &p_addr) {
	FAIL_COND_V(!p_addr.is_inet(), ERR_UNAVAILABLE);
	FAIL_COND_V(!is_open(), ERR_UNCONFIGURED);
	FAIL_COND_V(!_can_use_ip(p_addr.ip(), false), ERR_INVALID_PARAMETER);
	sockaddr_storage addr;
	const socklen_t addr_size = net_socket_winsock_fill(addr, p_addr.ip(), p_addr.port(), ip_type);
	if (::connect(sock, reinterpret_cast<sockaddr *>(&addr), addr_size) != 0) {
		const NetError err = _get_socket_error();
		if (err == ERR_NET_IS_CONNECTED) {
			return OK;
		}
		if (err == ERR_NET_WOULD_BLOCK || err == ERR_NET_IN_PROGRESS) {
			return ERR_BUSY;
		}
		print_verbose_text("Connection to remote host failed.");
		close();
		return FAILED;
	}
	return OK;
}

Error NetSocketWinSock::poll(PollType p_type, int p_timeout) const {
	FAIL_COND_V(!is_open(), ERR_UNCONFIGURED);
	pollfd pfd = {};
	pfd.fd = sock;
	pfd.events = p_type == POLL_TYPE_IN ? POLLIN : (p_type == POLL_TYPE_OUT ? POLLOUT : POLLIN | POLLOUT);
	const int ret = ::poll(&pfd, 1, p_timeout < 0 ? -1 : p_timeout);
	if (ret < 0) {
		return FAILED;
	}
	if (ret == 0) {
		return ERR_BUSY;
	}
	if (pfd.revents & (POLLERR | POLLNVAL)) {
		print_verbose_text("Exception when polling socket.");
		return FAILED;
	}
	return (pfd.revents & (pfd.events | POLLHUP)) ? OK : ERR_BUSY;
}

// What a failed transfer returns: busy when the call would block, out of memory when a datagram
// did not fit, else a plain failure.
Error NetSocketWinSock::_transfer_error(NetError p_error) {
	if (p_error == ERR_NET_WOULD_BLOCK) {
		return ERR_BUSY;
	}
	return p_error == ERR_NET_BUFFER_TOO_SMALL ? ERR_OUT_OF_MEMORY : FAILED;
}

Error NetSocketWinSock::recv(uint8_t *p_buffer, int p_len, int &r_read) {
	FAIL_COND_V(!is_open(), ERR_UNCONFIGURED);
	const ssize_t ret = ::recv(sock, p_buffer, size_t(p_len), 0);
	if (ret < 0) {
		r_read = 0;
		return _transfer_error(_get_socket_error());
	}
	r_read = int(ret);
	return OK;
}

Error NetSocketWinSock::recvfrom(uint8_t *p_buffer, int p_len, int &r_read, IPAddress &r_ip, uint16_t &r_port,
		bool p_peek) {
	FAIL_COND_V(!is_open(), ERR_UNCONFIGURED);
	sockaddr_storage from = {};
	socklen_t from_size = sizeof(from);
	// MSG_TRUNC answers a datagram larger than the buffer, as the Windows layer does with its error.
	const ssize_t ret = ::recvfrom(sock, p_buffer, size_t(p_len), (p_peek ? MSG_PEEK : 0) | MSG_TRUNC,
			reinterpret_cast<sockaddr *>(&from), &from_size);
	if (ret < 0) {
		r_read = 0;
		return _transfer_error(_get_socket_error());
	}
	if (ret > p_len) {
		r_read = 0;
		return ERR_OUT_OF_MEMORY;
	}
	r_read = int(ret);
	net_socket_winsock_read(from, r_ip, r_port);
	return OK;
}

Error NetSocketWinSock::send(const uint8_t *p_buffer, int p_len, int &r_sent) {
	FAIL_COND_V(!is_open(), ERR_UNCONFIGURED);
	const ssize_t ret = ::send(sock, p_buffer, size_t(p_len), MSG_NOSIGNAL);
	if (ret < 0) {
		r_sent = 0;
		return _transfer_error(_get_socket_error());
	}
	r_sent = int(ret);
	return OK;
}

Error NetSocketWinSock::sendto(const uint8_t *p_buffer, int p_len, int &r_sent, const IPAddress &p_ip,
		uint16_t p_port) {
	FAIL_COND_V(!is_open(), ERR_UNCONFIGURED);
	sockaddr_storage addr;
	const socklen_t addr_size = net_socket_winsock_fill(addr, p_ip, p_port, ip_type);
	const ssize_t ret =
			::sendto(sock, p_buffer, size_t(p_len), MSG_NOSIGNAL, reinterpret_cast<sockaddr *>(&addr), addr_size);
	if (ret < 0) {
		r_sent = 0;
		return _transfer_error(_get_socket_error());
	}
	r_sent = int(ret);
	return OK;
}

Ref<NetSocket> NetSocketWinSock::accept(Address &r_addr) {
	FAIL_COND_V(!is_open(), Ref<NetSocket>());
	sockaddr_storage their = {};
	socklen_t size = sizeof(their);
	const int fd = ::accept4(sock, reinterpret_cast<sockaddr *>(&their), &size, SOCK_CLOEXEC | SOCK_NONBLOCK);
	if (fd == -1) {
		_get_socket_error();
		print_verbose_text("Error when accepting socket connection.");
		return Ref<NetSocket>();
	}
	IPAddress ip;
	uint16_t port = 0;
	net_socket_winsock_read(their, ip, port);
	r_addr = Address(ip, port);
	Ref<NetSocketWinSock> accepted;
	accepted.instantiate();
	accepted->_set_socket(fd, ip_type, is_stream);
	return accepted;
}

int NetSocketWinSock::get_available_bytes() const {
	FAIL_COND_V(!is_open(), -1);
	int len = 0;
	if (ioctl(sock, FIONREAD, &len) != 0) {
		_get_socket_error();
		print_verbose_text("Error when checking available bytes on socket.");
		return -1;
	}
	return len;
}

Error NetSocketWinSock::get_socket_address(Address *r_addr) const {
	FAIL_COND_V(!is_open(), FAILED);
	sockaddr_storage saddr = {};
	socklen_t len = sizeof(saddr);
	if (getsockname(sock, reinterpret_cast<sockaddr *>(&saddr), &len) != 0) {
		_get_socket_error();
		print_verbose_text("Error when reading local socket address.");
		return FAILED;
	}
	if (r_addr != nullptr) {
		IPAddress ip;
		uint16_t port = 0;
		net_socket_winsock_read(saddr, ip, port);
		*r_addr = Address(ip, port);
	}
	return OK;
}

Error NetSocketWinSock::set_broadcasting_enabled(bool p_enabled) {
	FAIL_COND_V(!is_open(), ERR_UNCONFIGURED);
	FAIL_COND_V(ip_type == IP::TYPE_IPV6, ERR_UNAVAILABLE);
	const int value = p_enabled ? 1 : 0;
	if (setsockopt(sock, SOL_SOCKET, SO_BROADCAST, &value, sizeof(value)) != 0) {
		REPORT_WARNING("Unable to change broadcast setting.");
		return FAILED;
	}
	return OK;
}

void NetSocketWinSock::set_blocking_enabled(bool p_enabled) {
	FAIL_COND(!is_open());
	const int flags = fcntl(sock, F_GETFL, 0);
	const int wanted = p_enabled ? flags & ~O_NONBLOCK : flags | O_NONBLOCK;
	if (flags == -1 || fcntl(sock, F_SETFL, wanted) != 0) {
		REPORT_WARNING("Unable to change non-block mode.");
	}
}

void NetSocketWinSock::set_ipv6_only_enabled(bool p_enabled) {
	FAIL_COND(!is_open());
	// Ignored by IPv4 sockets.
	FAIL_COND(ip_type == IP::TYPE_IPV4);
	const int value = p_enabled ? 1 : 0;
	if (setsockopt(sock, IPPROTO_IPV6, IPV6_V6ONLY, &value, sizeof(value)) != 0) {
		REPORT_WARNING("Unable to change IPv4 address mapping over IPv6 option.");
	}
}

void NetSocketWinSock::set_tcp_no_delay_enabled(bool p_enabled) {
	FAIL_COND(!is_open());
	FAIL_COND(!is_stream);
	const int value = p_enabled ? 1 : 0;
	if (setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &value, sizeof(value)) != 0) {
		REPORT_WARNING("Unable to set TCP no delay option.");
	}
}

void NetSocketWinSock::set_reuse_address_enabled(bool p_enabled) {
	FAIL_COND(!is_open());
	// Address reuse has no effect on the product's platform.
}

Error NetSocketWinSock::_change_multicast_group(const IPAddress &p_group, const String &p_if_name, bool p_add) {
	FAIL_COND_V(!is_open(), ERR_UNCONFIGURED);
	FAIL_COND_V(!_can_use_ip(p_group, false), ERR_INVALID_PARAMETER);
	IP *ip = IP::get_singleton();
	FAIL_NULL_V(ip, ERR_UNCONFIGURED);
	HashMap<String, IP::InterfaceInfo> interfaces;
	ip->get_local_interfaces(&interfaces);
	const IP::InterfaceInfo *info = interfaces.getptr(p_if_name);
	FAIL_NULL_V(info, ERR_INVALID_PARAMETER);
	if (p_group.is_ipv4()) {
		IPAddress if_ip;
		for (const List<IPAddress>::Element *e = info->ip_addresses.front(); e != nullptr; e = e->next()) {
			if (e->get().is_ipv4()) {
				if_ip = e->get();
				break;
			}
		}
		FAIL_COND_V(!if_ip.is_valid(), ERR_INVALID_PARAMETER);
		ip_mreq greq = {};
		memcpy(&greq.imr_multiaddr, p_group.get_ipv4(), 4);
		memcpy(&greq.imr_interface, if_ip.get_ipv4(), 4);
		if (setsockopt(sock, IPPROTO_IP, p_add ? IP_ADD_MEMBERSHIP : IP_DROP_MEMBERSHIP, &greq, sizeof(greq)) != 0) {
			_get_socket_error();
			return FAILED;
		}
		return OK;
	}
	ipv6_mreq greq = {};
	memcpy(&greq.ipv6mr_multiaddr, p_group.get_ipv6(), 16);
	greq.ipv6mr_interface = unsigned(info->index.to_int());
	if (setsockopt(sock, IPPROTO_IPV6, p_add ? IPV6_JOIN_GROUP : IPV6_LEAVE_GROUP, &greq, sizeof(greq)) != 0) {
		_get_socket_error();
		return FAILED;
	}
	return OK;
}

Error NetSocketWinSock::join_multicast_group(const IPAddress &p_multi_address, const String &p_if_name) {
	return _change_multicast_group(p_multi_address, p_if_name, true);
}

Error NetSocketWinSock::leave_multicast_group(const IPAddress &p_multi_address, const String &p_if_name) {
	return _change_multicast_group(p_multi_address, p_if_name, false);
}
