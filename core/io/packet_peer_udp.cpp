#include "core/io/packet_peer_udp.h"

#include "core/io/ip.h"
#include "core/io/ip_address_method_arg.h"
#include "core/io/udp_server.h"
#include "core/object/class_db.h"
#include "core/object/method_bind_typed.h"
#include "core/reporting/error_macros.h"

#include <cstring>

namespace {

// The default ring: 2^16 bytes.
constexpr int PACKET_PEER_UDP_DEFAULT_RING_POWER = 16;

// The number of significant bits of p_value (0 for 0).
int packet_peer_udp_bit_length(int p_value) {
	int bits = 0;
	while (bits < 31 && (p_value >> bits) != 0) {
		bits++;
	}
	return bits;
}

} // namespace

PacketPeerUDP::PacketPeerUDP() :
		rb(PACKET_PEER_UDP_DEFAULT_RING_POWER), _sock(NetSocket::create()) {}

PacketPeerUDP::~PacketPeerUDP() {
	close();
	_sock = Ref<NetSocket>();
}

IP::Type PacketPeerUDP::_type_of(const IPAddress &p_address) {
	if (p_address.is_wildcard()) {
		return IP::TYPE_ANY;
	}
	return p_address.is_ipv4() ? IP::TYPE_IPV4 : IP::TYPE_IPV6;
}

Error PacketPeerUDP::_poll() {
	FAIL_COND_V(_sock.is_null(), ERR_UNAVAILABLE);
	if (!_sock->is_open()) {
		return FAILED;
	}
	if (udp_server != nullptr) {
		// The server's poll feeds this peer.
		return OK;
	}
	while (true) {
		int read = 0;
		IPAddress ip;
		uint16_t port = 0;
		Error err = OK;
		if (connected) {
			err = _sock->recv(recv_buffer, PACKET_BUFFER_SIZE, read);
			ip = peer_addr;
			port = uint16_t(peer_port);
		} else {
			err = _sock->recvfrom(recv_buffer, PACKET_BUFFER_SIZE, read, ip, port);
		}
		if (err == ERR_BUSY) {
			return OK;
		}
		if (err != OK) {
			return FAILED;
		}
		queue_packet(ip, port, recv_buffer, read);
	}
}

Error PacketPeerUDP::queue_packet(const IPAddress &p_ip, int p_port, const uint8_t *p_buf, int p_buf_size) {
	if (int64_t(rb.space_left()) < int64_t(p_buf_size) + RECORD_HEADER_SIZE) {
		return ERR_OUT_OF_MEMORY;
	}
	uint8_t header[RECORD_HEADER_SIZE];
	memcpy(header, p_ip.get_ipv6(), 16);
	const int32_t port = p_port;
	const int32_t size = p_buf_size;
	memcpy(header + 16, &port, 4);
	memcpy(header + 20, &size, 4);
	rb.write(header, RECORD_HEADER_SIZE);
	rb.write(p_buf, p_buf_size);
	queue_count++;
	return OK;
}

int32_t PacketPeerUDP::get_available_packet_count() const {
	// Counting reads the socket, as every packet query does.
	if (const_cast<PacketPeerUDP *>(this)->_poll() != OK) {
		return -1;
	}
	return queue_count;
}

Error PacketPeerUDP::get_packet(const uint8_t **r_buffer, int32_t &r_buffer_size) {
	const Error err = _poll();
	if (err != OK) {
		return err;
	}
	if (queue_count == 0) {
		return ERR_UNAVAILABLE;
	}
	uint8_t header[RECORD_HEADER_SIZE];
	rb.read(header, RECORD_HEADER_SIZE);
	uint8_t ip_bytes[16];
	memcpy(ip_bytes, header, 16);
	packet_ip.set_ipv6(ip_bytes);
	int32_t port = 0;
	int32_t size = 0;
	memcpy(&port, header + 16, 4);
	memcpy(&size, header + 20, 4);
	packet_port = port;
	rb.read(packet_buffer, size);
	queue_count--;
	*r_buffer = packet_buffer;
	r_buffer_size = size;
	return OK;
}

