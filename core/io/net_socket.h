#pragma once

#include "core/io/ip.h"
#include "core/io/ip_address.h"
#include "core/object/ref_counted.h"
#include "core/string/narrow_string.h"

#include <cstdint>

// One operating-system socket (TCP stream, UDP datagram or local stream) behind a small set of
// operations that answer the engine's Error codes. Streams, servers and UDP peers hold one each and
// drive it only through this interface; the platform supplies the implementation through `_create`.
// ERR_BUSY always means "would block, try again later", never failure.
class NetSocket : public RefCounted {
	OVCLASS(NetSocket, RefCounted);

protected:
	// Set by the platform layer at start-up, cleared at shut-down.
	static inline NetSocket *(*_create)() = nullptr;

public:
	enum class Family {
		NONE, // No family: the empty address.
		INET, // IPv4 and IPv6.
		UNIX, // Local sockets addressed by a file-system path.
	};

	enum Type {
		TYPE_NONE, // Used with local sockets.
		TYPE_TCP,
		TYPE_UDP,
	};

	enum PollType {
		POLL_TYPE_IN,
		POLL_TYPE_OUT,
		POLL_TYPE_IN_OUT,
	};

	// Where a socket is bound or connected: an IP address and port, or a local path.
	class Address {
		Family family = Family::NONE;
		NarrowString _path; // UTF-8, for local sockets.
		IPAddress _ip;
		uint16_t _port = 0;

	public:
		Address() = default;
		Address(const IPAddress &p_ip, uint16_t p_port) :
				family(Family::INET), _ip(p_ip), _port(p_port) {}
		explicit Address(const String &p_path) :
				family(Family::UNIX), _path(p_path.to_utf8_bytes()) {}

		Family get_family() const { return family; }
		bool is_inet() const { return family == Family::INET; }
		bool is_unix() const { return family == Family::UNIX; }
		const IPAddress &ip() const { return _ip; }
		uint16_t port() const { return _port; }
		const NarrowString &get_path() const { return _path; }
	};

	// The platform's socket, or null with a report when the platform has none.
	static Ref<NetSocket> create();

	// p_ip_type may fall back from TYPE_ANY to TYPE_IPV4, written back.
	virtual Error open(Family p_family, Type p_type, IP::Type &r_ip_type) = 0;
	virtual void close() = 0;
	virtual Error bind(const Address &p_addr) = 0;
	virtual Error listen(int p_max_pending) = 0;
	// OK when connected, ERR_BUSY while pending, FAILED (socket closed) when it failed.
	virtual Error connect_to_host(const Address &p_addr) = 0;
	// Negative timeout: no limit; 0: only look. ERR_BUSY when not ready.
	virtual Error poll(PollType p_type, int p_timeout) const = 0;
	// A count of 0 with OK means the peer closed the stream.
	virtual Error recv(uint8_t *p_buffer, int p_len, int &r_read) = 0;
	virtual Error recvfrom(uint8_t *p_buffer, int p_len, int &r_read, IPAddress &r_ip, uint16_t &r_port,
			bool p_peek = false) = 0;
	virtual Error send(const uint8_t *p_buffer, int p_len, int &r_sent) = 0;
	virtual Error sendto(const uint8_t *p_buffer, int p_len, int &r_sent, const IPAddress &p_ip, uint16_t p_port) = 0;
	// A new open, non-blocking socket of the same kind, or null.
	virtual Ref<NetSocket> accept(Address &r_addr) = 0;
	virtual bool is_open() const = 0;
	// -1 on error.
	virtual int get_available_bytes() const = 0;
	// Fills the local address when p_addr is not null.
	virtual Error get_socket_address(Address *r_addr) const = 0;
	virtual Error set_broadcasting_enabled(bool p_enabled) = 0;
	virtual void set_blocking_enabled(bool p_enabled) = 0;
	virtual void set_ipv6_only_enabled(bool p_enabled) = 0;
	virtual void set_tcp_no_delay_enabled(bool p_enabled) = 0;
	virtual void set_reuse_address_enabled(bool p_enabled) = 0;
	virtual Error join_multicast_group(const IPAddress &p_multi_address, const String &p_if_name) = 0;
	virtual Error leave_multicast_group(const IPAddress &p_multi_address, const String &p_if_name) = 0;
};
