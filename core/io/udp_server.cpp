#include "core/io/udp_server.h"

#include "core/io/ip_address_method_arg.h"
#include "core/object/class_db.h"
#include "core/object/method_bind_typed.h"
#include "core/object/property_info.h"
#include "core/reporting/error_macros.h"

UDPServer::UDPServer() :
		_sock(NetSocket::create()) {}

UDPServer::~UDPServer() {
	stop();
}

Error UDPServer::listen(uint16_t p_port, const IPAddress &p_bind_address) {
	FAIL_COND_V(_sock.is_null(), ERR_UNAVAILABLE);
	FAIL_COND_V(_sock->is_open(), ERR_ALREADY_IN_USE);
	FAIL_COND_V(!p_bind_address.is_valid() && !p_bind_address.is_wildcard(), ERR_INVALID_PARAMETER);
	IP::Type ip_type = IP::TYPE_ANY;
	if (p_bind_address.is_valid()) {
		ip_type = p_bind_address.is_ipv4() ? IP::TYPE_IPV4 : IP::TYPE_IPV6;
	}
	if (_sock->open(NetSocket::Family::INET, NetSocket::TYPE_UDP, ip_type) != OK) {
		return ERR_CANT_CREATE;
	}
	_sock->set_blocking_enabled(false);
	_sock->set_reuse_address_enabled(true);
	const Error err = _sock->bind(NetSocket::Address(p_bind_address, p_port));
	if (err != OK) {
		stop();
		return err;
	}
	return OK;
}

Error UDPServer::poll() {
	FAIL_COND_V(_sock.is_null(), ERR_UNAVAILABLE);
	if (!_sock->is_open()) {
		return ERR_UNCONFIGURED;
	}
	while (true) {
		int read = 0;
		IPAddress ip;
		uint16_t port = 0;
		const Error err = _sock->recvfrom(recv_buffer, PACKET_BUFFER_SIZE, read, ip, port);
		if (err == ERR_BUSY) {
			return OK;
		}
		if (err != OK) {
			return FAILED;
		}
		PacketPeerUDP *known = nullptr;
		for (List<Peer>::Element *e = peers.front(); e != nullptr && known == nullptr; e = e->next()) {
			known = e->get().matches(ip, port) ? e->get().peer : nullptr;
		}
		for (List<Peer>::Element *e = pending.front(); e != nullptr && known == nullptr; e = e->next()) {
			known = e->get().matches(ip, port) ? e->get().peer : nullptr;
		}
		if (known != nullptr) {
			known->queue_packet(ip, port, recv_buffer, read);
			continue;
		}
		if (pending.size() >= max_pending_connections) {
			continue;
		}
		Peer entry;
		entry.owned.instantiate();
		entry.peer = entry.owned.ptr();
		entry.ip = ip;
		entry.port = port;
		entry.peer->attach_to_server(_sock, ip, port, this);
		entry.peer->queue_packet(ip, port, recv_buffer, read);
		pending.push_back(entry);
	}
}

int UDPServer::get_local_port() const {
	NetSocket::Address local;
	if (_sock.is_null() || _sock->get_socket_address(&local) != OK) {
		return 0;
	}
	return local.port();
}

bool UDPServer::is_listening() const {
	FAIL_COND_V(_sock.is_null(), false);
	return _sock->is_open();
}

bool UDPServer::is_connection_available() const {
	FAIL_COND_V(_sock.is_null(), false);
	if (!_sock->is_open()) {
		return false;
	}
	return !pending.is_empty();
}

void UDPServer::set_max_pending_connections(int p_max) {
	FAIL_COND_MSG(p_max < 0, "Max pending connections value must be a positive number (0 means refuse new connections).");
	max_pending_connections = p_max;
	while (pending.size() > p_max) {
		Peer newest = pending.back()->get();
		pending.erase(pending.back());
		newest.peer->detach_from_server();
	}
}

Ref<PacketPeerUDP> UDPServer::take_connection() {
	if (!is_connection_available()) {
		return Ref<PacketPeerUDP>();
	}
	Peer oldest = pending.front()->get();
	pending.erase(pending.front());
	Ref<PacketPeerUDP> taken = oldest.owned;
	oldest.owned = Ref<PacketPeerUDP>();
	peers.push_back(oldest);
	return taken;
}

void UDPServer::drop_peer(const IPAddress &p_peer, uint16_t p_port) {
	for (List<Peer>::Element *e = peers.front(); e != nullptr; e = e->next()) {
		if (e->get().matches(p_peer, p_port)) {
			peers.erase(e);
			return;
		}
	}
}

void UDPServer::stop() {
	if (_sock.is_valid()) {
		_sock->close();
	}
	// Detaching a peer must not reach back into the lists while they are walked.
	List<Peer> taken = peers;
	List<Peer> waiting = pending;
	peers.clear();
	pending.clear();
	for (List<Peer>::Element *e = taken.front(); e != nullptr; e = e->next()) {
		e->get().peer->detach_from_server();
	}
	for (List<Peer>::Element *e = waiting.front(); e != nullptr; e = e->next()) {
		e->get().peer->detach_from_server();
	}
}

void UDPServer::_bind_methods() {
	ClassDB::bind_method("listen", &UDPServer::listen, IPAddress("*"));
	ClassDB::bind_method("poll", &UDPServer::poll);
	ClassDB::bind_method("is_connection_available", &UDPServer::is_connection_available);
	ClassDB::bind_method("get_local_port", &UDPServer::get_local_port);
	ClassDB::bind_method("is_listening", &UDPServer::is_listening);
	ClassDB::bind_method("take_connection", &UDPServer::take_connection);
	ClassDB::bind_method("stop", &UDPServer::stop);
	ClassDB::bind_method("set_max_pending_connections", &UDPServer::set_max_pending_connections);
	ClassDB::bind_method("get_max_pending_connections", &UDPServer::get_max_pending_connections);
	ClassDB::add_property(get_class_static(),
			PropertyInfo(Variant::INT, "max_pending_connections", PROPERTY_HINT_RANGE, "0,256,1"),
			"set_max_pending_connections", "get_max_pending_connections");
}