Error PacketPeerUDP::put_packet(const uint8_t *p_buffer, int32_t p_buffer_size) {
	FAIL_COND_V(_sock.is_null(), ERR_UNAVAILABLE);
	FAIL_COND_V(!peer_addr.is_valid(), ERR_UNCONFIGURED);
	if (!_sock->is_open()) {
		IP::Type ip_type = _type_of(peer_addr);
		const Error err = _sock->open(NetSocket::Family::INET, NetSocket::TYPE_UDP, ip_type);
		FAIL_COND_V(err != OK, err);
		_sock->set_blocking_enabled(false);
		_sock->set_broadcasting_enabled(broadcast);
	}
	while (true) {
		int sent = 0;
		Error err = OK;
		if (connected && udp_server == nullptr) {
			err = _sock->send(p_buffer, p_buffer_size, sent);
		} else {
			err = _sock->sendto(p_buffer, p_buffer_size, sent, peer_addr, uint16_t(peer_port));
		}
		if (err == OK) {
			return OK;
		}
		if (err != ERR_BUSY) {
			return FAILED;
		}
		if (!blocking) {
			return ERR_BUSY;
		}
	}
}

Error PacketPeerUDP::bind(int p_port, const IPAddress &p_bind_address, int p_recv_buffer_size) {
	FAIL_COND_V(_sock.is_null(), ERR_UNAVAILABLE);
	FAIL_COND_V(_sock->is_open(), ERR_ALREADY_IN_USE);
	FAIL_COND_V(!p_bind_address.is_valid() && !p_bind_address.is_wildcard(), ERR_INVALID_PARAMETER);
	FAIL_COND_V_MSG(p_port < 0 || p_port > 65535, ERR_INVALID_PARAMETER,
			"The local port number must be between 0 and 65535 (inclusive).");
	// The ring is the next power of two above the size, and rings stop at 2^30 bytes.
	FAIL_COND_V_MSG(p_recv_buffer_size < 0 || p_recv_buffer_size >= (1 << RingBuffer::MAX_POWER), ERR_INVALID_PARAMETER,
			"The receive buffer size must be between 0 and 1073741823 (inclusive).");
	IP::Type ip_type = _type_of(p_bind_address);
	if (_sock->open(NetSocket::Family::INET, NetSocket::TYPE_UDP, ip_type) != OK) {
		return ERR_CANT_CREATE;
	}
	_sock->set_blocking_enabled(false);
	_sock->set_broadcasting_enabled(broadcast);
	const Error err = _sock->bind(NetSocket::Address(p_bind_address, uint16_t(p_port)));
	if (err != OK) {
		_sock->close();
		return err;
	}
	rb.resize(packet_peer_udp_bit_length(p_recv_buffer_size));
	return OK;
}

void PacketPeerUDP::close() {
	if (udp_server != nullptr) {
		udp_server->drop_peer(peer_addr, uint16_t(peer_port));
		udp_server = nullptr;
		_sock = NetSocket::create();
	} else if (_sock.is_valid()) {
		_sock->close();
	}
	rb.resize(PACKET_PEER_UDP_DEFAULT_RING_POWER);
	rb.clear();
	queue_count = 0;
	connected = false;
}

Error PacketPeerUDP::wait() {
	FAIL_COND_V(_sock.is_null(), ERR_UNAVAILABLE);
	return _sock->poll(NetSocket::POLL_TYPE_IN, -1);
}

bool PacketPeerUDP::is_bound() const {
	return _sock.is_valid() && _sock->is_open();
}

Error PacketPeerUDP::connect_to_host(const IPAddress &p_host, int p_port) {
	FAIL_COND_V(udp_server, ERR_LOCKED);
	FAIL_COND_V(_sock.is_null(), ERR_UNAVAILABLE);
	FAIL_COND_V(!p_host.is_valid(), ERR_INVALID_PARAMETER);
	FAIL_COND_V_MSG(p_port < 1 || p_port > 65535, ERR_INVALID_PARAMETER,
			"The remote port number must be between 1 and 65535 (inclusive).");
	if (!_sock->is_open()) {
		IP::Type ip_type = _type_of(p_host);
		const Error err = _sock->open(NetSocket::Family::INET, NetSocket::TYPE_UDP, ip_type);
		FAIL_COND_V(err != OK, ERR_CANT_OPEN);
		_sock->set_blocking_enabled(false);
	}
	if (_sock->connect_to_host(NetSocket::Address(p_host, uint16_t(p_port))) != OK) {
		close();
		FAIL_FUNC_V_MSG(FAILED, "Unable to connect");
	}
	connected = true;
	peer_addr = p_host;
	peer_port = p_port;
	rb.clear();
	queue_count = 0;
	return OK;
}

