#pragma once

#include "core/io/net_socket.h"
#include "core/io/stream_peer.h"

#include <cstdint>

// A connected stream over a non-blocking stream socket: it owns the socket, tracks a connection
// status that callers advance with `poll` every frame, and gives the stream operations in blocking
// and non-blocking form ("blocking" waits by polling the socket). TCP and local streams derive from
// it; the socket servers hand them out for accepted connections.
class StreamPeerSocket : public StreamPeer {
	OVCLASS(StreamPeerSocket, StreamPeer);

public:
	enum Status {
		STATUS_NONE,
		STATUS_CONNECTING,
		STATUS_CONNECTED,
		STATUS_ERROR,
	};

private:
	// The status as callers built against the older API know it; defined with its binding.
	enum LegacyStatus : int;
	LegacyStatus _get_status_bind_compat() const;

protected:
	Ref<NetSocket> _sock;
	// Deadline of a pending connection, in milliseconds of the monotonic clock; 0 when none.
	uint64_t timeout = 0;
	Status status = STATUS_NONE;
	NetSocket::Address peer_address;

	static void _bind_methods();
	static void _bind_compatibility_methods();
	// The monotonic clock the connection deadlines use.
	static uint64_t _ticks_msec();

public:
	// Adopts a socket a server accepted, with its peer.
	virtual void accept_socket(Ref<NetSocket> p_sock, const NetSocket::Address &p_addr) = 0;

	// Completes a pending connection, notices a closed or failed one.
	Error poll();
	Status get_status() const { return status; }
	void disconnect_from_host();
	// Waits until the socket is ready in the asked direction; negative timeout: no limit.
	Error wait(NetSocket::PollType p_type, int p_timeout = 0);

	Error write(const uint8_t *p_data, int p_bytes, int &r_sent, bool p_block);
	Error read(uint8_t *p_buffer, int p_bytes, int &r_received, bool p_block);

	Error put_data(const uint8_t *p_data, int32_t p_bytes) override;
	Error put_partial_data(const uint8_t *p_data, int32_t p_bytes, int32_t &r_sent) override;
	Error get_data(uint8_t *p_buffer, int32_t p_bytes) override;
	Error get_partial_data(uint8_t *p_buffer, int32_t p_bytes, int32_t &r_received) override;
	int32_t get_available_bytes() const override;

	StreamPeerSocket();
	~StreamPeerSocket() override;
};
