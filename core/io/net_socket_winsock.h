#pragma once

#include "core/io/net_socket.h"

// Stand-in: the platform socket, written over BSD sockets until the Windows layer's own (over
// Winsock) replaces it under this name. It behaves as that one does: only the INET family, IPv6
// sockets IPv6-only unless any type is asked for, would-block as ERR_BUSY, and address reuse has
// no effect.
class NetSocketWinSock : public NetSocket {
	OVCLASS(NetSocketWinSock, NetSocket);

	int sock = -1;
	IP::Type ip_type = IP::TYPE_NONE;
	bool is_stream = false;

	enum NetError {
		ERR_NET_WOULD_BLOCK,
		ERR_NET_IS_CONNECTED,
		ERR_NET_IN_PROGRESS,
		ERR_NET_ADDRESS_INVALID_OR_UNAVAILABLE,
		ERR_NET_UNAUTHORIZED,
		ERR_NET_BUFFER_TOO_SMALL,
		ERR_NET_OTHER,
	};

	NetError _get_socket_error() const;
	static Error _transfer_error(NetError p_error);
	// Whether the address suits this socket's type; the wildcard only when binding.
	bool _can_use_ip(const IPAddress &p_ip, bool p_for_bind) const;
	Error _change_multicast_group(const IPAddress &p_group, const String &p_if_name, bool p_add);
	void _set_socket(int p_sock, IP::Type p_ip_type, bool p_is_stream);

	static NetSocket *_create_winsock();

public:
	// Makes this the socket NetSocket::create builds; cleanup clears it again.
	static void make_default();
	static void cleanup();

	Error open(Family p_family, Type p_sock_type, IP::Type &r_ip_type) override;
	void close() override;
	Error bind(const Address &p_addr) override;
	Error listen(int p_max_pending) override;
	Error connect_to_host(const Address &p_addr) override;
	Error poll(PollType p_type, int p_timeout) const override;
	Error recv(uint8_t *p_buffer, int p_len, int &r_read) override;
	Error recvfrom(uint8_t *p_buffer, int p_len, int &r_read, IPAddress &r_ip, uint16_t &r_port,
			bool p_peek = false) override;
	Error send(const uint8_t *p_buffer, int p_len, int &r_sent) override;
	Error sendto(const uint8_t *p_buffer, int p_len, int &r_sent, const IPAddress &p_ip, uint16_t p_port) override;
	Ref<NetSocket> accept(Address &r_addr) override;
	bool is_open() const override { return sock != -1; }
	int get_available_bytes() const override;
	Error get_socket_address(Address *r_addr) const override;
	Error set_broadcasting_enabled(bool p_enabled) override;
	void set_blocking_enabled(bool p_enabled) override;
	void set_ipv6_only_enabled(bool p_enabled) override;
	void set_tcp_no_delay_enabled(bool p_enabled) override;
	void set_reuse_address_enabled(bool p_enabled) override;
	Error join_multicast_group(const IPAddress &p_multi_address, const String &p_if_name) override;
	Error leave_multicast_group(const IPAddress &p_multi_address, const String &p_if_name) override;

	~NetSocketWinSock() override;
};