int PacketPeerUDP::get_local_port() const {
	NetSocket::Address local;
	if (_sock.is_null() || _sock->get_socket_address(&local) != OK) {
		return 0;
	}
	return local.port();
}

void PacketPeerUDP::set_dest_address(const IPAddress &p_address, int p_port) {
	FAIL_COND_MSG(connected, "Destination address cannot be set for connected sockets");
	peer_addr = p_address;
	peer_port = p_port;
}

Error PacketPeerUDP::_set_dest_address(const String &p_address, int p_port) {
	IPAddress ip;
	if (p_address.is_valid_ip_address()) {
		ip = IPAddress(p_address);
	} else {
		IP *resolver = IP::get_singleton();
		if (resolver != nullptr) {
			ip = resolver->resolve_hostname(p_address);
		}
		if (!ip.is_valid()) {
			return ERR_CANT_RESOLVE;
		}
	}
	set_dest_address(ip, p_port);
	return OK;
}

void PacketPeerUDP::set_broadcast_enabled(bool p_enabled) {
	FAIL_COND(udp_server);
	broadcast = p_enabled;
	if (_sock.is_valid() && _sock->is_open()) {
		_sock->set_broadcasting_enabled(p_enabled);
	}
}

Error PacketPeerUDP::join_multicast_group(const IPAddress &p_multi_address, const String &p_if_name) {
	FAIL_COND_V(udp_server, ERR_LOCKED);
	FAIL_COND_V(_sock.is_null(), ERR_UNAVAILABLE);
	FAIL_COND_V(!p_multi_address.is_valid(), ERR_INVALID_PARAMETER);
	if (!_sock->is_open()) {
		IP::Type ip_type = _type_of(p_multi_address);
		const Error err = _sock->open(NetSocket::Family::INET, NetSocket::TYPE_UDP, ip_type);
		FAIL_COND_V(err != OK, err);
		_sock->set_blocking_enabled(false);
		_sock->set_broadcasting_enabled(broadcast);
	}
	return _sock->join_multicast_group(p_multi_address, p_if_name);
}

Error PacketPeerUDP::leave_multicast_group(const IPAddress &p_multi_address, const String &p_if_name) {
	FAIL_COND_V(udp_server, ERR_LOCKED);
	FAIL_COND_V(_sock.is_null(), ERR_UNAVAILABLE);
	FAIL_COND_V(!_sock->is_open(), ERR_UNCONFIGURED);
	return _sock->leave_multicast_group(p_multi_address, p_if_name);
}

Error PacketPeerUDP::attach_to_server(const Ref<NetSocket> &p_sock, const IPAddress &p_ip, uint16_t p_port,
		UDPServer *p_server) {
	udp_server = p_server;
	connected = true;
	_sock = p_sock;
	peer_addr = p_ip;
	peer_port = p_port;
	packet_ip = p_ip;
	packet_port = p_port;
	return OK;
}

void PacketPeerUDP::detach_from_server() {
	udp_server = nullptr;
	_sock = NetSocket::create();
	close();
}

void PacketPeerUDP::_bind_methods() {
	ClassDB::bind_method("bind", &PacketPeerUDP::bind, IPAddress("*"), 65536);
	ClassDB::bind_method("close", &PacketPeerUDP::close);
	ClassDB::bind_method("wait", &PacketPeerUDP::wait);
	ClassDB::bind_method("is_bound", &PacketPeerUDP::is_bound);
	ClassDB::bind_method("connect_to_host", &PacketPeerUDP::connect_to_host);
	ClassDB::bind_method("is_socket_connected", &PacketPeerUDP::is_socket_connected);
	ClassDB::bind_method("get_packet_ip", &PacketPeerUDP::_get_packet_ip);
	ClassDB::bind_method("get_packet_port", &PacketPeerUDP::get_packet_port);
	ClassDB::bind_method("get_local_port", &PacketPeerUDP::get_local_port);
	ClassDB::bind_method("set_dest_address", &PacketPeerUDP::_set_dest_address);
	ClassDB::bind_method("set_broadcast_enabled", &PacketPeerUDP::set_broadcast_enabled);
	ClassDB::bind_method("join_multicast_group", &PacketPeerUDP::join_multicast_group);
	ClassDB::bind_method("leave_multicast_group", &PacketPeerUDP::leave_multicast_group);
}
