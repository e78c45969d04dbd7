#pragma once

#include "core/io/ip_address.h"
#include "core/io/stream_peer.h"

#include <cstdint>

// A TCP client stream over a POSIX socket. The connection is started without blocking and completed
// by poll(); full reads and writes block until done, the peer closes, or the stream times out.
class StreamPeerTCP : public StreamPeer {
	OVCLASS(StreamPeerTCP, StreamPeer);

public:
	enum Status {
		STATUS_NONE = 0,
		STATUS_CONNECTING = 1,
		STATUS_CONNECTED = 2,
		STATUS_ERROR = 3,
	};

	// How long a connection may take to complete.
	static constexpr uint64_t CONNECT_TIMEOUT_MSEC = 30000;
	// How long a full read waits for the next byte of a peer that stays connected but sends nothing.
	static constexpr int READ_TIMEOUT_MSEC = 30000;

private:
	int socket_fd = -1;
	Status status = STATUS_NONE;
	uint64_t connect_deadline_msec = 0;
	IPAddress peer_host;
	uint16_t peer_port = 0;

	Error try_connect();
	Error wait_readable();

public:
	Error connect_to_host(const IPAddress &p_host, int32_t p_port);
	// Completes a pending connection, or notices that an open one was closed.
	Error poll();
	Status get_status() const { return status; }
	IPAddress get_connected_host() const { return peer_host; }
	int32_t get_connected_port() const { return peer_port; }
	void disconnect_from_host();

	Error put_data(const uint8_t *p_data, int32_t p_bytes) override;
	Error put_partial_data(const uint8_t *p_data, int32_t p_bytes, int32_t &r_sent) override;
	Error get_data(uint8_t *p_buffer, int32_t p_bytes) override;
	Error get_partial_data(uint8_t *p_buffer, int32_t p_bytes, int32_t &r_received) override;
	int32_t get_available_bytes() const override;

	~StreamPeerTCP() override;
};
